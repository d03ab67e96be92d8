* STROUT - send zero-terminated strings to a serial terminal
*
* The terminal hangs on a 6850 ACIA mapped at $E000.  The program makes
* the ACIA's page the direct page, so that every access to the ACIA is a
* two-byte direct instruction, resets and sets up the ACIA, prints two
* messages and stops in a loop.
*
ACIAC    EQU  $E000        control (write) and status (read) register
ACIAD    EQU  $E001        transmit (write) and receive (read) data
TDRE     EQU  %00000010    status bit: transmit data register empty
RESET    EQU  %00000011    control: master reset
MODE     EQU  %00010101    control: clock/16, 8 data bits, 1 stop bit
CR       EQU  13           carriage return
LF       EQU  10           line feed
STACK    EQU  $0100        top of the system stack

         ORG  $1000
START    LDS  #STACK
         LDA  #ACIAC/256   the ACIA's page ...
         TFR  A,DP         ... becomes the direct page
         SETDP ACIAC/256   and the assembler is told so
         LDA  #RESET
         STA  ACIAC        direct: the page matches
         LDA  #MODE
         STA  ACIAC
         LDX  #HELLO
         BSR  PUTS
         LDX  #BYE
         BSR  PUTS
DONE     BRA  DONE         nothing more to do

* PUTS: send the string at X up to, not including, its zero byte.
* On return X points behind the zero byte; A is changed.
PUTS     LDA  ,X+          next character
         BEQ  PUTS9        the zero byte ends the string
         BSR  PUTCH
         BRA  PUTS
PUTS9    RTS

* PUTCH: wait until the transmitter has room, then send A.
* All registers are kept.
PUTCH    PSHS B
PUTCH1   LDB  ACIAC        status
         BITB #TDRE
         BEQ  PUTCH1       still busy
         PULS B
         STA  ACIAD
         RTS

HELLO    FCC  /Hello, world!/
         FCB  CR,LF,0
BYE      FCC  "Goodbye."
         FCB  CR,LF,0
         END  START
