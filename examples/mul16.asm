* MUL16 - unsigned 16 x 16 -> 32-bit multiplication built on MUL
*
* MUL multiplies A by B into D.  MUL16 forms the four 8 x 8 partial
* products of two 16-bit operands and adds them into a 32-bit result:
*
*   (AH*256+AL) * (BH*256+BL) = AH*BH*65536 + (AH*BL+AL*BH)*256 + AL*BL
*
* MAIN runs MUL16 over the table TESTS and stores the products in
* RESULTS.
*
NTESTS   EQU  3            number of test cases
STACK    EQU  $3000        the system stack grows down from here
* Offsets of the operand bytes once MUL16 has pushed its copies.
MCH      EQU  0            multiplicand, high byte
MCL      EQU  1            multiplicand, low byte
MPH      EQU  2            multiplier, high byte
MPL      EQU  3            multiplier, low byte

         ORG  $3000
MULVEC   FDB  MUL16        callers go through this vector
IDENT    FCC  /MUL16 1.0/
         FCB  0
* Test cases: a multiplicand and a multiplier each.
TESTS    FDB  $1234,$5678
N        SET  $FFFF
         FDB  N,N          the largest operands
N        SET  1000
         FDB  N,3
TESTEND  EQU  *

MAIN     LDS  #STACK
         LEAX TESTS,PCR    first test case: an 8-bit PC offset
         LEAU RESULTS,PCR  defined further down: a 16-bit PC offset
NEXT     LEAY 2,X          the multiplier follows the multiplicand
         PSHS X,Y          X lands at 0,S and Y at 2,S
         JSR  [MULVEC]
         PULS X,Y          drop the arguments and get them back
         LEAX 4,X          next test case
         LEAU 4,U          next result
         CMPX #TESTEND
         BNE  NEXT
DONE     BRA  DONE

* MUL16: multiply two unsigned 16-bit numbers.
* Entry: 2,S points to the multiplicand and 4,S to the multiplier (just
*        above the return address); U points to 4 bytes for the product.
* Exit:  the product in 0,U to 3,U, high byte first; A, B, X changed.
MUL16    LDD  [2,S]        multiplicand
         LDX  [4,S]        multiplier
         PSHS D,X          copies, high bytes first: MCH MCL MPH MPL
         LDA  MCL,S
         LDB  MPL,S
         MUL               AL*BL
         STD  2,U          into bytes 2 and 3
         LDA  MCH,S
         LDB  MPH,S
         MUL               AH*BH
         STD  ,U           into bytes 0 and 1
         LDA  MCH,S
         LDB  MPL,S
         MUL               AH*BL
         ADDD 1,U          added into bytes 1 and 2
         STD  1,U
         BCC  MUL1
         INC  ,U           carry into byte 0
MUL1     LDA  MCL,S
         LDB  MPH,S
         MUL               AL*BH
         ADDD 1,U
         STD  1,U
         BCC  MUL2
         INC  ,U
MUL2     LEAS 4,S          drop the copies
         RTS

RESULTS  RMB  4*NTESTS     the products, 4 bytes each
         END  MAIN
