// Every mnemonic in every addressing mode it has, checked against the Motorola 6809 opcode
// map.  The opcodes below are written from the processor's map, independently of the
// assembler's own table, so that a wrong row there shows up here.
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

// Each table row is turned into small assembly sources, and the bytes and reports that come back
// are compared with bytes built from the row itself. opcodeOf picks the column for a mode,
// opcodeBytes splits it into bytes, operandFor supplies a fixed operand with its encoding, and
// sourceFor wraps the line in a known origin and direct page. Those constants, the literal operand
// texts and the reported line number have to agree with each other. NA is negative because 0x00 is
// a real opcode, NEG direct. Later tests cover pseudo-operations, unknown names and lines without
// an operand.
constexpr int NA = -1;  // the mnemonic has no such mode

// How the operand of the immediate, relative and register columns is formed.
enum class Kind { None, Imm8, Imm16, Short, Long, Stack, Pair, Cc };

// Opcodes above FF carry a page prefix (10 or 11) in their high byte.
struct OpRow {
    // Kept in lower case, since upper() and mixed() derive the other spellings from it and the
    // test uses it unchanged as the third.
    const char* name;
    // Rows fill these by position, so their order must match the column heading above the table. A
    // swapped pair would still compile and test the wrong mode.
    int imm, dir, idx, ext, inh, rel, reg;
    // Read only for the immediate, relative and register columns. Rows that have none of these
    // carry Kind::None, because their operand depends on the mode alone.
    Kind kind;
};

