 OPT EXTENDED
 ORG $1000
 INCLUDE defs.inc
 INCLUDE "io.inc"
 INCLUDE <sub/more.inc>
 USE missing.inc
START LDA #VALUE
 JSR PUTC
 BRA START
 INCLUDE empty.inc
 END START
#FILE defs.inc
VALUE EQU $41
PORT EQU $FF00
#FILE io.inc
PUTC STA PORT
 RTS
 FDB LATER
#FILE sub/more.inc
 INCLUDE inner.inc
 FCB 1,2,3
#FILE sub/inner.inc
LATER FCC "in"
#FILE empty.inc
