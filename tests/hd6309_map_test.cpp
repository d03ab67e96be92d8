// The Hitachi 6309's additions, every mnemonic in every mode it has, checked
// against the HD6309 opcode map (page 1, page 2 behind $10, page 3 behind
// $11).  The opcodes below are written from the processor's map, every mode
// its own column, independently of the assembler's table.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

constexpr int NA = -1;  // the mnemonic has no such mode

// How the operands of a row are formed.
enum class Kind {
    None,    // inherent
    Imm8,    // one immediate byte (and the memory modes)
    Imm16,   // two immediate bytes
    Imm32,   // LDQ: four immediate bytes under its own opcode
    Store,   // memory modes only
    Pair,    // register,register
    MemImm,  // #byte,memory
    Bit,     // register,bit,bit,direct address
    Md,      // LDMD/BITMD: #byte only
    Tfm,     // block moves: the four opcodes in the imm..ext columns
};

// Opcodes above FF carry their page prefix (10 or 11) in the high byte.
struct OpRow {
    const char* name;
    int imm, dir, idx, ext, inh;
    Kind kind;
};

// clang-format off
const OpRow k6309Map[] = {
    // name      imm     dir     idx     ext     inh     kind
    // page 1
    {"oim",      NA,     0x01,   0x61,   0x71,   NA,     Kind::MemImm},
    {"aim",      NA,     0x02,   0x62,   0x72,   NA,     Kind::MemImm},
    {"eim",      NA,     0x05,   0x65,   0x75,   NA,     Kind::MemImm},
    {"tim",      NA,     0x0B,   0x6B,   0x7B,   NA,     Kind::MemImm},
    {"sexw",     NA,     NA,     NA,     NA,     0x14,   Kind::None},
    {"ldq",      0xCD,   0x10DC, 0x10EC, 0x10FC, NA,     Kind::Imm32},
    // page 2
    {"addr",     NA,     NA,     NA,     NA,     0x1030, Kind::Pair},
    {"adcr",     NA,     NA,     NA,     NA,     0x1031, Kind::Pair},
    {"subr",     NA,     NA,     NA,     NA,     0x1032, Kind::Pair},
    {"sbcr",     NA,     NA,     NA,     NA,     0x1033, Kind::Pair},
    {"andr",     NA,     NA,     NA,     NA,     0x1034, Kind::Pair},
    {"orr",      NA,     NA,     NA,     NA,     0x1035, Kind::Pair},
    {"eorr",     NA,     NA,     NA,     NA,     0x1036, Kind::Pair},
    {"cmpr",     NA,     NA,     NA,     NA,     0x1037, Kind::Pair},
    {"pshsw",    NA,     NA,     NA,     NA,     0x1038, Kind::None},
    {"pulsw",    NA,     NA,     NA,     NA,     0x1039, Kind::None},
    {"pshuw",    NA,     NA,     NA,     NA,     0x103A, Kind::None},
    {"puluw",    NA,     NA,     NA,     NA,     0x103B, Kind::None},
    {"negd",     NA,     NA,     NA,     NA,     0x1040, Kind::None},
    {"comd",     NA,     NA,     NA,     NA,     0x1043, Kind::None},
    {"lsrd",     NA,     NA,     NA,     NA,     0x1044, Kind::None},
    {"rord",     NA,     NA,     NA,     NA,     0x1046, Kind::None},
    {"asrd",     NA,     NA,     NA,     NA,     0x1047, Kind::None},
    {"asld",     NA,     NA,     NA,     NA,     0x1048, Kind::None},
    {"lsld",     NA,     NA,     NA,     NA,     0x1048, Kind::None},
    {"rold",     NA,     NA,     NA,     NA,     0x1049, Kind::None},
    {"decd",     NA,     NA,     NA,     NA,     0x104A, Kind::None},
    {"incd",     NA,     NA,     NA,     NA,     0x104C, Kind::None},
    {"tstd",     NA,     NA,     NA,     NA,     0x104D, Kind::None},
    {"clrd",     NA,     NA,     NA,     NA,     0x104F, Kind::None},
    {"comw",     NA,     NA,     NA,     NA,     0x1053, Kind::None},
    {"lsrw",     NA,     NA,     NA,     NA,     0x1054, Kind::None},
    {"rorw",     NA,     NA,     NA,     NA,     0x1056, Kind::None},
    {"rolw",     NA,     NA,     NA,     NA,     0x1059, Kind::None},
    {"decw",     NA,     NA,     NA,     NA,     0x105A, Kind::None},
    {"incw",     NA,     NA,     NA,     NA,     0x105C, Kind::None},
    {"tstw",     NA,     NA,     NA,     NA,     0x105D, Kind::None},
    {"clrw",     NA,     NA,     NA,     NA,     0x105F, Kind::None},
    {"subw",     0x1080, 0x1090, 0x10A0, 0x10B0, NA,     Kind::Imm16},
    {"cmpw",     0x1081, 0x1091, 0x10A1, 0x10B1, NA,     Kind::Imm16},
    {"sbcd",     0x1082, 0x1092, 0x10A2, 0x10B2, NA,     Kind::Imm16},
    {"andd",     0x1084, 0x1094, 0x10A4, 0x10B4, NA,     Kind::Imm16},
    {"bitd",     0x1085, 0x1095, 0x10A5, 0x10B5, NA,     Kind::Imm16},
    {"ldw",      0x1086, 0x1096, 0x10A6, 0x10B6, NA,     Kind::Imm16},
    {"stw",      NA,     0x1097, 0x10A7, 0x10B7, NA,     Kind::Store},
    {"eord",     0x1088, 0x1098, 0x10A8, 0x10B8, NA,     Kind::Imm16},
    {"adcd",     0x1089, 0x1099, 0x10A9, 0x10B9, NA,     Kind::Imm16},
    {"ord",      0x108A, 0x109A, 0x10AA, 0x10BA, NA,     Kind::Imm16},
    {"addw",     0x108B, 0x109B, 0x10AB, 0x10BB, NA,     Kind::Imm16},
    {"stq",      NA,     0x10DD, 0x10ED, 0x10FD, NA,     Kind::Store},
    // page 3
    {"band",     NA,     0x1130, NA,     NA,     NA,     Kind::Bit},
    {"biand",    NA,     0x1131, NA,     NA,     NA,     Kind::Bit},
    {"bor",      NA,     0x1132, NA,     NA,     NA,     Kind::Bit},
    {"bior",     NA,     0x1133, NA,     NA,     NA,     Kind::Bit},
    {"beor",     NA,     0x1134, NA,     NA,     NA,     Kind::Bit},
    {"bieor",    NA,     0x1135, NA,     NA,     NA,     Kind::Bit},
    {"ldbt",     NA,     0x1136, NA,     NA,     NA,     Kind::Bit},
    {"stbt",     NA,     0x1137, NA,     NA,     NA,     Kind::Bit},
    {"tfm",      0x1138, 0x1139, 0x113A, 0x113B, NA,     Kind::Tfm},
    {"bitmd",    0x113C, NA,     NA,     NA,     NA,     Kind::Md},
    {"ldmd",     0x113D, NA,     NA,     NA,     NA,     Kind::Md},
    {"come",     NA,     NA,     NA,     NA,     0x1143, Kind::None},
    {"dece",     NA,     NA,     NA,     NA,     0x114A, Kind::None},
    {"ince",     NA,     NA,     NA,     NA,     0x114C, Kind::None},
    {"tste",     NA,     NA,     NA,     NA,     0x114D, Kind::None},
    {"clre",     NA,     NA,     NA,     NA,     0x114F, Kind::None},
    {"comf",     NA,     NA,     NA,     NA,     0x1153, Kind::None},
    {"decf",     NA,     NA,     NA,     NA,     0x115A, Kind::None},
    {"incf",     NA,     NA,     NA,     NA,     0x115C, Kind::None},
    {"tstf",     NA,     NA,     NA,     NA,     0x115D, Kind::None},
    {"clrf",     NA,     NA,     NA,     NA,     0x115F, Kind::None},
    {"sube",     0x1180, 0x1190, 0x11A0, 0x11B0, NA,     Kind::Imm8},
    {"cmpe",     0x1181, 0x1191, 0x11A1, 0x11B1, NA,     Kind::Imm8},
    {"lde",      0x1186, 0x1196, 0x11A6, 0x11B6, NA,     Kind::Imm8},
    {"ste",      NA,     0x1197, 0x11A7, 0x11B7, NA,     Kind::Store},
    {"adde",     0x118B, 0x119B, 0x11AB, 0x11BB, NA,     Kind::Imm8},
    {"divd",     0x118D, 0x119D, 0x11AD, 0x11BD, NA,     Kind::Imm8},
    {"divq",     0x118E, 0x119E, 0x11AE, 0x11BE, NA,     Kind::Imm16},
    {"muld",     0x118F, 0x119F, 0x11AF, 0x11BF, NA,     Kind::Imm16},
    {"subf",     0x11C0, 0x11D0, 0x11E0, 0x11F0, NA,     Kind::Imm8},
    {"cmpf",     0x11C1, 0x11D1, 0x11E1, 0x11F1, NA,     Kind::Imm8},
    {"ldf",      0x11C6, 0x11D6, 0x11E6, 0x11F6, NA,     Kind::Imm8},
    {"stf",      NA,     0x11D7, 0x11E7, 0x11F7, NA,     Kind::Store},
    {"addf",     0x11CB, 0x11DB, 0x11EB, 0x11FB, NA,     Kind::Imm8},
};
// clang-format on

