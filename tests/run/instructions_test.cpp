// The processor's instructions, a table per group of the datasheet: bytes
// at $1000, registers and memory before, registers, flags and memory after
// one instruction, and its cycles.  CC bits: E 80 F 40 H 20 I 10 N 08 Z 04
// V 02 C 01.
#include "cpu_fixture.h"

namespace orvex::run::test {
namespace {

// The operands sit on the edges where one flag flips, so the expected CC is a sum of bits.
// $7F+$01=$80 carries out of bit 3 (H 20), turns negative (N 08) and overflows (V 02): CC=2A.
// $FF+$01=$00 gives H, Z and C: 25. $80+$80=$00 has no carry between the digits, so H stays clear
// and Z, V and C give 07.
TEST(Instructions, EightBitArithmetic) {
    // CMPA runs the subtraction for its flags alone: $7F-$80 leaves A at $7F, with N, V and C for
    // 0B. DAA adds 06, 60 or both: $3C becomes $42 because the low digit is above 9, $9A+$66 wraps
    // to $00 with C set, and $10 with H set becomes $16 although both digits look valid. MUL
    // rounds nothing: $0C*$0B=$0084 has bit 7 of B set, so C is 1, while $FF*$FF=$FE01 has it
    // clear.
    runRows({
  // H from bit 3, V at $7F+1, C and Z at $FF+1
        {"ADDA #$01",  "8B 01",    "A=7F",                "A=80 CC=2A",     2 },
        {"ADDA #$01",  "8B 01",    "A=FF",                "A=00 CC=25",     2 },
        {"ADDA #$80",  "8B 80",    "A=80",                "A=00 CC=07",     2 },
        {"ADDB #$10",  "CB 10",    "B=10 CC=20",          "B=20 CC=00",     2 }, // no half carry clears H
        {"ADCA #$00",  "89 00",    "A=0F CC=01",          "A=10 CC=20",     2 },
        {"ADCA #$7F",  "89 7F",    "A=00 CC=01",          "A=80 CC=2A",     2 },
        {"ADCB <$20",  "D9 20",    "B=01 M0020=FE CC=01", "B=00 CC=25",     4 },
 // subtraction: H is left as it was
        {"SUBA #$01",  "80 01",    "A=80 CC=20",          "A=7F CC=22",     2 },
        {"SUBA #$01",  "80 01",    "A=00",                "A=FF CC=09",     2 },
        {"SUBB #$12",  "C0 12",    "B=12",                "B=00 CC=04",     2 },
        {"SBCA #$00",  "82 00",    "A=00 CC=01",          "A=FF CC=09",     2 },
        {"SBCA #$7F",  "82 7F",    "A=FF CC=01",          "A=7F CC=02",     2 },
        {"SBCB #$00",  "C2 00",    "B=80 CC=01",          "B=7F CC=02",     2 },
        {"CMPA #$80",  "81 80",    "A=7F",                "A=7F CC=0B",     2 },
        {"CMPA #$12",  "81 12",    "A=12 CC=01",          "A=12 CC=04",     2 },
        {"CMPB $2000", "F1 20 00", "B=01 M2000=02",       "B=01 CC=09",     5 },
 // NEG: V at $80, C unless 0
        {"NEGA",       "40",       "A=80",                "A=80 CC=0B",     2 },
        {"NEGA",       "40",       "A=00 CC=01",          "A=00 CC=04",     2 },
        {"NEGB",       "50",       "B=01",                "B=FF CC=09",     2 },
        {"NEG $2000",  "70 20 00", "M2000=7F",            "M2000=81 CC=09", 7 },
 // INC and DEC: V at $7F / $80, C kept
        {"INCA",       "4C",       "A=7F CC=01",          "A=80 CC=0B",     2 },
        {"INCA",       "4C",       "A=FF",                "A=00 CC=04",     2 },
        {"DECA",       "4A",       "A=80",                "A=7F CC=02",     2 },
        {"DECB",       "5A",       "B=01 CC=01",          "B=00 CC=05",     2 },
        {"INC ,X",     "6C 84",    "X=2000 M2000=7F",     "M2000=80 CC=0A", 6 },
        {"DEC <$10",   "0A 10",    "DP=20 M2010=00",      "M2010=FF CC=08", 6 },
 // DAA: each digit corrected by its own rule; C stays once set, V cleared
        {"DAA",        "19",       "A=3C",                "A=42 CC=00",     2 },
        {"DAA",        "19",       "A=9A",                "A=00 CC=05",     2 },
        {"DAA",        "19",       "A=10 CC=20",          "A=16 CC=20",     2 },
        {"DAA",        "19",       "A=20 CC=01",          "A=80 CC=09",     2 },
        {"DAA",        "19",       "A=A0",                "A=00 CC=05",     2 },
        {"DAA",        "19",       "A=00 CC=02",          "A=00 CC=04",     2 },
 // MUL: Z of D, C is bit 7 of B; N and V kept
        {"MUL",        "3D",       "A=FF B=FF",           "D=FE01 CC=00",   11},
        {"MUL",        "3D",       "A=0C B=0B",           "D=0084 CC=01",   11},
        {"MUL",        "3D",       "A=00 B=12 CC=0A",     "D=0000 CC=0E",   11},
 // SEX: N and Z of D, V kept
        {"SEX",        "1D",       "B=80 CC=02",          "D=FF80 CC=0A",   2 },
        {"SEX",        "1D",       "A=12 B=00",           "D=0000 CC=04",   2 },
        {"SEX",        "1D",       "A=FF B=7F CC=01",     "D=007F CC=01",   2 },
    });
}

// Loads, stores, AND, OR, EOR, BIT and TST share one flag rule: N and Z follow the value, V is
// cleared and C is kept. Rows that start with flags set prove the clearing and keeping: LDA #$00
// from CC=0F ends at 05, which is the new Z plus the old C, with N and V gone.
TEST(Instructions, LogicLoadStore) {
    // CLR and COM break the shared rule for C. CLR clears it along with N and V and sets Z, so
    // CLRB takes CC from F0 to F4 with the upper four bits untouched. COM sets C whatever the
    // operand, so $00 gives $FF with CC=09 and $FF gives $00 with CC=05. Direct rows set DP to
    // show where the high address byte comes from: DP=30 with operand $20 reads $3020.
    runRows({
        {"LDA #$00",  "86 00",    "A=55 CC=0F",            "A=00 CC=05",     2},
        {"LDA #$80",  "86 80",    "",                      "A=80 CC=08",     2},
        {"LDB <$20",  "D6 20",    "DP=30 M3020=7F CC=02",  "B=7F CC=00",     4},
        {"LDA $2000", "B6 20 00", "M2000=01",              "A=01",           5},
        {"ANDA #$0F", "84 0F",    "A=F0 CC=02",            "A=00 CC=04",     2},
        {"ANDB #$C0", "C4 C0",    "B=F0",                  "B=C0 CC=08",     2},
        {"BITA #$80", "85 80",    "A=80",                  "A=80 CC=08",     2},
        {"BITB #$01", "C5 01",    "B=FE CC=01",            "B=FE CC=05",     2},
        {"ORA #$80",  "8A 80",    "A=01",                  "A=81 CC=08",     2},
        {"ORB #$00",  "CA 00",    "B=00",                  "B=00 CC=04",     2},
        {"EORA #$FF", "88 FF",    "A=FF",                  "A=00 CC=04",     2},
        {"EORB ,X",   "E8 84",    "B=0F X=2000 M2000=F0",  "B=FF CC=08",     4},
        {"STA <$20",  "97 20",    "A=80 DP=20 CC=02",      "M2020=80 CC=08", 4},
        {"STA ,X",    "A7 84",    "A=00 X=2000 M2000=55",  "M2000=00 CC=04", 4},
        {"STA $2000", "B7 20 00", "A=12",                  "M2000=12 CC=00", 5},
        {"STB $2000", "F7 20 00", "B=90",                  "M2000=90 CC=08", 5},
        {"CLRA",      "4F",       "A=55 CC=0F",            "A=00 CC=04",     2},
        {"CLRB",      "5F",       "B=55 CC=F0",            "B=00 CC=F4",     2},
        {"CLR $2000", "7F 20 00", "M2000=55",              "M2000=00 CC=04", 7},
        {"CLR ,X",    "6F 84",    "X=2000 M2000=55",       "M2000=00 CC=04", 6},
        {"COMA",      "43",       "A=00",                  "A=FF CC=09",     2},
        {"COMB",      "53",       "B=FF CC=02",            "B=00 CC=05",     2},
        {"COM <$00",  "03 00",    "DP=20 M2000=55",        "M2000=AA CC=09", 6},
        {"TSTA",      "4D",       "A=00 CC=02",            "CC=04",          2},
        {"TSTB",      "5D",       "B=80 CC=01",            "CC=09",          2},
        {"TST $2000", "7D 20 00", "M2000=00",              "CC=04",          7},
        {"TST ,X",    "6D 84",    "X=2000 M2000=01 CC=0E", "CC=00",          6},
    });
}

// Left shifts define V from the operand's top two bits, so three ASLA rows cover the cases: $40
// (bits 01) gives V without C, $80 (bits 10) gives both, and $C0 (bits 11) gives C without V. The
// right shifts start some rows with V set to show that it survives.
TEST(Instructions, ShiftsAndRotates) {
    // Rotates take the old C in at one end and put the bit that falls out into the new C: ROLA of
    // $80 with C set gives $01 and C again, and RORA of $01 with C set gives $80 with CC=09. ASR
    // copies bit 7 back into itself, so $81 becomes $C0, while LSR shifts in a zero and therefore
    // leaves N clear: $80 becomes $40 and CC goes from 0A to 02.
    runRows({
  // left: C is bit 7, V is bit 7 xor bit 6
        {"ASLA",      "48",       "A=40",            "A=80 CC=0A",     2},
        {"ASLA",      "48",       "A=80",            "A=00 CC=07",     2},
        {"ASLA",      "48",       "A=C0",            "A=80 CC=09",     2},
        {"ASLB",      "58",       "B=01 CC=03",      "B=02 CC=00",     2},
        {"ROLA",      "49",       "A=80 CC=01",      "A=01 CC=03",     2},
        {"ROLA",      "49",       "A=40",            "A=80 CC=0A",     2},
        {"ROLB",      "59",       "B=00 CC=01",      "B=01 CC=00",     2},
 // right: C is bit 0, V kept
        {"ASRA",      "47",       "A=81 CC=02",      "A=C0 CC=0B",     2},
        {"ASRB",      "57",       "B=01",            "B=00 CC=05",     2},
        {"LSRA",      "44",       "A=01",            "A=00 CC=05",     2},
        {"LSRA",      "44",       "A=80 CC=0A",      "A=40 CC=02",     2},
        {"LSRB",      "54",       "B=FF",            "B=7F CC=01",     2},
        {"RORA",      "46",       "A=01 CC=01",      "A=80 CC=09",     2},
        {"RORA",      "46",       "A=02",            "A=01 CC=00",     2},
        {"RORB",      "56",       "B=00 CC=03",      "B=80 CC=0A",     2},
 // memory forms
        {"ASL $2000", "78 20 00", "M2000=81",        "M2000=02 CC=03", 7},
        {"LSR <$10",  "04 10",    "DP=20 M2010=03",  "M2010=01 CC=01", 6},
        {"ROR ,X",    "66 84",    "X=2000 M2000=01", "M2000=00 CC=05", 6},
        {"ROL $2000", "79 20 00", "M2000=7F",        "M2000=FE CC=0A", 7},
        {"ASR ,X",    "67 84",    "X=2000 M2000=80", "M2000=C0 CC=08", 6},
    });
}

// Flags here describe the whole word, not its low byte: $00FF+$0001=$0100 must leave Z clear
// although the low byte is zero, and it also proves the carry between the bytes. Words lie in
// memory with the high byte first, so $12 at $2000 and $34 at $2001 read as $1234.
TEST(Instructions, SixteenBit) {
    // An instruction behind a $10 or $11 prefix is one byte longer and costs one more cycle: LDX
    // immediate takes 3 and LDY 4, CMPX takes 4 and CMPY 5. In the LEA rows a postbyte with bit 7
    // clear holds the register in bits 5-6 and a signed five-bit offset below: $7E is S with -2,
    // so $0F00 becomes $0EFE. ABX leaves CC alone even when X wraps to $0000, whereas LEAX
    // reaching $0000 adds Z to the N already there, 08 to 0C.
    runRows({
        {"ADDD #$0001", "C3 00 01",    "D=7FFF",                          "D=8000 CC=0A",            4},
        {"ADDD #$0001", "C3 00 01",    "D=FFFF",                          "D=0000 CC=05",            4},
        {"ADDD $2000",  "F3 20 00",    "D=00FF M2000=00 M2001=01",        "D=0100 CC=00",            7},
        {"SUBD #$0001", "83 00 01",    "D=8000",                          "D=7FFF CC=02",            4},
        {"SUBD #$0001", "83 00 01",    "D=0000",                          "D=FFFF CC=09",            4},
        {"SUBD ,X",     "A3 84",       "D=1234 X=2000 M2000=12 M2001=34", "D=0000 CC=04",            6},
        {"CMPX #$8000", "8C 80 00",    "X=7FFF",                          "X=7FFF CC=0B",            4},
        {"CMPX <$00",   "9C 00",       "X=1234 DP=20 M2000=12 M2001=34",  "CC=04",                   6},
        {"CMPY #$1234", "10 8C 12 34", "Y=1234",                          "CC=04",                   5},
        {"CMPD #$0001", "10 83 00 01", "D=8000",                          "CC=02",                   5},
        {"CMPD $2000",  "10 B3 20 00", "D=0001 M2000=00 M2001=02",        "CC=09",                   8},
        {"CMPU #$0001", "11 83 00 01", "U=0000",                          "CC=09",                   5},
        {"CMPS #$0F00", "11 8C 0F 00", "",                                "CC=04",                   5},
        {"CMPU ,X",     "11 A3 84",    "U=8000 X=2000 M2000=7F M2001=FF", "CC=02",                   7},
        {"LDD #$0000",  "CC 00 00",    "D=1234 CC=0F",                    "D=0000 CC=05",            3},
        {"LDX #$8000",  "8E 80 00",    "",                                "X=8000 CC=08",            3},
        {"LDY #$0000",  "10 8E 00 00", "Y=1234",                          "Y=0000 CC=04",            4},
        {"LDY $2000",   "10 BE 20 00", "M2000=12 M2001=34",               "Y=1234 CC=00",            7},
        {"LDS #$1234",  "10 CE 12 34", "",                                "S=1234 CC=00",            4},
        {"LDU #$FFFF",  "CE FF FF",    "",                                "U=FFFF CC=08",            3},
        {"LDD ,X",      "EC 84",       "X=2000 M2000=80 M2001=01",        "D=8001 CC=08",            5},
        {"STD $2000",   "FD 20 00",    "D=8001",                          "M2000=80 M2001=01 CC=08", 6},
        {"STX <$00",    "9F 00",       "DP=20 X=0000 CC=0A",              "M2000=00 M2001=00 CC=04", 5},
        {"STY ,X",      "10 AF 84",    "X=2000 Y=1234",                   "M2000=12 M2001=34",       6},
        {"STS $2000",   "10 FF 20 00", "S=ABCD",                          "M2000=AB M2001=CD CC=08", 7},
        {"STU $2000",   "FF 20 00",    "U=0102",                          "M2000=01 M2001=02",       6},
        {"STD <$10",    "DD 10",       "DP=20 D=0000",                    "M2010=00 CC=04",          5},
        {"ABX",         "3A",          "X=FFFF B=01 CC=0F",               "X=0000 CC=0F",            3},
        {"ABX",         "3A",          "X=1000 B=FF",                     "X=10FF",                  3},
 // LEAX and LEAY set Z only; LEAS and LEAU no flag
        {"LEAX 1,X",    "30 01",       "X=FFFF CC=08",                    "X=0000 CC=0C",            5},
        {"LEAY -1,Y",   "31 3F",       "Y=0001",                          "Y=0000 CC=04",            5},
        {"LEAX ,X",     "30 84",       "X=0001 CC=04",                    "X=0001 CC=00",            4},
        {"LEAS -2,S",   "32 7E",       "S=0F00 CC=04",                    "S=0EFE CC=04",            5},
        {"LEAU 5,U",    "33 45",       "U=0E00",                          "U=0E05 CC=00",            5},
        {"LEAX D,Y",    "30 AB",       "Y=1000 D=FFFF",                   "X=0FFF",                  8},
    });
}

// Branch offsets are signed and count from the following instruction, so the length matters: BRA
// +$10 is two bytes and lands at $1002+$10=$1012, LBRA is three and lands at $1013, and a prefixed
// long branch is four and lands at $1014. Backwards, $FC is -4 and gives $0FFE.
TEST(Instructions, BranchesJumpsAndSubroutines) {
    // Calls push the address after themselves with its low byte at the higher address: JSR $2000
    // is three bytes, so S drops from $0F00 to $0EFE, which holds $10, and $0EFF holds $03. JSR
    // [$3000] is four bytes long, hence the $04, and jumps to the word stored at $3000. A
    // conditional long branch costs 6 cycles when taken and 5 when not; LBRA costs 5.
    runRows({
        {"BRA *+$12",      "20 10",       "",                         "PC=1012",                          3 },
        {"BRN",            "21 10",       "",                         "PC=1002",                          3 },
        {"BNE back",       "26 FC",       "",                         "PC=0FFE",                          3 },
        {"LBRA",           "16 00 10",    "",                         "PC=1013",                          5 },
        {"LBRA back",      "16 FF F0",    "",                         "PC=0FF3",                          5 },
        {"LBRN",           "10 21 00 10", "",                         "PC=1004",                          5 },
        {"LBHI taken",     "10 22 00 10", "CC=00",                    "PC=1014",                          6 },
        {"LBHI not taken", "10 22 00 10", "CC=04",                    "PC=1004",                          5 },
        {"LBEQ taken",     "10 27 FF 00", "CC=04",                    "PC=0F04",                          6 },
        {"LBSR",           "17 00 10",    "",                         "PC=1013 S=0EFE M0EFE=10 M0EFF=03", 9 },
        {"BSR",            "8D 10",       "",                         "PC=1012 S=0EFE M0EFE=10 M0EFF=02", 7 },
        {"JSR $2000",      "BD 20 00",    "",                         "PC=2000 S=0EFE M0EFE=10 M0EFF=03", 8 },
        {"JSR ,X",         "AD 84",       "X=2000",                   "PC=2000 S=0EFE M0EFF=02",          7 },
        {"JSR <$00",       "9D 00",       "DP=20",                    "PC=2000 M0EFF=02",                 7 },
        {"JSR [$3000]",    "AD 9F 30 00", "M3000=20 M3001=10",        "PC=2010 M0EFF=04",                 12},
        {"RTS",            "39",          "S=0EFE M0EFE=12 M0EFF=34", "PC=1234 S=0F00",                   5 },
        {"JMP $2000",      "7E 20 00",    "",                         "PC=2000",                          4 },
        {"JMP ,X",         "6E 84",       "X=2000",                   "PC=2000",                          3 },
        {"JMP <$10",       "0E 10",       "DP=20",                    "PC=2010",                          3 },
        {"JMP [,X]",       "6E 94",       "X=2000 M2000=30 M2001=00", "PC=3000",                          6 },
    });
}

// Each condition against every combination of N Z V C, by the rules of
// the programming manual written out here once more.
TEST(Instructions, BranchConditions) {
    // One row of the truth table: a name for failure messages and the rule as a plain function
    // pointer, which the lambdas below convert to because they capture nothing.
    struct Cond {
        const char* name;
        bool (*taken)(bool n, bool z, bool v, bool c);
    };
    // The order is part of the test: the index is the low four bits of the opcode, so entry k is
    // opcode $20+k and moving a row would pair a rule with the wrong branch. Each even entry is
    // followed by its opposite, BRA with BRN, BHI with BLS and so on.
    const Cond conds[16] = {
        {"BRA", [](bool,   bool,   bool,   bool) { return true; }        },
        {"BRN", [](bool,   bool,   bool,   bool) { return false; }       },
        {"BHI", [](bool,   bool z, bool,   bool c) { return !c && !z; }  },
        {"BLS", [](bool,   bool z, bool,   bool c) { return c || z; }    },
        {"BCC", [](bool,   bool,   bool,   bool c) { return !c; }        },
        {"BCS", [](bool,   bool,   bool,   bool c) { return c; }         },
        {"BNE", [](bool,   bool z, bool,   bool) { return !z; }          },
        {"BEQ", [](bool,   bool z, bool,   bool) { return z; }           },
        {"BVC", [](bool,   bool,   bool v, bool) { return !v; }          },
        {"BVS", [](bool,   bool,   bool v, bool) { return v; }           },
        {"BPL", [](bool n, bool,   bool,   bool) { return !n; }          },
        {"BMI", [](bool n, bool,   bool,   bool) { return n; }           },
        {"BGE", [](bool n, bool,   bool v, bool) { return n == v; }      },
        {"BLT", [](bool n, bool,   bool v, bool) { return n != v; }      },
        {"BGT", [](bool n, bool z, bool v, bool) { return !z && n == v; }},
        {"BLE", [](bool n, bool z, bool v, bool) { return z || n != v; } },
    };
    for (int k = 0; k < 16; ++k) {
        // The sixteen values are the low four bits of CC, with N as 8, Z as 4, V as 2 and C as 1,
        // so the same number can go straight into the register.
        for (int cc = 0; cc < 16; ++cc) {
            // The masked bits become bool on the way into the call, which the signed rules need:
            // for CC=10, N masks to 8 and V to 2, unequal as integers but both true, so BGE and
            // BGT are taken.
            const bool go = conds[k].taken(cc & 8, cc & 4, cc & 2, cc & 1);
            const std::string what = std::string(conds[k].name) + " CC=" + std::to_string(cc);
            // A new machine for each case keeps PC, CC and the cycle count from carrying over; the
            // exact cycle checks below depend on a count that starts from zero.
            Machine s;
            // The short form is the opcode and offset $10, so it ends at $1012 if taken and $1002
            // if not, at 3 cycles either way.
            s.bus.poke(0x1000, uint8_t(0x20 + k));
            s.bus.poke(0x1001, 0x10);
            s.cpu.r.cc = uint8_t(cc);
            s.cpu.step();
            EXPECT_EQ(s.cpu.r.pc, go ? 0x1012 : 0x1002) << what;
            EXPECT_EQ(s.cpu.cycles, 3u) << what;
            if (k == 0) continue;  // LBRA is $16; $10 $20 is no instruction
            Machine l;
            // Loads the long form with a placeholder in its second byte, which the next line
            // replaces with the opcode; the last two bytes are the offset $0010. The order
            // matters, since loading afterwards would put the placeholder back.
            l.load("10 00 00 10");
            l.bus.poke(0x1001, uint8_t(0x20 + k));
            l.cpu.r.cc = uint8_t(cc);
            l.cpu.step();
            EXPECT_EQ(l.cpu.r.pc, go ? 0x1014 : 0x1004) << "L" << what;
            // The long form is charged one cycle more when the branch is taken, unlike the short
            // form, whose count does not depend on the condition.
            EXPECT_EQ(l.cpu.cycles, go ? 6u : 5u) << "L" << what;
        }
    }
}

// TFR and EXG of every kind of pair: an 8-bit register read as 16 bits
// has $FF above it, a 16-bit one written to 8 bits gives its low byte; a
// code that is no register reads as $FF / $FFFF and takes nothing.
TEST(Instructions, TransferAndExchange) {
    // The postbyte names the source in its high digit and the destination in its low one: $89 is A
    // to B. EXG has to read both registers before writing either: with A=12 and X=3456, A gets the
    // low byte $56 and X gets $FF12, built from the old A. PC as a source is already past the
    // instruction, hence $1002. Transfers leave the flags alone (D=8001 to U keeps CC=00) unless
    // CC itself is the destination.
    runRows({
        {"TFR A,B",    "1F 89", "A=12",          "A=12 B=12",     6},
        {"TFR X,Y",    "1F 12", "X=1234",        "Y=1234",        6},
        {"TFR D,U",    "1F 03", "D=8001",        "U=8001 CC=00",  6},
        {"EXG A,B",    "1E 89", "A=12 B=34",     "A=34 B=12",     8},
        {"EXG X,U",    "1E 13", "X=1111 U=2222", "X=2222 U=1111", 8},
        {"EXG D,S",    "1E 04", "D=1234 S=5678", "D=5678 S=1234", 8},
        {"TFR A,X",    "1F 81", "A=12 X=5555",   "X=FF12",        6},
        {"TFR X,A",    "1F 18", "X=1234",        "A=34",          6},
        {"EXG A,X",    "1E 81", "A=12 X=3456",   "A=56 X=FF12",   8},
        {"TFR CC,D",   "1F A0", "CC=05",         "D=FF05 CC=05",  6},
        {"TFR A,CC",   "1F 8A", "A=FF",          "CC=FF",         6},
        {"TFR D,DP",   "1F 0B", "D=1234",        "DP=34",         6},
        {"EXG DP,B",   "1E B9", "DP=01 B=02",    "DP=02 B=01",    8},
        {"TFR 6,X",    "1F 61", "X=1234",        "X=FFFF",        6},
        {"TFR F,A",    "1F F8", "A=12",          "A=FF",          6},
        {"TFR A,7",    "1F 87", "A=12 X=1234",   "A=12 X=1234",   6},
        {"TFR X,PC",   "1F 15", "X=2000",        "PC=2000",       6},
        {"TFR PC,X",   "1F 51", "",              "X=1002",        6},
        {"ANDCC #$AF", "1C AF", "CC=FF",         "CC=AF",         3},
        {"ORCC #$50",  "1A 50", "CC=01",         "CC=51",         3},
        {"NOP",        "12",    "CC=0F",         "CC=0F PC=1001", 2},
    });
}

// PSH and PUL: five cycles and one a byte moved; the order on the stack
// is CC A B DP X Y U/S PC from the lowest address up.
TEST(Instructions, PushAndPull) {
    // Each postbyte bit selects a register, from CC in bit 0 to PC in bit 7, so $11 is CC and X.
    // Everything together is 12 bytes: 5+12=17 cycles, and S goes from $0F00 to $0EF4. Bit 6 means
    // the other stack pointer, U for PSHS and PULS, S for PSHU and PULU. An empty postbyte still
    // costs the 5 cycles and moves nothing, and the pushed PC is $1002, the address after the
    // instruction.
    runRows({
        {"PSHS A",      "34 02", "A=12",                                       "S=0EFF M0EFF=12",                                           6 },
        {"PSHS (none)", "34 00", "",                                           "S=0F00",                                                    5 },
        {"PSHS all",    "34 FF", "CC=0F A=01 B=02 DP=03 X=0405 Y=0607 U=0809",
         "S=0EF4 M0EF4=0F M0EF5=01 M0EF6=02 M0EF7=03 M0EF8=04 M0EF9=05 M0EFA=06 M0EFB=07 "
         "M0EFC=08 M0EFD=09 M0EFE=10 M0EFF=02",                                                                                             17},
        {"PULS A,B",    "35 06", "S=0EFE M0EFE=12 M0EFF=34",                   "A=12 B=34 S=0F00",                                          7 },
        {"PULS PC",     "35 80", "S=0EFE M0EFE=20 M0EFF=00",                   "PC=2000 S=0F00",                                            7 },
        {"PULS CC,X",   "35 11", "S=0EFD M0EFD=0F M0EFE=12 M0EFF=34",          "CC=0F X=1234",                                              8 },
        {"PSHU S",      "36 40", "S=1234 U=0E00",                              "U=0DFE M0DFE=12 M0DFF=34",                                  7 },
        {"PSHU all",    "36 FF", "",                                           "U=0DF4",                                                    17},
        {"PULU all",    "37 FF",
         "U=0DF4 M0DF4=80 M0DF5=01 M0DF6=02 M0DF7=03 M0DF8=04 M0DF9=05 M0DFA=06 M0DFB=07 "
         "M0DFC=08 M0DFD=09 M0DFE=20 M0DFF=00",                                "CC=80 A=01 B=02 DP=03 X=0405 Y=0607 S=0809 PC=2000 U=0E00", 17},
        {"PULS U",      "35 40", "S=0EFE M0EFE=AB M0EFF=CD",                   "U=ABCD S=0F00",                                             7 },
    });
}

// The accumulator offsets of indexed addressing are two's complement: A,R
// and B,R add the accumulator as a signed byte ($80-$FF reach backwards,
// unlike ABX's unsigned B), D,R adds D modulo 64 KiB.  LEAU shows the
// address for each base register and every accumulator value.
TEST(Instructions, AccumulatorOffsetsAreSigned) {
    struct Form {
        const char* text;
        uint8_t postbyte;  // with the register bits clear
        // True when the offset is all of D; it selects both the list of values and the width of
        // the sign extension.
        bool sixteen;
    } forms[] = {
        {"B,R", 0x85, false},
        {"A,R", 0x86, false},
        {"D,R", 0x8B, true },
    };
    // The outer bases force wrapping at both ends of memory: $0000 with offset -128 gives $FF80,
    // and $FFF0 with +127 gives $006F.
    const uint16_t bases[] = {0x0000, 0x1234, 0x8000, 0xFFF0};
    // The word list starts with the largest positive offset, the most negative one and -1, because
    // the stride of 97 used below steps over all three.
    std::vector<int> bytes, words{0x7FFF, 0x8000, 0xFFFF};
    for (int v = 0; v < 0x100; ++v) bytes.push_back(v);
    // D is sampled instead of run through all 65536 values; an odd stride keeps the low byte
    // changing from one sample to the next, so both halves of D vary.
    for (int v = 0; v < 0x10000; v += 97) words.push_back(v);
    // One machine serves all the passes, so everything the instruction reads has to be set again
    // before each step: postbyte, PC, base register and accumulator. The opcode is poked once, as
    // it is the same for each form.
    Machine m;
    m.bus.poke(0x1000, 0x33);  // LEAU
    for (const Form& f : forms) {
        for (uint8_t reg = 0; reg < 4; ++reg) {
            for (int acc : f.sixteen ? words : bytes) {
                for (uint16_t base : bases) {
                    // The register number goes into bits 5-6 of the postbyte; the shift binds
                    // tighter than the OR. B,R with register 2 becomes $85|$40=$C5, which is B,U.
                    m.bus.poke(0x1001, uint8_t(f.postbyte | reg << 5));
                    m.cpu.r.pc = 0x1000;
                    // The order X, Y, U, S is that of the two register bits. For number 2 the base
                    // is U, which LEAU also overwrites with the result, so the base must be
                    // written again on each pass.
                    uint16_t* const regs[4] = {&m.cpu.r.x, &m.cpu.r.y, &m.cpu.r.u, &m.cpu.r.s};
                    *regs[reg] = base;
                    // Just the accumulator under test is loaded. In the A,R passes B still holds
                    // $FF from the end of the B,R passes, so adding the wrong accumulator would
                    // show up as a wrong address.
                    if (f.sixteen)
                        m.cpu.r.setD(uint16_t(acc));
                    else if (f.postbyte == 0x85)
                        m.cpu.r.b = uint8_t(acc);
                    else
                        m.cpu.r.a = uint8_t(acc);
                    // The casts do the sign extension the processor should match: $80 becomes -128
                    // for A and B, and $8000 becomes -32768 for D, while $0080 in D stays +128.
                    const int offset = f.sixteen ? int16_t(acc) : int8_t(acc);
                    ASSERT_EQ(m.cpu.step(), Stop::kNone);
                    // The sum is formed as an int and cut to 16 bits, which gives the wrap modulo
                    // 64 KiB: $1234 with D=$FFFF must give $1233. ASSERT ends the test at the
                    // first mismatch, so one wrong rule does not print thousands of failures.
                    ASSERT_EQ(m.cpu.r.u, uint16_t(base + offset))
                        << f.text << " R=" << int(reg) << " base " << base << " offset " << acc;
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvex::run::test
