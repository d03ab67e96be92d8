* the main source: names for the joined sources that follow
ROM     EQU     $A000
ELSE    EQU     $C0D5
N       SET     1
        OPT     EXTENDED
#JOIN empty.asm
#JOIN second.asm
#JOIN third.asm
#KEEPZERO
#DEFINE VER=20
#FILE empty.asm
#FILE second.asm
        ORG     ROM
START   CLR     0,S
        STA     0,X
        STD     $00,U
        LDA     ZERO,X
        LDA     ,X
        LDA     <0,X
        LDA     >0,X
        LDA     [0,X]
        LDA     LATER,X
        INCLUDE vec.inc
1$      BRA     1$
#FILE vec.inc
        FDB     ELSE,START
#FILE third.asm
ZERO    EQU     0
LATER   EQU     0
        IF      VER>=20
        FCB     N
        ENDIF
        END     START
