* The machine's names: hardware, the file control block's fields, the ROMs.
* Stage 1 writes them as s1.asm for the stages after it.
PIA0    EQU $FF00
PIA1    EQU $FF20
CHROUT  EQU $A002       the character output routine
FCBTYP  EQU 0           file control block: type,
FCBDRV  EQU 1           drive,
FCBLEN  EQU 2           and its length
TMP     SET 3           a working value, not for the next stage
BUFSIZ  EQU TMP*16
ELSE    EQU $C0D5       a name that is also a directive
ROMBAS  EQU $A000
ROMEXT  EQU $C000
