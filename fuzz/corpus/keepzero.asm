* written zero offsets, default dialect first
Z       EQU     0
        OPT     KEEPZERO
        CLR     0,S
        STA     Z,X
        LEAX    0,Y
        LDA     <0,X
        LDA     [Z,U]
        LDA     F,X
F       EQU     0
#KEEPZERO
