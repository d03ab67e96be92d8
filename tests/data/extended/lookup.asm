* Record lookup.  NREC records of RECSIZE bytes at TABLE, the flags in the
* last byte of each.  The expressions are written for operator precedence.
        OPT     PRECEDENCE
RECSIZE EQU     2+2*3           ; 8, not 12
NREC    EQU     4
FLAGOFS EQU     RECSIZE-1       ; the flags byte of a record
FLAGS   EQU     1<<7|1<<2       ; valid and dirty: $84
MASK    EQU     ~FLAGS&$FF      ; every other bit: $7B
TABLE   EQU     $2000

        ORG     $1000
; GETFLG: A = the flags of record B, other bits cleared
GETFLG  LDA     #RECSIZE
        MUL                     ; D = B * RECSIZE
        LDX     #TABLE+FLAGOFS
        LDA     D,X
        ANDA    #FLAGS
        RTS
; CLRALL: clears the flags of every record
CLRALL  LDX     #TABLE+FLAGOFS
        LDB     #NREC
CLR1    LDA     ,X
        ANDA    #MASK
        STA     ,X
        LEAX    RECSIZE,X
        DECB
        BNE     CLR1
        CMPX    #TABLE+NREC*RECSIZE+FLAGOFS
        RTS
LAST    FDB     TABLE+(NREC-1)*RECSIZE
SIZES   FCB     NREC*RECSIZE/2,10H,@17,-NREC*2,FLAGS>>2|1
        FILL    $FF,3
        ZMB     2
