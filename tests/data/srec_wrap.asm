* Bytes that run past $FFFF: each one after the wrap starts a record,
* and the next line joins the last of them
 ORG $FFFE
 FCB 1,2,3,4
 FCB 5