std::vector<uint8_t> opcodeBytes(int op) {
    if (op > 0xFF) return {static_cast<uint8_t>(op >> 8), static_cast<uint8_t>(op)};
    return {static_cast<uint8_t>(op)};
}

struct Operand {
    std::string text;
    std::vector<uint8_t> bytes;  // what follows the opcode
};

enum Column { kImm, kDir, kIdx, kExt, kInh };

// The operand of each column for a row's kind.  The direct page is 0; a
// Tfm row's four columns are its four forms.
Operand operandFor(Kind kind, Column c) {
    switch (kind) {
    case Kind::MemImm:
        if (c == kDir)
            return {
                "#$5A,$20", {0x5A, 0x20}
            };
        if (c == kIdx)
            return {
                "#$5A,5,X", {0x5A, 0x05}
            };
        return {
            "#$5A,$1234", {0x5A, 0x12, 0x34}
        };
    case Kind::Bit:  // A (01), bit 3 (011), bit 5 (101): 01 011 101
        return {
            "A,3,5,$20", {0x5D, 0x20}
        };
    case Kind::Pair: return {"X,Y", {0x12}};
    case Kind::Md: return {"#$81", {0x81}};
    case Kind::Tfm: {
        const char* forms[] = {"X+,Y+", "X-,Y-", "X+,Y", "X,Y+"};
        return {forms[c], {0x12}};
    }
    case Kind::None: return {"", {}};
    default: break;
    }
    switch (c) {
    case kImm:
        if (kind == Kind::Imm32)
            return {
                "#$12345678", {0x12, 0x34, 0x56, 0x78}
            };
        if (kind == Kind::Imm16)
            return {
                "#$1234", {0x12, 0x34}
            };
        return {"#$12", {0x12}};
    case kDir: return {"$20", {0x20}};
    case kIdx: return {"5,X", {0x05}};
    case kExt:
        return {
            "$1234", {0x12, 0x34}
        };
    default: return {"", {}};
    }
}