// clang-format off
const OpRow kOpcodeMap[] = {
    // name     imm     dir     idx     ext     inh     rel     reg     kind
    {"abx",     NA,     NA,     NA,     NA,     0x3A,   NA,     NA,     Kind::None},
    {"asla",    NA,     NA,     NA,     NA,     0x48,   NA,     NA,     Kind::None},
    {"aslb",    NA,     NA,     NA,     NA,     0x58,   NA,     NA,     Kind::None},
    {"asra",    NA,     NA,     NA,     NA,     0x47,   NA,     NA,     Kind::None},
    {"asrb",    NA,     NA,     NA,     NA,     0x57,   NA,     NA,     Kind::None},
    {"clra",    NA,     NA,     NA,     NA,     0x4F,   NA,     NA,     Kind::None},
    {"clrb",    NA,     NA,     NA,     NA,     0x5F,   NA,     NA,     Kind::None},
    {"coma",    NA,     NA,     NA,     NA,     0x43,   NA,     NA,     Kind::None},
    {"comb",    NA,     NA,     NA,     NA,     0x53,   NA,     NA,     Kind::None},
    {"daa",     NA,     NA,     NA,     NA,     0x19,   NA,     NA,     Kind::None},
    {"deca",    NA,     NA,     NA,     NA,     0x4A,   NA,     NA,     Kind::None},
    {"decb",    NA,     NA,     NA,     NA,     0x5A,   NA,     NA,     Kind::None},
    {"inca",    NA,     NA,     NA,     NA,     0x4C,   NA,     NA,     Kind::None},
    {"incb",    NA,     NA,     NA,     NA,     0x5C,   NA,     NA,     Kind::None},
    {"lsla",    NA,     NA,     NA,     NA,     0x48,   NA,     NA,     Kind::None},
    {"lslb",    NA,     NA,     NA,     NA,     0x58,   NA,     NA,     Kind::None},
    {"lsra",    NA,     NA,     NA,     NA,     0x44,   NA,     NA,     Kind::None},
    {"lsrb",    NA,     NA,     NA,     NA,     0x54,   NA,     NA,     Kind::None},
    {"mul",     NA,     NA,     NA,     NA,     0x3D,   NA,     NA,     Kind::None},
    {"nega",    NA,     NA,     NA,     NA,     0x40,   NA,     NA,     Kind::None},
    {"negb",    NA,     NA,     NA,     NA,     0x50,   NA,     NA,     Kind::None},
    {"nop",     NA,     NA,     NA,     NA,     0x12,   NA,     NA,     Kind::None},
    {"rola",    NA,     NA,     NA,     NA,     0x49,   NA,     NA,     Kind::None},
    {"rolb",    NA,     NA,     NA,     NA,     0x59,   NA,     NA,     Kind::None},
    {"rora",    NA,     NA,     NA,     NA,     0x46,   NA,     NA,     Kind::None},
    {"rorb",    NA,     NA,     NA,     NA,     0x56,   NA,     NA,     Kind::None},
    {"rti",     NA,     NA,     NA,     NA,     0x3B,   NA,     NA,     Kind::None},
    {"rts",     NA,     NA,     NA,     NA,     0x39,   NA,     NA,     Kind::None},
    {"sex",     NA,     NA,     NA,     NA,     0x1D,   NA,     NA,     Kind::None},
    {"swi",     NA,     NA,     NA,     NA,     0x3F,   NA,     NA,     Kind::None},
    {"swi2",    NA,     NA,     NA,     NA,     0x103F, NA,     NA,     Kind::None},
    {"swi3",    NA,     NA,     NA,     NA,     0x113F, NA,     NA,     Kind::None},
    {"sync",    NA,     NA,     NA,     NA,     0x13,   NA,     NA,     Kind::None},
    {"tsta",    NA,     NA,     NA,     NA,     0x4D,   NA,     NA,     Kind::None},
    {"tstb",    NA,     NA,     NA,     NA,     0x5D,   NA,     NA,     Kind::None},
    // PSHS A and PULS A under a name of their own: opcode and postbyte are fixed.
    {"psha",    NA,     NA,     NA,     NA,     0x3402, NA,     NA,     Kind::None},
    {"pula",    NA,     NA,     NA,     NA,     0x3502, NA,     NA,     Kind::None},

    {"adca",    0x89,   0x99,   0xA9,   0xB9,   NA,     NA,     NA,     Kind::Imm8},
    {"adcb",    0xC9,   0xD9,   0xE9,   0xF9,   NA,     NA,     NA,     Kind::Imm8},
    {"adda",    0x8B,   0x9B,   0xAB,   0xBB,   NA,     NA,     NA,     Kind::Imm8},
    {"addb",    0xCB,   0xDB,   0xEB,   0xFB,   NA,     NA,     NA,     Kind::Imm8},
    {"anda",    0x84,   0x94,   0xA4,   0xB4,   NA,     NA,     NA,     Kind::Imm8},
    {"andb",    0xC4,   0xD4,   0xE4,   0xF4,   NA,     NA,     NA,     Kind::Imm8},
    {"bita",    0x85,   0x95,   0xA5,   0xB5,   NA,     NA,     NA,     Kind::Imm8},
    {"bitb",    0xC5,   0xD5,   0xE5,   0xF5,   NA,     NA,     NA,     Kind::Imm8},
    {"cmpa",    0x81,   0x91,   0xA1,   0xB1,   NA,     NA,     NA,     Kind::Imm8},
    {"cmpb",    0xC1,   0xD1,   0xE1,   0xF1,   NA,     NA,     NA,     Kind::Imm8},
    {"eora",    0x88,   0x98,   0xA8,   0xB8,   NA,     NA,     NA,     Kind::Imm8},
    {"eorb",    0xC8,   0xD8,   0xE8,   0xF8,   NA,     NA,     NA,     Kind::Imm8},
    {"lda",     0x86,   0x96,   0xA6,   0xB6,   NA,     NA,     NA,     Kind::Imm8},
    {"ldb",     0xC6,   0xD6,   0xE6,   0xF6,   NA,     NA,     NA,     Kind::Imm8},
    {"ora",     0x8A,   0x9A,   0xAA,   0xBA,   NA,     NA,     NA,     Kind::Imm8},
    {"orb",     0xCA,   0xDA,   0xEA,   0xFA,   NA,     NA,     NA,     Kind::Imm8},
    {"sbca",    0x82,   0x92,   0xA2,   0xB2,   NA,     NA,     NA,     Kind::Imm8},
    {"sbcb",    0xC2,   0xD2,   0xE2,   0xF2,   NA,     NA,     NA,     Kind::Imm8},
    {"suba",    0x80,   0x90,   0xA0,   0xB0,   NA,     NA,     NA,     Kind::Imm8},
    {"subb",    0xC0,   0xD0,   0xE0,   0xF0,   NA,     NA,     NA,     Kind::Imm8},

    {"addd",    0xC3,   0xD3,   0xE3,   0xF3,   NA,     NA,     NA,     Kind::Imm16},
    {"cmpd",    0x1083, 0x1093, 0x10A3, 0x10B3, NA,     NA,     NA,     Kind::Imm16},
    {"cmps",    0x118C, 0x119C, 0x11AC, 0x11BC, NA,     NA,     NA,     Kind::Imm16},
    {"cmpu",    0x1183, 0x1193, 0x11A3, 0x11B3, NA,     NA,     NA,     Kind::Imm16},
    {"cmpx",    0x8C,   0x9C,   0xAC,   0xBC,   NA,     NA,     NA,     Kind::Imm16},
    {"cmpy",    0x108C, 0x109C, 0x10AC, 0x10BC, NA,     NA,     NA,     Kind::Imm16},
    {"ldd",     0xCC,   0xDC,   0xEC,   0xFC,   NA,     NA,     NA,     Kind::Imm16},
    {"lds",     0x10CE, 0x10DE, 0x10EE, 0x10FE, NA,     NA,     NA,     Kind::Imm16},
    {"ldu",     0xCE,   0xDE,   0xEE,   0xFE,   NA,     NA,     NA,     Kind::Imm16},
    {"ldx",     0x8E,   0x9E,   0xAE,   0xBE,   NA,     NA,     NA,     Kind::Imm16},
    {"ldy",     0x108E, 0x109E, 0x10AE, 0x10BE, NA,     NA,     NA,     Kind::Imm16},
    {"subd",    0x83,   0x93,   0xA3,   0xB3,   NA,     NA,     NA,     Kind::Imm16},

    {"asl",     NA,     0x08,   0x68,   0x78,   NA,     NA,     NA,     Kind::None},
    {"asr",     NA,     0x07,   0x67,   0x77,   NA,     NA,     NA,     Kind::None},
    {"clr",     NA,     0x0F,   0x6F,   0x7F,   NA,     NA,     NA,     Kind::None},
    {"com",     NA,     0x03,   0x63,   0x73,   NA,     NA,     NA,     Kind::None},
    {"dec",     NA,     0x0A,   0x6A,   0x7A,   NA,     NA,     NA,     Kind::None},
    {"inc",     NA,     0x0C,   0x6C,   0x7C,   NA,     NA,     NA,     Kind::None},
    {"lsl",     NA,     0x08,   0x68,   0x78,   NA,     NA,     NA,     Kind::None},
    {"lsr",     NA,     0x04,   0x64,   0x74,   NA,     NA,     NA,     Kind::None},
    {"neg",     NA,     0x00,   0x60,   0x70,   NA,     NA,     NA,     Kind::None},
    {"rol",     NA,     0x09,   0x69,   0x79,   NA,     NA,     NA,     Kind::None},
    {"ror",     NA,     0x06,   0x66,   0x76,   NA,     NA,     NA,     Kind::None},
    {"tst",     NA,     0x0D,   0x6D,   0x7D,   NA,     NA,     NA,     Kind::None},
    {"jmp",     NA,     0x0E,   0x6E,   0x7E,   NA,     NA,     NA,     Kind::None},

    {"sta",     NA,     0x97,   0xA7,   0xB7,   NA,     NA,     NA,     Kind::None},
    {"stb",     NA,     0xD7,   0xE7,   0xF7,   NA,     NA,     NA,     Kind::None},
    {"std",     NA,     0xDD,   0xED,   0xFD,   NA,     NA,     NA,     Kind::None},
    {"sts",     NA,     0x10DF, 0x10EF, 0x10FF, NA,     NA,     NA,     Kind::None},
    {"stu",     NA,     0xDF,   0xEF,   0xFF,   NA,     NA,     NA,     Kind::None},
    {"stx",     NA,     0x9F,   0xAF,   0xBF,   NA,     NA,     NA,     Kind::None},
    {"sty",     NA,     0x109F, 0x10AF, 0x10BF, NA,     NA,     NA,     Kind::None},
    {"jsr",     NA,     0x9D,   0xAD,   0xBD,   NA,     NA,     NA,     Kind::None},

    {"leas",    NA,     NA,     0x32,   NA,     NA,     NA,     NA,     Kind::None},
    {"leau",    NA,     NA,     0x33,   NA,     NA,     NA,     NA,     Kind::None},
    {"leax",    NA,     NA,     0x30,   NA,     NA,     NA,     NA,     Kind::None},
    {"leay",    NA,     NA,     0x31,   NA,     NA,     NA,     NA,     Kind::None},

    {"bcc",     NA,     NA,     NA,     NA,     NA,     0x24,   NA,     Kind::Short},
    {"bcs",     NA,     NA,     NA,     NA,     NA,     0x25,   NA,     Kind::Short},
    {"beq",     NA,     NA,     NA,     NA,     NA,     0x27,   NA,     Kind::Short},
    {"bge",     NA,     NA,     NA,     NA,     NA,     0x2C,   NA,     Kind::Short},
    {"bgt",     NA,     NA,     NA,     NA,     NA,     0x2E,   NA,     Kind::Short},
    {"bhi",     NA,     NA,     NA,     NA,     NA,     0x22,   NA,     Kind::Short},
    {"bhs",     NA,     NA,     NA,     NA,     NA,     0x24,   NA,     Kind::Short},
    {"ble",     NA,     NA,     NA,     NA,     NA,     0x2F,   NA,     Kind::Short},
    {"blo",     NA,     NA,     NA,     NA,     NA,     0x25,   NA,     Kind::Short},
    {"bls",     NA,     NA,     NA,     NA,     NA,     0x23,   NA,     Kind::Short},
    {"blt",     NA,     NA,     NA,     NA,     NA,     0x2D,   NA,     Kind::Short},
    {"bmi",     NA,     NA,     NA,     NA,     NA,     0x2B,   NA,     Kind::Short},
    {"bne",     NA,     NA,     NA,     NA,     NA,     0x26,   NA,     Kind::Short},
    {"bpl",     NA,     NA,     NA,     NA,     NA,     0x2A,   NA,     Kind::Short},
    {"bra",     NA,     NA,     NA,     NA,     NA,     0x20,   NA,     Kind::Short},
    {"brn",     NA,     NA,     NA,     NA,     NA,     0x21,   NA,     Kind::Short},
    {"bsr",     NA,     NA,     NA,     NA,     NA,     0x8D,   NA,     Kind::Short},
    {"bvc",     NA,     NA,     NA,     NA,     NA,     0x28,   NA,     Kind::Short},
    {"bvs",     NA,     NA,     NA,     NA,     NA,     0x29,   NA,     Kind::Short},

    {"lbra",    NA,     NA,     NA,     NA,     NA,     0x16,   NA,     Kind::Long},
    {"lbsr",    NA,     NA,     NA,     NA,     NA,     0x17,   NA,     Kind::Long},
    {"lbcc",    NA,     NA,     NA,     NA,     NA,     0x1024, NA,     Kind::Long},
    {"lbcs",    NA,     NA,     NA,     NA,     NA,     0x1025, NA,     Kind::Long},
    {"lbeq",    NA,     NA,     NA,     NA,     NA,     0x1027, NA,     Kind::Long},
    {"lbge",    NA,     NA,     NA,     NA,     NA,     0x102C, NA,     Kind::Long},
    {"lbgt",    NA,     NA,     NA,     NA,     NA,     0x102E, NA,     Kind::Long},
    {"lbhi",    NA,     NA,     NA,     NA,     NA,     0x1022, NA,     Kind::Long},
    {"lbhs",    NA,     NA,     NA,     NA,     NA,     0x1024, NA,     Kind::Long},
    {"lble",    NA,     NA,     NA,     NA,     NA,     0x102F, NA,     Kind::Long},
    {"lblo",    NA,     NA,     NA,     NA,     NA,     0x1025, NA,     Kind::Long},
    {"lbls",    NA,     NA,     NA,     NA,     NA,     0x1023, NA,     Kind::Long},
    {"lblt",    NA,     NA,     NA,     NA,     NA,     0x102D, NA,     Kind::Long},
    {"lbmi",    NA,     NA,     NA,     NA,     NA,     0x102B, NA,     Kind::Long},
    {"lbne",    NA,     NA,     NA,     NA,     NA,     0x1026, NA,     Kind::Long},
    {"lbpl",    NA,     NA,     NA,     NA,     NA,     0x102A, NA,     Kind::Long},
    {"lbrn",    NA,     NA,     NA,     NA,     NA,     0x1021, NA,     Kind::Long},
    {"lbvc",    NA,     NA,     NA,     NA,     NA,     0x1028, NA,     Kind::Long},
    {"lbvs",    NA,     NA,     NA,     NA,     NA,     0x1029, NA,     Kind::Long},

    {"pshs",    NA,     NA,     NA,     NA,     NA,     NA,     0x34,   Kind::Stack},
    {"pshu",    NA,     NA,     NA,     NA,     NA,     NA,     0x36,   Kind::Stack},
    {"puls",    NA,     NA,     NA,     NA,     NA,     NA,     0x35,   Kind::Stack},
    {"pulu",    NA,     NA,     NA,     NA,     NA,     NA,     0x37,   Kind::Stack},
    {"tfr",     NA,     NA,     NA,     NA,     NA,     NA,     0x1F,   Kind::Pair},
    {"exg",     NA,     NA,     NA,     NA,     NA,     NA,     0x1E,   Kind::Pair},
    {"andcc",   NA,     NA,     NA,     NA,     NA,     NA,     0x1C,   Kind::Cc},
    {"cwai",    NA,     NA,     NA,     NA,     NA,     NA,     0x3C,   Kind::Cc},
    {"orcc",    NA,     NA,     NA,     NA,     NA,     NA,     0x1A,   Kind::Cc},
};
// clang-format on

