* Lines the default dialect rejects and the extended syntax takes
   ; a comment line
        NOP;comment
        FCB     1, 2
        LDB     #-1
FN_READ_A NOP
FN_READ_B NOP
        FCN     /AB/
        LDA     #'A'
D64IRQ  EQU     1
        JMP     D64IRQ
        FDB     ~0,1<<4,@17
        LDA     #10H
        FCB     "AB"
        PSHS
        EXG     B,X
        FDB     *,*
        LDA     #3|4&1
        OPT     EXTENDED
        FCB     1, 2
