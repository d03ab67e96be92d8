         ifp1
         use   defs.d
         endc
tylg     set   Prgrm+Objct
atrv     set   ReEnt+rev
rev      set   $01
         mod   eom,name,tylg,atrv,start,size
         org   0
count    rmb   1
buf      rmb   32
         rmb   200-.
size     equ   .
name     fcs   /Demo/
         fcb   2
start    leax  msg,pcr
         ldy   #msglen
         lda   #1
         os9   I$Write
         bcs   err@
         ldb   count,u
         andcc #^Carry
         lda   #'A!$20
         ldd   #"OK
         bra   done@
err@     comb
done@    clrb
         os9   F$Exit
msg      fcc   "Hi"
         fcb   C$CR
msglen   equ   *-msg
         emod
eom      equ   *
         end
