; Data directives of the extended syntax
;; a second comment line
        ORG     $1000
MSG     FCS     "OK"            ; last character with bit 7 set
MSG2    FCS     /HELLO/
TAB     FCB     3,"BYE",0       ; strings in FCB
        FDB     "AB",$1234,-1
        DB      1,2,'A',"xy"
        DW      MSG,MSG2;glued comment
        FILL    $FF,4
        FILL    -1,70           ; longer than the code field
        FILL    $55,64
        FILL    $AA,65
        FILL    0,0
        ZMB     3
        BSZ     100
        RZB     6
        FCB     0               ; same byte right after a run
        FILL    $EE,6
        FCB     $EE,$EE
        RMB     2
        FCC     "plain"
* star comment
        LDA     #1;load
        END
