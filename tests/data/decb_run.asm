* One run of contiguous bytes: one block, and the end block starts the
* program at its first byte
 ORG $3F00
START LDA #$41
 STA $0400
 RTS