enum class Mode { Imm, Dir, Idx, Ext, Inh, Rel, Reg };
// The main test visits only the modes listed here. A mode added to the enum but not to this array
// would go untested without any failure.
constexpr std::array kModes = {Mode::Imm, Mode::Dir, Mode::Idx, Mode::Ext,
                               Mode::Inh, Mode::Rel, Mode::Reg};

// Serves only the trace text, so that a failure names the column of the row that went wrong.
const char* modeName(Mode m) {
    switch (m) {
    case Mode::Imm: return "immediate";
    case Mode::Dir: return "direct";
    case Mode::Idx: return "indexed";
    case Mode::Ext: return "extended";
    case Mode::Inh: return "inherent";
    case Mode::Rel: return "relative";
    case Mode::Reg: return "register";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return "?";
}

// Returns the table entry as it stands, NA included. Callers must test for NA before passing the
// result to opcodeBytes, which would turn -1 into a plausible FF byte.
int opcodeOf(const OpRow& row, Mode m) {
    switch (m) {
    case Mode::Imm: return row.imm;
    case Mode::Dir: return row.dir;
    case Mode::Idx: return row.idx;
    case Mode::Ext: return row.ext;
    case Mode::Inh: return row.inh;
    case Mode::Rel: return row.rel;
    case Mode::Reg: return row.reg;
    }
    // Reached only by a value outside the enumerators, which then counts as a mode the row lacks.
    return NA;
}

// High byte first, as the 6809 reads it: 0x103F gives 10 3F, while 0x3F gives the single byte 3F.
// The fixed postbyte of psha travels the same way, 0x3402 giving 34 02.
std::vector<uint8_t> opcodeBytes(int op) {
    if (op > 0xFF) return {static_cast<uint8_t>(op >> 8), static_cast<uint8_t>(op)};
    return {static_cast<uint8_t>(op)};
}

// The instruction is assembled at $1000 with the direct page 0.
constexpr int kOrigin = 0x1000;
// The branch operand is spelled "$1010" in operandFor, and the origin is spelled "$1000" in
// sourceFor. Changing either constant means changing its literal text too, or the expected offsets
// no longer fit the source. The target lies close enough for a short branch.
constexpr int kTarget = 0x1010;  // branch target

// Pairs what is written in the source with what the encoding must show for it, so that a test can
// build both sides from one value.
struct Operand {
    // Goes into the source after the mnemonic and one blank; empty for inherent instructions.
    std::string text;
    // Holds only what follows the opcode, including an indexed, stack or register-pair postbyte. A
    // prefix byte belongs to opcodeBytes instead.
    std::vector<uint8_t> bytes;
};

// The fixed operand of each mode and the bytes it must add after the opcode.
Operand operandFor(const OpRow& row, Mode m) {
    // The row matters only where one mode has several operand shapes; the other modes give the
    // same operand for every mnemonic.
    switch (m) {
    case Mode::Imm:
        // The operand width follows the register, not the value: a 16-bit instruction must place
        // two bytes, high byte first. LDX thus expects 8E 12 34.
        if (row.kind == Kind::Imm16)
            return {
                "#$1234", {0x12, 0x34}
            };
        // Every other kind falls through to one byte, so a 16-bit row wrongly marked Imm8 would be
        // tested with too short an operand.
        return {"#$12", {0x12}};
    // With the direct page set to 0, $20 lies on that page and needs only its low byte. The
    // extended case uses $1234, whose high byte 12 is not the direct page, so the short form
    // cannot apply.
    case Mode::Dir: return {"$20", {0x20}};
    // The postbyte 05 is the 5-bit offset form: bit 7 clear, register bits 00 for X, and the
    // offset 5 in the low five bits. No offset byte follows it.
    case Mode::Idx: return {"5,X", {0x05}};
    case Mode::Ext:
        return {
            "$1234", {0x12, 0x34}
        };
    // Nothing may follow the opcode. For psha and pula the postbyte is already part of the table
    // value.
    case Mode::Inh: return {"", {}};
    case Mode::Rel: {
        // The offset counts from the end of the instruction.
        int len = static_cast<int>(opcodeBytes(row.rel).size());
        // A short branch has one offset byte, so it ends at origin + len + 1. For BRA that is
        // $1002, and $1010 - $1002 gives the offset 0E.
        if (row.kind == Kind::Short) {
            int off = kTarget - (kOrigin + len + 1);
            return {"$1010", {static_cast<uint8_t>(off)}};
        }
        // Two offset bytes follow the opcode, and a page prefix moves the end by one more. LBRA
        // ends at $1003 and expects 00 0D; LBEQ, with its prefix 10, ends at $1004 and expects 00
        // 0C.
        int off = kTarget - (kOrigin + len + 2);
        return {
            "$1010", {static_cast<uint8_t>(off >> 8), static_cast<uint8_t>(off)}
        };
    }
    // The stack postbyte has one bit for each register: A is 02, B is 04 and X is 10, together 16.
    // A pair holds the source code in the high nibble and the destination in the low one, so X (1)
    // and Y (2) give 12. What remains is the condition-code form, a plain immediate byte.
    case Mode::Reg:
        if (row.kind == Kind::Stack) return {"A,B,X", {0x16}};
        if (row.kind == Kind::Pair) return {"X,Y", {0x12}};
        return {"#$AF", {0xAF}};
    }
    // Reached only by a value outside the enumerators; the operand is then empty, with no bytes.
    return {};
}

std::string sourceFor(const std::string& mnemonic, const std::string& operand) {
    return " SETDP 0\n ORG $1000\n " + mnemonic + " " + operand + "\n";
}

// Works on its own copy, so the row's name is untouched. The cast to unsigned char is needed
// because toupper is undefined for negative values other than EOF, and plain char may be signed.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Raises every second letter, beginning with the first: "lbsr" becomes "LbSr" and "swi2" becomes
// "SwI2". This catches a lookup that folds only whole words or only the first letter.
std::string mixed(std::string s) {
    for (std::size_t i = 0; i < s.size(); i += 2)
        s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    return s;
}

// Only names must be unique. Opcodes may repeat, as asla and lsla share 48, and bhs and bcc share
// 24.
TEST(OpcodeMap, EveryInstructionIsListedOnce) {
    std::set<std::string> names;
    // insert reports false in second when the name is already present, so the failure message
    // names the repeated row.
    for (const OpRow& row : kOpcodeMap) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // 141 machine instructions; with the 14 pseudo-operations, 155 mnemonics.
    EXPECT_EQ(names.size(), 141u);
}

// Runs rows, modes and spellings as nested loops. The expectation is built once per mode and must
// hold for all three spellings, since case may not change the code.
TEST(OpcodeMap, EveryMnemonicInEveryModeInAnyCase) {
    for (const OpRow& row : kOpcodeMap) {
        for (Mode m : kModes) {
            int op = opcodeOf(row, m);
            // Must come before operandFor and opcodeBytes, which take the opcode to be real.
            if (op == NA) continue;
            Operand operand = operandFor(row, m);
            std::vector<uint8_t> expected = opcodeBytes(op);
            // Completes the instruction in memory order, opcode first. For LDY immediate, 10 8E
            // followed by 12 34 gives 10 8E 12 34.
            expected.insert(expected.end(), operand.bytes.begin(), operand.bytes.end());
            for (const std::string& spelling :
                 {std::string(row.name), upper(row.name), mixed(row.name)}) {
                // Stays in force until the end of this pass, so both expectations below report the
                // spelling, operand and mode that failed.
                SCOPED_TRACE(spelling + " " + operand.text + " (" + modeName(m) + ")");
                Result r = assembleText(sourceFor(spelling, operand.text));
                // Comparing the hex text rather than the vectors makes a mismatch readable as
                // bytes.
                EXPECT_EQ(hexBytes(r.lastCode), hexBytes(expected));
                // front() is evaluated only when the expectation fails, that is, when there is at
                // least one report; on success the streamed part is never run. The same holds for
                // the similar checks below.
                EXPECT_TRUE(r.errors().empty()) << r.errors().front();
            }
        }
    }
}

// Every indirect form takes the indexed opcode, extended indirect included.
TEST(OpcodeMap, IndirectOperandsUseTheIndexedOpcode) {
    for (const OpRow& row : kOpcodeMap) {
        // Rows without an indexed column have no indirect form to try.
        if (row.idx == NA) continue;
        SCOPED_TRACE(std::string(row.name) + " [$1234]");
        Result r = assembleText(sourceFor(row.name, "[$1234]"));
        std::vector<uint8_t> expected = opcodeBytes(row.idx);
        // 9F is the postbyte for extended indirect, and the 16-bit address follows it, high byte
        // first. LDA [$1234] therefore expects A6 9F 12 34.
        expected.insert(expected.end(), {0x9F, 0x12, 0x34});
        EXPECT_EQ(hexBytes(r.lastCode), hexBytes(expected));
        EXPECT_TRUE(r.errors().empty()) << r.errors().front();
    }
}

// The modify and store instructions and LEA have no immediate form.  A "#" is then no
// term of an expression: it is reported, the address counts as 0 (so direct page), and
// the rest of the operand fails the end check; LEA also rejects the non-indexed address.
TEST(OpcodeMap, InstructionsWithoutImmediateRejectHash) {
    for (const OpRow& row : kOpcodeMap) {
        // Having an indexed form but no immediate one selects the memory instructions and LEA. It
        // leaves out ANDCC, ORCC and CWAI, whose immediate operand is listed in the register
        // column and is valid.
        if (row.imm != NA || row.idx == NA) continue;
        SCOPED_TRACE(std::string(row.name) + " #$12");
        Result r = assembleText(sourceFor(row.name, "#$12"));
        // Among the rows left by the filter, only the four LEA instructions lack a direct form.
        bool lea = row.dir == NA;
        std::vector<uint8_t> expected = opcodeBytes(lea ? row.idx : row.dir);
        // One zero byte follows in both cases: STY expects 10 9F 00 and LEAX expects 30 00. The 12
        // from the operand must not appear.
        expected.push_back(0x00);
        EXPECT_EQ(hexBytes(r.lastCode), hexBytes(expected));
        // The parentheses select the constructor that takes a count and a value: two equal reports
        // for memory instructions, three for LEA because of its extra rejection.
        std::vector<std::string> syntax(lea ? 3 : 2, "Syntax");
        // Compares the whole list, so a missing, additional or misplaced report fails as well.
        EXPECT_EQ(r.errors(), reportsOn(3, syntax));
    }
}

// The pseudo-operations are the other 14 mnemonics; each is found in any case.
TEST(OpcodeMap, PseudoOperationsAreFoundInAnyCase) {
    struct Pseudo {
        // Filled for equ and set, which are tested with a name to define. When empty, the line
        // starts with the blank added below, and the mnemonic stays out of the label field.
        const char* label;
        const char* name;
        const char* operand;
        // Written in the format hexBytes produces, two digits per byte separated by blanks; empty
        // where the line makes no code.
        const char* bytes;
    };
    const Pseudo pseudos[] = {
        {"",  "org",   "$2000", ""     },
        {"",  "fcc",   "/AB/",  "41 42"},
        {"",  "fdb",   "$1234", "12 34"},
        {"",  "fcb",   "$12",   "12"   },
        {"L", "equ",   "5",     ""     },
        {"",  "rmb",   "2",     ""     },
        {"S", "set",   "3",     ""     },
        {"",  "setdp", "0",     ""     },
        {"",  "pag",   "",      ""     },
        {"",  "end",   "",      ""     },
        {"",  "ttl",   "TITLE", ""     },
        {"",  "nam",   "NAME",  ""     },
        {"",  "spc",   "",      ""     },
        {"",  "opt",   "",      ""     },
    };
    for (const Pseudo& p : pseudos) {
        for (const std::string& spelling : {std::string(p.name), upper(p.name), mixed(p.name)}) {
            SCOPED_TRACE(spelling);
            // Each line is assembled alone, without sourceFor, because no expected byte here
            // depends on the origin or the direct page. The equ row becomes "L equ 5".
            Result r = assembleText(std::string(p.label) + " " + spelling + " " + p.operand + "\n");
            EXPECT_EQ(hexBytes(r.lastCode), p.bytes);
            EXPECT_TRUE(r.errors().empty()) << r.errors().front();
        }
    }
}

// Names that look like 6800 or 6801 mnemonics, prefixes and over-long fields are not
// instructions: the line is reported, makes no bytes and does not move the location counter.
TEST(OpcodeMap, NamesOutsideTheTableAreUnknown) {
    // ldaa and pshb have the shape of 6800 names, ld is a mere prefix of ldd, and ldaaaa and
    // andccx run past a real mnemonic. A lookup that compared only the leading characters would
    // accept some of them.
    const char* names[] = {"ldaa", "pshb", "pulb",   "pulx",   "pshx",
                           "LDAA", "ld",   "ldaaaa", "andccx", "swi4"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Result r = assembleText(std::string(" ORG $1000\n ") + name + " #1\n");
        EXPECT_TRUE(r.lastCode.empty()) << hexBytes(r.lastCode);
        // Still the address set by ORG: a rejected line must take up no space, or later labels
        // would shift.
        EXPECT_EQ(r.lastLoc, 0x1000);
        EXPECT_EQ(r.errors(), reportsOn(2, {"Unknown opcode"}));
    }
}

// A label alone has no mnemonic field: nothing is looked up and nothing reported.
TEST(OpcodeMap, LabelWithoutMnemonicIsNoUnknownOpcode) {
    // HERE begins in the first column and is therefore a label; with a blank before it, the word
    // would stand in the mnemonic field.
    Result r = assembleText(" ORG $1000\nHERE\n");
    EXPECT_TRUE(r.lastCode.empty());
    EXPECT_EQ(r.lastLoc, 0x1000);
    EXPECT_TRUE(r.errors().empty()) << r.errors().front();
}

// psha and pula take no operand: what follows them is a comment.
TEST(OpcodeMap, PshaAndPulaIgnoreTheRestOfTheLine) {
    // Read as a stack list, B,X,Y would give the postbyte 34 (04 + 10 + 20). Expecting 02, the bit
    // for A, shows that the list has no influence.
    Result r = assembleText(" PSHA B,X,Y\n");
    EXPECT_EQ(hexBytes(r.lastCode), "34 02");
    EXPECT_TRUE(r.errors().empty());
    // The lower-case pula with "#1" checks the other instruction, with text that would be a syntax
    // fault in a register list.
    r = assembleText(" pula #1\n");
    EXPECT_EQ(hexBytes(r.lastCode), "35 02");
    EXPECT_TRUE(r.errors().empty());
}

}  // namespace
}  // namespace orvex::test