Switches with6309(Dialect d = Dialect::standard()) {
    Switches sw;
    sw.dialect = d;
    sw.dialect.cpu6309 = true;
    return sw;
}

std::string sourceFor(const std::string& mnemonic, const std::string& operand) {
    return " SETDP 0\n ORG $1000\n " + mnemonic + " " + operand + "\n";
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

TEST(HD6309Map, EveryInstructionIsListedOnce) {
    std::set<std::string> names;
    for (const OpRow& row : k6309Map) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // The 6309 adds 84 mnemonics (ASLD and LSLD are one instruction).
    EXPECT_EQ(names.size(), 84u);
}

TEST(HD6309Map, EveryMnemonicInEveryModeInAnyCase) {
    for (const OpRow& row : k6309Map) {
        const int columns[] = {row.imm, row.dir, row.idx, row.ext, row.inh};
        for (int c = kImm; c <= kInh; ++c) {
            if (columns[c] == NA) continue;
            Operand operand = operandFor(row.kind, Column(c));
            std::vector<uint8_t> expected = opcodeBytes(columns[c]);
            expected.insert(expected.end(), operand.bytes.begin(), operand.bytes.end());
            // Lower case in the default dialect, upper case in the extended syntax.
            for (bool extended : {false, true}) {
                std::string spelling = extended ? upper(row.name) : row.name;
                SCOPED_TRACE(spelling + " " + operand.text);
                Dialect d = extended ? Dialect::extendedSyntax() : Dialect::standard();
                Result r = assembleText(sourceFor(spelling, operand.text), with6309(d));
                EXPECT_EQ(hexBytes(r.lastCode), hexBytes(expected));
                EXPECT_EQ(r.errcnt, 0) << (r.errors().empty() ? "" : r.errors()[0]);
            }
        }
    }
}

// Without the switch every one of them is an unknown opcode, as before, in
// either syntax (no 6309 mnemonic is one of the extended syntax's).
TEST(HD6309Map, WithoutTheSwitchEveryMnemonicIsUnknown) {
    for (const OpRow& row : k6309Map) {
        for (const Dialect& d : {Dialect::standard(), Dialect::extendedSyntax()}) {
            SCOPED_TRACE(std::string(row.name) + (d.extended() ? " (extended)" : ""));
            Result r = assembleText(std::string(" ") + row.name + "\n", Switches{.dialect = d});
            EXPECT_EQ(r.errors(), reportsOn(1, {"Unknown opcode"}));
            EXPECT_TRUE(r.lastCode.empty());
        }
    }
}

// Every instruction with an indexed form takes the indexed opcode for the
// extended indirect form and for the 6309's own indexed modes.
TEST(HD6309Map, IndirectAndWModesUseTheIndexedOpcode) {
    struct Form {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Form forms[] = {
        {"[$1234]", {0x9F, 0x12, 0x34}},
        {",W",      {0x8F}            },
        {"[,W++]",  {0xD0}            },
        {"E,X",     {0x87}            },
        {"[F,U]",   {0xDA}            },
    };
    for (const OpRow& row : k6309Map) {
        if (row.idx == NA || row.kind == Kind::Tfm) continue;
        for (const Form& form : forms) {
            std::vector<uint8_t> expected = opcodeBytes(row.idx);
            std::string text = form.text;
            if (row.kind == Kind::MemImm) {
                text = "#$5A," + text;
                expected.push_back(0x5A);
            }
            expected.insert(expected.end(), form.bytes.begin(), form.bytes.end());
            SCOPED_TRACE(std::string(row.name) + " " + text);
            Result r = assembleText(sourceFor(row.name, text), with6309());
            EXPECT_EQ(hexBytes(r.lastCode), hexBytes(expected));
            EXPECT_EQ(r.errcnt, 0);
        }
    }
}

// The stores have no immediate form: as with the 6809's, "#" is no term, the
// address counts as 0 (direct page) and the rest fails the end check.
TEST(HD6309Map, StoresRejectHash) {
    for (const OpRow& row : k6309Map) {
        if (row.kind != Kind::Store) continue;
        SCOPED_TRACE(std::string(row.name) + " #$12");
        Result r = assembleText(sourceFor(row.name, "#$12"), with6309());
        std::vector<uint8_t> expected = opcodeBytes(row.dir);
        expected.push_back(0x00);
        EXPECT_EQ(hexBytes(r.lastCode), hexBytes(expected));
        EXPECT_EQ(r.errors(), reportsOn(3, {"Syntax", "Syntax"}));
    }
}

}  // namespace
}  // namespace orvex::test
