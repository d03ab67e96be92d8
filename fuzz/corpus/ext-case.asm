#DEFINE Debug=2
 OPT CASE
Recal   EQU     $F2E6
recal   JSR     Recal
        jsr     recal
        LDA     #Debug
        IFDEF   DEBUG
        NOP
        ENDIF
        IFDEF   Debug
        lda     1,x
        ENDIF
Loop    DECB
        BNE     loop
        BNE     Loop
Fn_Read_Memory  LDX #FN_READ_MEMORY
FN_READ_MEMORY  EQU 1
 OPT EXTENDED
m       MACRO
\1      FCB     \2
        ENDM
        M       Alpha,1
        m       alpha,2
        FDB     Alpha,alpha,ALPHA
