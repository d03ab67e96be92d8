; Numbers, characters and operators
BASE    EQU     10H
OCT     EQU     @17
BIN     EQU     %1010
N       EQU     3
        ORG     $2000
        LDA     #'A'
        LDA     #'''
        LDA     #''
        LDB     #-1
        CMPA    #-128
        LDA     #-129
        FCB     -2
        LDA     #BASE+N*3
        LDD     #(BASE+1)*2
        LDD     #~BASE
        LDD     #1<<4
        LDD     #$80>>3
        LDD     #$F0^$FF
        LDD     #-N
        LDD     #(1+2)*(3+4)/2
        LDD     #BASE|OCT&BIN
        LDA     #+5
        FDB     300*300
        FDB     +$10
        ADDB    # 48
        LDX     #0FFH
        LDX     #0ffh
        FDB     ((((1))))
        FDB     (1+2
        END
