; Blanks after commas, FCN and DS, 'strings', empty register lists,
; registers of two sizes, quoted macro arguments, "*" in data lists
        ORG     $0100
T       FDB     L1-*, L2-*,*
        FCB     $02, $20,	$00 comment
        FCB     1,2 comment
L1      LDA     1, X
        LDA     [2, Y]
        LDD     >3, U
        LEAX    A, X
        PSHS    A, B, X
        PSHS
        PULU    ;nothing
        EXG     B,X
        TFR     A, X
        TFR     X,DP
        FILL    $FF, 3
        FCN     /AB/
        FCN     'HI'
        FCN     //
SCOR1   DS      7
L2      DB      'MINE',$80,'A','B,'C
        FCB     'A,'B
        FCS     'OK'
        LDA     #3|4&1
W       MACRO
        FCB     \1
        FCC     \2
        FCB     \0
        ENDM
        W       7,'(;CODE)'
        W       1,"\,"
        W       1\,2, 3
        W       'A,B', "x;y"
        END     *
