 OPT OS9
 ifne DEFS.D-1
DEFS.D set 1
C$CR equ $0D
 endc
rec struct
kind rmb 1
ptr rmb 2
 endstruct
 mod eom,name,$11,$81,start,size
 org 0
v rec
buf rmb 32
size equ .
name fcs /Fz/
start leax msg,pcr
 ldb v.ptr,u
 bcs err@
 andcc #^1
 ldd #"OK
 lda #1!2
err@ os9 $06

later@ leax 0,x
 lda $0,x
 jmp [Z,u]
msg fcc "hi"
 fcb C$CR
 emod
eom equ *
Z equ 0
