* One line of 40 bytes, $30 to $57: a full record of 32 and one of 8
 ORG $2000
 FCC /0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW/
