* A new origin equal to the next address continues the record; one
* below the earlier code starts a new record after it
 ORG $2000
 FCB 1,2
 ORG $2002
 FCB 3
 ORG $1000
 FCB 4
