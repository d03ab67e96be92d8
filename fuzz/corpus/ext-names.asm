; Long names, 6800 mnemonics, indexed forms, END START
        ORG     $C000
START   LDS     #$7F00
FN_READ_MEM     LDX     #FN_READ_RG
FN_READ_RG      CPX     #$1234
        LDAA    #1
        LDAB    #2
        STAA    $10
        STAB    $11
        ORAA    #$80
        ORAB    #$01
        INX
        DEX
        INS
        DES
        CLC
        SEC
        CLI
        SEI
        CLV
        SEV
        TAP
        TPA
        PSHA
        PSHB
        PULA
        PULB
        WAI
        JMP     D64IRQ
        JSR     X_OUT
        LEAX    4,PC
        LEAX    START,PCR
        LDA     <<0,S
        LDA     <0,X
        LDA     >0,X
        LDA     [<$1010,PCR]
        LDD     D,X
        PSHS    D,X
        DIRECT  $C0
        SETDP   0
        PAGE
        SUBTTL  names
        PRAGMA  6809
        NAME    demo
        LLEN    80
D64IRQ  RTI
X_OUT   RTS
A_VERY_LONG_NAME_OF_THIRTY_TWO_CH EQU 1
A_VERY_LONG_NAME_OF_THIRTY_TWO_CX EQU 2
        END     START
