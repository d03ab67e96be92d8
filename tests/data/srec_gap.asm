* Two lines that join one record, a reserved gap, then a new record
 ORG $1000
 FCB 1,2,3
 FCB 4
 RMB 2
 FCB $AA,$55
