* Quotes in data lists: constants, strings and comments
EOT      EQU  4
         FCB  $10,$10,$20,$00,$00,$00 ; '
         FCB  $01 x'
         FCB  $2C,$3C ; ',','<'
         FCB  'H,$00,',,$00
         FCB  'A+1,'',' ,'A'
         FDB  'A,1 "x"
         FCC  /AB/ 'c'
         FCC  'MUL',EOT
         FCC  "AB",13,10
         FCB  'MINE',$80 ; it's
