        OPT     EXTENDED
        ORG     $FFF0
        FILL    $A5,40          ; runs past $FFFF
        ORG     $FFFE
        ZMB     70
        FILL    1,FWD           ; count not known in pass 1
FWD     EQU     80
        END     $FFFF
