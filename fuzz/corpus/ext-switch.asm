* starts in the default dialect
I       EQU     10H
        ORG     $100
        JMP     D64IRQ
        LDA     #1+2*3
LONGNAME1 EQU   1
LONGNAME2 EQU   2
        OPT     EXTENDED
; from here on the extended syntax
D64IRQ  LDA     #1+2*3
        FILL    $12,200
        OPT     PRECEDENCE
        LDA     #1+2*3
        ZMB     $FFFF
        END     D64IRQ
