// Cycle counts against the datasheet: the indexed postbyte forms with the
// address each one reaches, and the base count of every documented opcode
// (any other opcode stops the run).
#include <cstdio>
#include <map>

#include "cpu_fixture.h"

namespace orvex::run::test {
namespace {

// LDA with each indexed form, X = $2010 and memory $2000-$20FF holding the
// low byte of its address; the datasheet's extra cycles on top of LDA's 4.
TEST(Cycles, IndexedForms) {
    // One addressing form: the bytes after the LDA opcode, the state before and after, and the
    // cycles the form adds. Only the items named in after are compared, so a row that leaves out X
    // does not check whether X kept its value.
    struct Form {
        const char* text;
        const char* postbyte;  // and the offset bytes
        const char* before;
        const char* after;
        int extra;
    } forms[] = {
        {",X",           "84",       "",                         "A=10 X=2010", 0},
        {",X+",          "80",       "",                         "A=10 X=2011", 2},
        {",X++",         "81",       "",                         "A=10 X=2012", 3},
        {",-X",          "82",       "",                         "A=0F X=200F", 2},
        {",--X",         "83",       "",                         "A=0E X=200E", 3},
        {"0,X (5-bit)",  "00",       "",                         "A=10",        1},
        {"15,X",         "0F",       "",                         "A=1F",        1},
        {"-16,X",        "10",       "",                         "A=00",        1},
        {"-1,Y",         "3F",       "Y=2020",                   "A=1F",        1},
        {"1,U",          "41",       "U=2020",                   "A=21",        1},
        {"-2,S",         "7E",       "S=2020",                   "A=1E",        1},
        {"<$7F,X",       "88 7F",    "X=2000",                   "A=7F",        1},
        {"<-$80,X",      "88 80",    "X=2080",                   "A=00",        1},
        {">$0030,X",     "89 00 30", "",                         "A=40",        4},
        {">-$10,Y",      "A9 FF F0", "Y=2030",                   "A=20",        4},
        {"A,X (signed)", "86",       "A=F1",                     "A=01",        1},
        {"B,X (signed)", "85",       "B=FE",                     "A=0E",        1},
        {"B,X",          "85",       "B=05",                     "A=15",        1},
        {"D,X",          "8B",       "D=0020",                   "A=30",        4},
        {"D,U (wraps)",  "CB",       "D=FFFF U=2001",            "A=00",        4},
        {"<n,PCR",       "8C 10",    "",                         "A=13",        1}, // $1003 + $10 = $1013, filled below
        {">n,PCR",       "8D 0F FC", "",                         "A=00",        5}, // $1004 + $0FFC = $2000
        {"[,X]",         "94",       "M2010=20 M2011=40",        "A=40",        3},
        {"[,X++]",       "91",       "M2010=20 M2011=40",        "A=40 X=2012", 6},
        {"[,--X]",       "93",       "M200E=20 M200F=50",        "A=50 X=200E", 6},
        {"[B,X]",        "95",       "B=02 M2012=20 M2013=60",   "A=60",        4},
        {"[A,X]",        "96",       "A=02 M2012=20 M2013=61",   "A=61",        4},
        {"[<n,X]",       "98 04",    "M2014=20 M2015=62",        "A=62",        4},
        {"[>n,X]",       "99 00 04", "M2014=20 M2015=63",        "A=63",        7},
        {"[D,X]",        "9B",       "D=0004 M2014=20 M2015=64", "A=64",        7},
        {"[<n,PCR]",     "9C 10",    "M1013=20 M1014=65",        "A=65",        4},
        {"[>n,PCR]",     "9D 0F FC", "M2000=20 M2001=66",        "A=66",        8},
        {"[n]",          "9F 20 30", "M2030=20 M2031=67",        "A=67",        5},
        {"[n] any RR",   "FF 20 30", "M2030=20 M2031=68",        "A=68",        5},
    };
    // The loaded value shows which address was reached: A=1F in the "15,X" row means the byte came
    // from $201F. An indirect form reads a pointer first, so its rows place both the pointer and a
    // marker value, such as $2010 pointing to $2040 for "[,X]".
    for (const Form& f : forms) {
        // A new machine for each form starts the cycle count at zero and undoes the register and
        // memory changes of the form before.
        Machine m;
        // This fill has to come before set(), because the indirect rows write their pointers over
        // parts of it.
        for (int a = 0x2000; a < 0x2100; ++a) m.bus.poke(uint16_t(a), uint8_t(a));
        // "<n,PCR" reaches outside the filled page. Its three bytes leave the PC at $1003, and
        // adding $10 gives $1013. The value written is again the low byte of the address.
        m.bus.poke(0x1013, 0x13);
        // $A6 is LDA indexed; the postbyte and its offset bytes follow it from $1001 on.
        m.load(std::string("A6 ") + f.postbyte);
        // Items are applied from left to right, so an X in the row's own text replaces the default
        // $2010. The "<-$80,X" row uses that: X=2080 less $80 gives $2000.
        m.set(std::string("X=2010 ") + f.before);
        EXPECT_EQ(m.cpu.step(), Stop::kNone) << f.text;
        m.expect(f.after, f.text);
        // 4 is the cost of LDA indexed before the form is added, so "[,X++]" with 6 extra must
        // come to 10.
        EXPECT_EQ(m.cpu.cycles, uint64_t(4 + f.extra)) << f.text;
    }
}

// The datasheet's cycle column, by instruction: inherent or immediate,
// direct, indexed, extended ("-" where the mode does not exist).
struct Instr {
    const char* name;
    // The prefix byte in front of the opcode, or 0 for none. The same opcode means different
    // things by page: $83 is SUBD on page 0, CMPD behind $10 and CMPU behind $11.
    int page;        // 0, 0x10 or 0x11
    int opcodes[4];  // inherent/immediate, direct, indexed, extended; -1: none
    // Pairs with opcodes by position. Short lists are filled up with zeros, and such a zero is not
    // used because the opcode at that position is -1. The indexed entry leaves out what the
    // postbyte adds.
    int cycles[4];
};

// clang-format off
const Instr kDatasheet[] = {
    {"NEG",  0, {-1, 0x00, 0x60, 0x70}, {0, 6, 6, 7}},
    {"COM",  0, {-1, 0x03, 0x63, 0x73}, {0, 6, 6, 7}},
    {"LSR",  0, {-1, 0x04, 0x64, 0x74}, {0, 6, 6, 7}},
    {"ROR",  0, {-1, 0x06, 0x66, 0x76}, {0, 6, 6, 7}},
    {"ASR",  0, {-1, 0x07, 0x67, 0x77}, {0, 6, 6, 7}},
    {"ASL",  0, {-1, 0x08, 0x68, 0x78}, {0, 6, 6, 7}},
    {"ROL",  0, {-1, 0x09, 0x69, 0x79}, {0, 6, 6, 7}},
    {"DEC",  0, {-1, 0x0A, 0x6A, 0x7A}, {0, 6, 6, 7}},
    {"INC",  0, {-1, 0x0C, 0x6C, 0x7C}, {0, 6, 6, 7}},
    {"TST",  0, {-1, 0x0D, 0x6D, 0x7D}, {0, 6, 6, 7}},
    {"JMP",  0, {-1, 0x0E, 0x6E, 0x7E}, {0, 3, 3, 4}},
    {"CLR",  0, {-1, 0x0F, 0x6F, 0x7F}, {0, 6, 6, 7}},
    {"NOP",  0, {0x12, -1, -1, -1}, {2}},
    {"SYNC", 0, {0x13, -1, -1, -1}, {4}},
    {"LBRA", 0, {0x16, -1, -1, -1}, {5}},
    {"LBSR", 0, {0x17, -1, -1, -1}, {9}},
    {"DAA",  0, {0x19, -1, -1, -1}, {2}},
    {"ORCC", 0, {0x1A, -1, -1, -1}, {3}},
    {"ANDCC",0, {0x1C, -1, -1, -1}, {3}},
    {"SEX",  0, {0x1D, -1, -1, -1}, {2}},
    {"EXG",  0, {0x1E, -1, -1, -1}, {8}},
    {"TFR",  0, {0x1F, -1, -1, -1}, {6}},
    {"LEAX", 0, {-1, -1, 0x30, -1}, {0, 0, 4}},
    {"LEAY", 0, {-1, -1, 0x31, -1}, {0, 0, 4}},
    {"LEAS", 0, {-1, -1, 0x32, -1}, {0, 0, 4}},
    {"LEAU", 0, {-1, -1, 0x33, -1}, {0, 0, 4}},
    {"PSHS", 0, {0x34, -1, -1, -1}, {5}},
    {"PULS", 0, {0x35, -1, -1, -1}, {5}},
    {"PSHU", 0, {0x36, -1, -1, -1}, {5}},
    {"PULU", 0, {0x37, -1, -1, -1}, {5}},
    {"RTS",  0, {0x39, -1, -1, -1}, {5}},
    {"ABX",  0, {0x3A, -1, -1, -1}, {3}},
    {"RTI",  0, {0x3B, -1, -1, -1}, {6}},
    {"CWAI", 0, {0x3C, -1, -1, -1}, {20}},
    {"MUL",  0, {0x3D, -1, -1, -1}, {11}},
    {"SWI",  0, {0x3F, -1, -1, -1}, {19}},
    {"SUBA", 0, {0x80, 0x90, 0xA0, 0xB0}, {2, 4, 4, 5}},
    {"CMPA", 0, {0x81, 0x91, 0xA1, 0xB1}, {2, 4, 4, 5}},
    {"SBCA", 0, {0x82, 0x92, 0xA2, 0xB2}, {2, 4, 4, 5}},
    {"SUBD", 0, {0x83, 0x93, 0xA3, 0xB3}, {4, 6, 6, 7}},
    {"ANDA", 0, {0x84, 0x94, 0xA4, 0xB4}, {2, 4, 4, 5}},
    {"BITA", 0, {0x85, 0x95, 0xA5, 0xB5}, {2, 4, 4, 5}},
    {"LDA",  0, {0x86, 0x96, 0xA6, 0xB6}, {2, 4, 4, 5}},
    {"STA",  0, {-1, 0x97, 0xA7, 0xB7}, {0, 4, 4, 5}},
    {"EORA", 0, {0x88, 0x98, 0xA8, 0xB8}, {2, 4, 4, 5}},
    {"ADCA", 0, {0x89, 0x99, 0xA9, 0xB9}, {2, 4, 4, 5}},
    {"ORA",  0, {0x8A, 0x9A, 0xAA, 0xBA}, {2, 4, 4, 5}},
    {"ADDA", 0, {0x8B, 0x9B, 0xAB, 0xBB}, {2, 4, 4, 5}},
    {"CMPX", 0, {0x8C, 0x9C, 0xAC, 0xBC}, {4, 6, 6, 7}},
    {"BSR/JSR", 0, {0x8D, 0x9D, 0xAD, 0xBD}, {7, 7, 7, 8}},
    {"LDX",  0, {0x8E, 0x9E, 0xAE, 0xBE}, {3, 5, 5, 6}},
    {"STX",  0, {-1, 0x9F, 0xAF, 0xBF}, {0, 5, 5, 6}},
    {"SUBB", 0, {0xC0, 0xD0, 0xE0, 0xF0}, {2, 4, 4, 5}},
    {"CMPB", 0, {0xC1, 0xD1, 0xE1, 0xF1}, {2, 4, 4, 5}},
    {"SBCB", 0, {0xC2, 0xD2, 0xE2, 0xF2}, {2, 4, 4, 5}},
    {"ADDD", 0, {0xC3, 0xD3, 0xE3, 0xF3}, {4, 6, 6, 7}},
    {"ANDB", 0, {0xC4, 0xD4, 0xE4, 0xF4}, {2, 4, 4, 5}},
    {"BITB", 0, {0xC5, 0xD5, 0xE5, 0xF5}, {2, 4, 4, 5}},
    {"LDB",  0, {0xC6, 0xD6, 0xE6, 0xF6}, {2, 4, 4, 5}},
    {"STB",  0, {-1, 0xD7, 0xE7, 0xF7}, {0, 4, 4, 5}},
    {"EORB", 0, {0xC8, 0xD8, 0xE8, 0xF8}, {2, 4, 4, 5}},
    {"ADCB", 0, {0xC9, 0xD9, 0xE9, 0xF9}, {2, 4, 4, 5}},
    {"ORB",  0, {0xCA, 0xDA, 0xEA, 0xFA}, {2, 4, 4, 5}},
    {"ADDB", 0, {0xCB, 0xDB, 0xEB, 0xFB}, {2, 4, 4, 5}},
    {"LDD",  0, {0xCC, 0xDC, 0xEC, 0xFC}, {3, 5, 5, 6}},
    {"STD",  0, {-1, 0xDD, 0xED, 0xFD}, {0, 5, 5, 6}},
    {"LDU",  0, {0xCE, 0xDE, 0xEE, 0xFE}, {3, 5, 5, 6}},
    {"STU",  0, {-1, 0xDF, 0xEF, 0xFF}, {0, 5, 5, 6}},
    {"SWI2", 0x10, {0x3F, -1, -1, -1}, {20}},
    {"CMPD", 0x10, {0x83, 0x93, 0xA3, 0xB3}, {5, 7, 7, 8}},
    {"CMPY", 0x10, {0x8C, 0x9C, 0xAC, 0xBC}, {5, 7, 7, 8}},
    {"LDY",  0x10, {0x8E, 0x9E, 0xAE, 0xBE}, {4, 6, 6, 7}},
    {"STY",  0x10, {-1, 0x9F, 0xAF, 0xBF}, {0, 6, 6, 7}},
    {"LDS",  0x10, {0xCE, 0xDE, 0xEE, 0xFE}, {4, 6, 6, 7}},
    {"STS",  0x10, {-1, 0xDF, 0xEF, 0xFF}, {0, 6, 6, 7}},
    {"SWI3", 0x11, {0x3F, -1, -1, -1}, {20}},
    {"CMPU", 0x11, {0x83, 0x93, 0xA3, 0xB3}, {5, 7, 7, 8}},
    {"CMPS", 0x11, {0x8C, 0x9C, 0xAC, 0xBC}, {5, 7, 7, 8}},
};
// clang-format on

// Every opcode of the three pages, with the operand bytes 84 20 00: an
// indexed operand is ,X (no extra cycle), a branch offset is $84.
TEST(Cycles, EveryOpcodeAgainstTheDatasheet) {
    // Turns the table around, from page and opcode to a name and a cycle count, so the loop below
    // can look up an opcode and also see that one is missing. A second entry for the same key
    // would replace the first without notice.
    std::map<std::pair<int, int>, std::pair<std::string, int>> sheet;
    for (const Instr& in : kDatasheet)
        for (int mode = 0; mode < 4; ++mode)
            if (in.opcodes[mode] >= 0)
                sheet[{in.page, in.opcodes[mode]}] = {in.name, in.cycles[mode]};
    // The A and B forms of the read-modify-write group and the branches.
    const int inherent[] = {0x0, 0x3, 0x4, 0x6, 0x7, 0x8, 0x9, 0xA, 0xC, 0xD, 0xF};
    // These are the low digits of the group's memory forms without $E, which is JMP and has no
    // register form. $40 with low digit 3 gives $43, the A form of COM, and $50 gives $53, the B
    // form.
    for (int low : inherent) {
        sheet[{0, 0x40 | low}] = {"(A form)", 2};
        sheet[{0, 0x50 | low}] = {"(B form)", 2};
    }
    // Adds the 16 short branches at $20 to $2F and 15 long ones behind $10. k = 0 is left out of
    // the long ones because LBRA has its own opcode, $16, on page 0.
    for (int k = 0; k < 16; ++k) {
        sheet[{0, 0x20 + k}] = {"Bcc", 3};
        if (k > 0) sheet[{0x10, 0x20 + k}] = {"LBcc not taken", 5};
    }
    int documented = 0;
    for (int page : {0, 0x10, 0x11}) {
        for (int op = 0; op < 0x100; ++op) {
            // On page 0 these two bytes are the prefixes of the other pages, not instructions by
            // themselves.
            if (page == 0 && (op == 0x10 || op == 0x11)) continue;
            Machine m;
            // Writes the high byte of the seven vectors from $FFF2 to $FFFE. The loop ends because
            // $FFFE + 2 wraps to 0 in 16 bits. With the vectors set, the software interrupts jump
            // well away from the code at $1000.
            for (uint16_t v = 0xFFF2; v != 0; v += 2) m.bus.poke(v, 0x30);  // vectors to $30xx
            m.cpu.r.cc = 0x0F;  // every condition that needs a flag: long branches not taken ...
            // Gives the ,X operand an address clear of the instruction bytes, so a store or a
            // read-modify-write does not change the code.
            m.cpu.r.x = 0x2000;
            // The blank after the prefix matters: the bytes are read as words separated by spaces,
            // and without it prefix and opcode would run together.
            std::string bytes = page ? "10 " : "";
            if (page == 0x11) bytes = "11 ";
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X ", op);
            // PSH and PUL with an empty list: their base count alone.
            const bool stack = page == 0 && op >= 0x34 && op <= 0x37;
            // As a register list $84 would name PC and B, three bytes and so three more cycles,
            // which would make PSHS 8 instead of 5. The zero list keeps it at the table's 5.
            m.load(bytes + hex + (stack ? "00 20 00" : "84 20 00"));
            // Uses find because the index operator would add an empty entry for an unknown opcode,
            // and the test below could then no longer tell it apart.
            auto it = sheet.find({page, op});
            const Stop stop = m.cpu.step();
            const std::string what = "page " + std::to_string(page) + " opcode " + hex;
            // An opcode that is not in the sheet must stop the processor as illegal. Its cycle
            // count is not compared, and it is not counted as documented.
            if (it == sheet.end()) {
                EXPECT_EQ(stop, Stop::kIllegal) << what;
                continue;
            }
            ++documented;
            EXPECT_EQ(stop, Stop::kNone) << what << it->second.first;
            int expected = it->second.second;
            // ... except the taken ones (BHI, BNE, BVC, BPL, BGE, BGT with
            // N V Z C all set: BLS BCS BEQ BVS BMI BGE BLE are taken).
            const int cond = op & 0x0F;
            // With N and V both set they are equal, so BGE is taken and BLT is not; Z alone is
            // enough for BLS, BEQ and BLE, and it also blocks BGT.
            const bool takenWithAllFlags = cond == 0 || cond == 3 || cond == 5 || cond == 7 ||
                                           cond == 9 || cond == 0xB || cond == 0xC || cond == 0xF;
            // Only long branches pay for being taken: LBEQ ($27) comes to 6 here, while LBNE ($26)
            // stays at 5. The short ones cost 3 either way, so page 0 needs no correction.
            if (page == 0x10 && op >= 0x21 && op <= 0x2F && takenWithAllFlags) expected += 1;
            EXPECT_EQ(m.cpu.cycles, uint64_t(expected)) << what << it->second.first;
        }
    }
    // 221 opcodes on page 0, 38 behind $10 and 9 behind $11.
    EXPECT_EQ(documented, 221 + 38 + 9);
}

}  // namespace
}  // namespace orvex::run::test
