; values defined through forward references: settled in the extended
; syntax, reported in the default dialect
A       SET     B-4
B       EQU     C
C       EQU     $2000
        FDB     A
        LDX     #BUFEND
        LDA     V,X
        LEAY    W,PCR
V       EQU     W+1
W       EQU     BUF
X1      SET     Y1
X1      SET     X1+1
        FDB     X1
Y1      EQU     Z1*2
Z1      EQU     3
CYC     EQU     CYD+1
CYD     EQU     CYC
        FDB     CYC
        IF      C
        NOP
        ENDIF
DEF     MACRO
\1      EQU     \2
        ENDM
        FDB     P1
        DEF     P1,P2
        DEF     P2,P3
P3      EQU     9
BUFEND  EQU     BUF+100
BUF     RMB     100
        END
