* A gap (RMB) and a new origin below the first code: one block per run,
* lowest address first; execution starts at the first byte generated
 ORG $2000
 FCB $11,$22
 RMB 2
 FDB $3344
 ORG $1000
 FCB $AA
