* A small ROM in two builds from one source: the plain one at $C000 and,
* with -D COCO, one at $E000 with its own port and a longer delay.
        INCLUDE defs.inc

        IFDEF COCO
        ORG     $E000
        ELSE
        ORG     $C000
        ENDIF

START   LDS     #STACK
        LDX     #MSG
        JSR     PUTS
        LDB     #COUNT
        JSR     DELAY
        BRA     START

        INCLUDE "routines.inc"

MSG     FCC     "HI"
        FCB     0
        END     START
