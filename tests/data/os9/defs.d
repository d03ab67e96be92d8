         ifne  DEFS.D-1
DEFS.D   set   1
Prgrm    equ   $10
Objct    equ   1
ReEnt    equ   $80
Carry    equ   1
C$CR     equ   $0D
I$Write  equ   $8A
F$Exit   equ   $06
         endc
