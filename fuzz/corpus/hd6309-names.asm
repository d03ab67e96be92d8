* E, F, W and V are names until the 6309 is switched on.
E EQU 5
F EQU 6
W EQU $10
V NOP
 LDA E,X
 LDA F,Y
 LDX W
 BRA V
 LDQ #1
 OPT 6309
 LDA E,X
 LDA W,U
 LDQ #W
 OPT EXTENDED
 LDQ #~0 ; comment
 LDQ #(W<<16)|$FFFF
 FQB 12345678H,@17
