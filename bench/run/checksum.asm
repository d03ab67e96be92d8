* CHECKSUM - the bench of orvex-run: a 16-bit sum of the 32 KiB block
* $8000-$FFFF, PASSES times over.  The block is first filled with the
* low byte of each address.  Four instructions (15 cycles) a byte.
PASSES   EQU  400
RESULT   EQU  $0100        the last pass's sum
COUNT    EQU  $0102        passes left

         ORG  $1000
START    LDS  #$0F00
         LDX  #$8000
FILL     TFR  X,D
         STB  ,X+
         CMPX #$0000       X wraps to 0 behind $FFFF
         BNE  FILL
         LDD  #PASSES
         STD  COUNT
PASS     LDX  #$8000
         CLRA
         CLRB
SUM      ADDB ,X+
         ADCA #0
         CMPX #$0000
         BNE  SUM
         STD  RESULT
         LDD  COUNT
         SUBD #1
         STD  COUNT
         BNE  PASS
DONE     BRA  DONE
