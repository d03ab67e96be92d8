; Monitor-style message printer.  A message ends at its character with
; bit 7 set (FCS), so the table needs no terminator bytes.
ACIA            EQU     $E000           ; status register
ACIA_DATA       EQU     ACIA+1          ; data register
TDRE            EQU     %00000010       ; transmit data register empty

                ORG     $C000
START:          LDS     #$7F00          ; stack below the I/O page
                LDB     #1              ; "Bye!"
                BSR     PRINT_MESSAGE
                LDB     #0              ; "Hello"
                BSR     PRINT_MESSAGE
DONE            BRA     DONE

; PRINT_MESSAGE: sends message number B of MESSAGE_TABLE
PRINT_MESSAGE   LDX     #MESSAGE_TABLE
                ASLB                    ; two bytes an entry
                LDX     B,X             ; the message itself
PRINT_LOOP      LDA     ,X+
                PSHS    A
                ANDA    #$7F            ; without the end mark
                BSR     OUTCH
                PULS    A
                TSTA                    ; bit 7 set: that was the last
                BPL     PRINT_LOOP
                RTS

; OUTCH: waits until the transmitter is free, then sends A
OUTCH           PSHS    B
OUTCH_WAIT      LDB     ACIA
                BITB    #TDRE
                BEQ     OUTCH_WAIT
                STA     ACIA_DATA
                PULS    B,PC

MESSAGE_TABLE   FDB     HELLO,BYE
HELLO           FCS     "Hello"
BYE             FCS     'Bye!'
                END     START
