* MULDRIVER - the bench of orvex-run: calls MUL16 of examples/mul16.asm
* (its address given as -D MUL16=...) 1000 x 1000 times on $1234 x $5678.
OUTER    EQU  $0100
INNER    EQU  $0102

         ORG  $4000
START    LDS  #$2F00
         LDD  #1000
         STD  OUTER
LOOP1    LDD  #1000
         STD  INNER
LOOP2    LDX  #OPS
         LEAY 2,X
         LDU  #PRODUCT
         PSHS X,Y
         JSR  MUL16
         PULS X,Y
         LDD  INNER
         SUBD #1
         STD  INNER
         BNE  LOOP2
         LDD  OUTER
         SUBD #1
         STD  OUTER
         BNE  LOOP1
DONE     BRA  DONE

OPS      FDB  $1234,$5678
PRODUCT  RMB  4
