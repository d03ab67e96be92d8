* Block move written with 6800 mnemonics: COUNT bytes from the address in
* SRC to the one in DST; carry clear when the destination ends where it should.
        NAM     MOVE
        ORG     $0200
SRC     FDB     $3000           ; source pointer
DST     FDB     $4000           ; destination pointer
COUNT   FCB     16              ; bytes to move
        DIRECT  $02             ; the pointers are on the direct page

        ORG     $0300
MOVE    TPA                     ; keep the caller's flags
        PSHA
        SEI                     ; no interrupts while moving
        PSHB
        LDAB    COUNT
        BEQ     BAD
LOOP    LDX     SRC
        LDAA    ,X
        INX
        STX     SRC
        LDX     DST
        STAA    ,X
        INX
        STX     DST
        DECB
        BNE     LOOP
        STAB    COUNT           ; nothing left
        CPX     #$4000+16       ; the destination's end?
        BNE     BAD
        PULB
        PULA
        TAP
        CLC                     ; carry clear: moved
        RTS
BAD     PULB
        PULA
        TAP
        SEC                     ; carry set: nothing to move, or a wrong end
        RTS
IDLE    WAI
        BRA     IDLE
        END
