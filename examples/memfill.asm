* MEMFILL - block fill and block compare
*
* FILL   stores one byte in every location of a block, top down.
* CMPBLK compares two blocks of up to 128 bytes with one index for both.
* MAIN   fills two buffers with a pattern taken from a table, compares
*        them and leaves the outcome in RESULT: 0 equal, $FF different.
*
BUF1     EQU  $2000        first buffer
BUF2     EQU  $2100        second buffer
BUFLEN   EQU  128          bytes in each buffer
RESULT   EQU  $0300        outcome of the comparison
SEL      EQU  2            which pattern of PATTAB to use

         ORG  $0400
MAIN     LDS  #$0400       the stack grows down from the program
         LDX  #PATTAB
         LDA  #SEL
         LDB  A,X          B = PATTAB[SEL]
         LDY  #BUF1
         LEAX BUFLEN,Y     end of BUF1: 128 needs the 16-bit offset
         LBSR FILL         fills BUF1; Y is kept
         LDU  #BUF2
         PSHS B            keep the pattern while D holds the length
         LDD  #BUFLEN
         LEAX D,U          end of BUF2
         PULS B
         EXG  U,Y          Y = BUF2 for FILL, U = BUF1 for later
         LBSR FILL         fills BUF2
         TFR  U,X          X = BUF1; Y is still BUF2
         LDB  #BUFLEN
         LBSR CMPBLK
         LBNE DIFFER
         CLRA              the buffers are equal
         BRA  SAVE
DIFFER   LDA  #$FF
SAVE     STA  RESULT       extended: RESULT is not in the direct page
DONE     BRA  DONE

* FILL: store B in every byte from Y up to, not including, X.  The
* pre-decrement walks X down until it meets Y, so X must start above Y.
* X ends equal to Y.
FILL     PSHS Y
FILL1    STB  ,-X
         CMPX ,S
         BNE  FILL1
         PULS Y,PC         return with Y as it was

* CMPBLK: compare the B bytes (1 to 128) at X with those at Y, last byte
* first; B is the offset into both blocks.  Z is set when they are
* equal.  A and B are kept: PULS does not touch the condition codes.
CMPBLK   PSHS A,B
CMPB1    DECB
         LDA  B,X
         CMPA B,Y
         BNE  CMPB9        different: Z is clear
         TSTB
         BNE  CMPB1        more to do; after byte 0 Z is set
CMPB9    PULS A,B,PC

PATTAB   FCB  $00,$FF,$AA,$55
         END  MAIN
