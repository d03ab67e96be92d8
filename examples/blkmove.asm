* BLKMOVE - the Hitachi 6309's additions at work
*
* MAIN switches the 6309 to its native mode, copies a message with one
* TFM, keeps a 32-bit constant and a 16 x 16-bit product in RESULT,
* sets and tests bits of a flag byte in place (OIM, AIM, TIM, BAND,
* LDBT), and reads the copied message through W.  The OPT line switches
* the 6309's instructions on; orvex-asm --6309 does the same.
*
         OPT  6309
FLAGS    EQU  $40          a byte of flags in the direct page
COUNT    EQU  16           bytes of the message
DEST     EQU  $2000        where the message is copied to

         ORG  $0400
MAIN     LDS  #$0400       the stack grows down from the program
         LDMD #$01         native mode
         LDX  #MSG
         LDY  #DEST
         LDW  #COUNT       TFM moves W bytes
         TFM  X+,Y+
         LDQ  #$12345678   Q is D:W
         STQ  RESULT
         LDD  #300
         MULD #1000        Q = 300 * 1000 = 300000 ($000493E0)
         STW  RESULT+4     the low word
         CLR  FLAGS
         OIM  #$81,FLAGS   set bits 7 and 0
         AIM  #$F0,FLAGS   keep the high four: $80
         TIM  #$80,FLAGS
         BEQ  DONE         bit 7 is set: no branch
         LDA  #1
         BAND A,0,7,FLAGS  bit 7 of A = itself AND bit 0 of FLAGS
         LDBT CC,0,0,FLAGS carry = bit 0 of FLAGS
         LDW  #DEST
         LDE  ,W           the first character copied
         LDF  1,W          W always takes a 16-bit offset
         ADDR E,F          F = E + F
         STF  [PTR]        through the pointer into RESULT
         TFR  W,X
         LDA  E,X          E as an accumulator offset
         CLRD
DONE     BRA  DONE

PTR      FDB  RESULT+6
MSG      FCC  /HELLO, 6309 CPU!/
RESULT   RMB  8
         END  MAIN
