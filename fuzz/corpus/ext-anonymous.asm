; anonymous labels: ! as a label, < > << >> in operands
        ORG     $1000
!       LDA     ,X+
        BEQ     >
        BRA     <
!       RTS
!       NOP
        BRA     <<
        BRA     >>
        LBRA    >
        JMP     <
        JSR     >
        LDX     #<
        FDB     <,>
        LDA     <$10
        LDA     >$10
        LDA     <<0,X
!       ORG     $2000
        FDB     <
LOOP    MACRO
!       DECB
        BNE     <
        ENDM
        LOOP
        LOOP
        BRA     >
        FDB     1<<2
