* The extension ROM: assembled after s2.asm, it calls BASIC by name.
        ORG ROMEXT
EXT     LDX #BANNER
        JSR PUTS
        LDU #DCB
        CLR FCBTYP,U
        LDA FCBDRV,U
        STA 0,S
        LDA ,X
        LDB [0,X]
        JMP RESET
DCB     RMB FCBLEN
        INCLUDE vectors.inc
