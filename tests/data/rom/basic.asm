* The BASIC ROM: assembled after s1.asm; its entry points go to s2.asm.
        ORG ROMBAS
RESET   LDS #$7F00
        LDX #BANNER
        BSR PUTS
        IF VER>=20
        LDA #VER
        ELSE
        LDA #10
        ENDIF
        STA VERSION
        CLR FCBTYP,U
        JMP [XVEC]
* PUTS: prints the string at X up to its zero byte
PUTS    LDA ,X+
        BEQ 1$
        JSR CHROUT
        BRA PUTS
1$      RTS
BANNER  FCC "BASIC"
        FCB 0
XVEC    FDB ROMEXT
VERSION EQU $0100
