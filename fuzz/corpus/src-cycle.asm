 ORG 0
 INCLUDE main.asm
 INCLUDE a.inc
 NOP
#FILE a.inc
 FCB 1
 INCLUDE b.inc
 FCB 2
#FILE b.inc
 FCB 3
 INCLUDE a.inc
 INCLUDE b.inc
 USE c.inc
#FILE c.inc
 INCLUDE c.inc
 FDB *
