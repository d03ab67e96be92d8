// Memory operands: direct, extended, every indexed form and their indirect forms, and how
// the size of each is chosen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

// The instruction under test stands on line 10 at $1000.  Symbols before it are backward
// references; FWD, ZP and SMALL are defined after it, so every use is a forward reference.
// EQF rests on a forward reference itself and stays one on every line.
std::string sourceAtLine10(const std::string& instruction, const std::string& dp) {
    std::vector<std::string> lines(22, "*");
    lines[0] = " ORG $1000";
    lines[1] = " SETDP " + dp;
    lines[2] = "EQF EQU SMALL";
    lines[3] = "XVAL EQU $1234";
    lines[4] = "LABEL EQU $1010";
    lines[5] = "PCR EQU $0034";
    lines[9] = " " + instruction;
    lines[19] = "FWD EQU $1010";
    lines[20] = "ZP EQU $0020";
    lines[21] = "SMALL EQU 3";
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

struct Case {
    const char* line;
    const char* bytes;
    std::vector<std::string> reports;  // messages reported on line 10, in order
};

// Line 10 is the only line with code, so the object file holds exactly its bytes.
void checkCases(const std::vector<Case>& cases, const std::string& dp = "0") {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (dp == "0" ? "" : "  (SETDP " + dp + ")"));
        Result r = assembleText(sourceAtLine10(c.line, dp));
        std::vector<uint8_t> bytes = objectBytes(r);
        EXPECT_EQ(hexBytes(bytes), c.bytes);
        if (!bytes.empty()) {
            EXPECT_EQ(firstObjectAddress(r), 0x1000);
        }
        EXPECT_EQ(r.errors(), reportsOn(10, c.reports));
    }
}

const std::vector<std::string> kNone;
const std::vector<std::string> kSyntax{"Syntax"};
const std::vector<std::string> kSyntax2{"Syntax", "Syntax"};
const std::vector<std::string> kRange{"Value out of range"};

TEST(Addressing, WorkedEncodings) {
    checkCases({
        {"LDA 5,X",         "A6 05",       kNone   },
        {"LDA [,Y]",        "A6 B4",       kNone   },
        {"LDA -200,U",      "A6 C9 FF 38", kNone   },
        {"LDA LABEL,PCR",   "A6 8C 0D",    kNone   },
        {"LDA FWD,PCR",     "A6 8D 00 0C", kNone   },
        {"LDA <$20",        "96 20",       kNone   },
        {"JMP [$1234]",     "6E 9F 12 34", kNone   },
        {"LDA $1234",       "B6 12 34",    kNone   },
        {"LDA $0034",       "96 34",       kNone   },
        {"LDA ZP",          "B6 00 20",    kNone   },
        {"LDA 0,X",         "A6 84",       kNone   },
        {"LDA [0,X]",       "A6 98 00",    kNone   },
        {"LDA -16,S",       "A6 70",       kNone   },
        {"LDA -17,S",       "A6 E8 EF",    kNone   },
        {"LDA 16,X",        "A6 88 10",    kNone   },
        {"LDA 128,X",       "A6 89 00 80", kNone   },
        {"LDA <300,X",      "A6 88 2C",    kNone   },
        {"LDA >5,X",        "A6 89 00 05", kNone   },
        {"LDA >$20",        "B6 00 20",    kNone   },
        {"LDA B,Y",         "A6 A5",       kNone   },
        {"LDA [D,S]",       "A6 FB",       kNone   },
        {"LDA X+",          "A6 80",       kNone   },
        {"STA ,X+",         "A7 80",       kNone   },
        {"NEG <$20",        "00 20",       kNone   },
        {"JSR ,X",          "AD 84",       kNone   },
        {"LDY LABEL,PCR",   "10 AE 8C 0C", kNone   },
        {"LDA [LABEL,PCR]", "A6 9C 0D",    kNone   },
        {"LDA <$1000,PCR",  "A6 8C FD",    kNone   },
        {"LEAX [$1234]",    "30 9F 12 34", kNone   },
        {"LEAX $1234",      "30 12 34",    kSyntax },
        {"LDA [,X+]",       "A6 90",       kSyntax },
        {"LDA A",           "86",          kSyntax2},
        {"LDA X1",          "A6 84",       kSyntax },
    });
}

TEST(Addressing, DirectPageFollowsSetdp) {
    checkCases(
        {
            {"LDA $1020",  "96 20",    kNone},
            {"LDA $0020",  "B6 00 20", kNone},
 // "<" forces the direct form; the high byte is not compared with the page.
            {"LDA <$0020", "96 20",    kNone},
            {"STB $10FF",  "D7 FF",    kNone},
    },
        "$10");
}

TEST(Addressing, DirectOrExtended) {
    checkCases({
        {"LDA $00FF",  "96 FF",       kNone},
        {"LDA $0100",  "B6 01 00",    kNone},
        {"LDA <$1234", "96 34",       kNone},
        {"LDA >$0020", "B6 00 20",    kNone},
        {"LDA XVAL",   "B6 12 34",    kNone},
 // Brackets always give the extended indirect form.
        {"LDA [$20]",  "A6 9F 00 20", kNone},
        {"LDA [<$20]", "A6 9F 00 20", kNone},
        {"LDA [>$20]", "A6 9F 00 20", kNone},
        {"CLR $1234",  "7F 12 34",    kNone},
        {"CLR $20",    "0F 20",       kNone},
    });
}

TEST(Addressing, ConstantOffsetBoundaries) {
    checkCases({
        {"LDA ,X",      "A6 84",       kNone},
        {"LDA 15,X",    "A6 0F",       kNone},
        {"LDA 16,X",    "A6 88 10",    kNone},
        {"LDA -1,X",    "A6 1F",       kNone},
        {"LDA -16,X",   "A6 10",       kNone},
        {"LDA -17,X",   "A6 88 EF",    kNone},
        {"LDA 127,X",   "A6 88 7F",    kNone},
        {"LDA 128,X",   "A6 89 00 80", kNone},
        {"LDA -128,X",  "A6 88 80",    kNone},
        {"LDA -129,X",  "A6 89 FF 7F", kNone},
        {"LDA 1,Y",     "A6 21",       kNone},
        {"LDA 5,U",     "A6 45",       kNone},
        {"LDA 5,S",     "A6 65",       kNone},
        {"LDA 200,Y",   "A6 A9 00 C8", kNone},
        {"LDA LABEL,X", "A6 89 10 10", kNone},
 // "<" keeps the 5-bit and zero forms; ">" always takes 16 bits.
        {"LDA <5,X",    "A6 05",       kNone},
        {"LDA <0,X",    "A6 84",       kNone},
        {"LDA <-17,X",  "A6 88 EF",    kNone},
        {"LDA >0,X",    "A6 89 00 00", kNone},
    });
}

TEST(Addressing, IndirectHasNoZeroOr5BitForm) {
    checkCases({
        {"LDA [,X]",     "A6 94",       kNone},
        {"LDA [-1,X]",   "A6 98 FF",    kNone},
        {"LDA [15,X]",   "A6 98 0F",    kNone},
        {"LDA [127,X]",  "A6 98 7F",    kNone},
        {"LDA [128,X]",  "A6 99 00 80", kNone},
        {"LDA [-129,X]", "A6 99 FF 7F", kNone},
        {"LDA [5,S]",    "A6 F8 05",    kNone},
        {"LDA [<5,X]",   "A6 98 05",    kNone},
        {"LDA [>5,X]",   "A6 99 00 05", kNone},
    });
}

TEST(Addressing, RegisterForms) {
    checkCases({
        {"LDA ,X+",    "A6 80", kNone},
        {"LDA ,X++",   "A6 81", kNone},
        {"LDA ,-X",    "A6 82", kNone},
        {"LDA ,--X",   "A6 83", kNone},
        {"LDA ,Y+",    "A6 A0", kNone},
        {"LDA ,U++",   "A6 C1", kNone},
        {"LDA ,-S",    "A6 E2", kNone},
        {"LDA ,--S",   "A6 E3", kNone},
        {"LDA A,X",    "A6 86", kNone},
        {"LDA B,X",    "A6 85", kNone},
        {"LDA D,X",    "A6 8B", kNone},
        {"LDA A,Y",    "A6 A6", kNone},
        {"LDA d,u",    "A6 CB", kNone},
        {"LDA [,X++]", "A6 91", kNone},
        {"LDA [,--Y]", "A6 B3", kNone},
        {"LDA [A,U]",  "A6 D6", kNone},
        {"LDA [B,X]",  "A6 95", kNone},
    });
}

TEST(Addressing, ProgramCounterRelative) {
    checkCases({
  // Eight bits reach $0F83..$1082 from the end of the 3-byte instruction at $1000.
        {"LDA $1082,PCR",    "A6 8C 7F",       kNone },
        {"LDA $1083,PCR",    "A6 8D 00 7F",    kNone },
        {"LDA $0F83,PCR",    "A6 8C 80",       kNone },
        {"LDA $0F82,PCR",    "A6 8D FF 7E",    kNone },
        {"LDA $1010,pcr",    "A6 8C 0D",       kNone },
 // With a page prefix the instruction is one byte longer.
        {"LDY $1083,PCR",    "10 AE 8C 7F",    kNone },
        {"LDY $1084,PCR",    "10 AE 8D 00 7F", kNone },
 // "<" keeps 8 bits and reports an offset that does not fit.
        {"LDA <$1082,PCR",   "A6 8C 7F",       kNone },
        {"LDA <$1083,PCR",   "A6 8C 80",       kRange},
        {"LDA <$0F83,PCR",   "A6 8C 80",       kNone },
        {"LDA <$0F82,PCR",   "A6 8C 7F",       kRange},
        {"LDA >$1010,PCR",   "A6 8D 00 0C",    kNone },
        {"LDA [<$1010,PCR]", "A6 9C 0D",       kNone },
        {"LDA [$2000,PCR]",  "A6 9D 0F FC",    kNone },
        {"LEAX LABEL,PCR",   "30 8C 0D",       kNone },
    });
}

// A symbol defined further down is still 0 in pass 1; only the long form keeps the size
// of the line the same in both passes.
TEST(Addressing, ForwardReferencesTakeTheLongForm) {
    checkCases({
        {"LDA SMALL,X",   "A6 89 00 03", kNone              },
        {"LDA SMALL",     "B6 00 03",    kNone              },
        {"LDA ZP,X",      "A6 89 00 20", kNone              },
        {"LDA <SMALL,X",  "A6 88 03",    kNone              },
        {"LDA >SMALL,X",  "A6 89 00 03", kNone              },
        {"LDA <ZP",       "96 20",       kNone              },
        {"LDA SMALL,PCR", "A6 8D EF FF", kNone              },
        {"LDA [SMALL,X]", "A6 99 00 03", kNone              },
        {"LDA EQF,X",     "A6 89 00 03", kNone              },
        {"LDA EQF",       "B6 00 03",    kNone              },
        {"LDA UNDEF,X",   "A6 89 00 00", {"Undefined label"}},
        {"LDA UNDEF",     "B6 00 00",    {"Undefined label"}},
    });
}

// The labels after a forward-referencing line keep the addresses pass 1 gave them.
TEST(Addressing, ForwardReferenceKeepsLaterAddresses) {
    Result r = assembleText(" ORG $1000\n LDA SMALL,X\n LDB SMALL\nNEXT FDB NEXT\nSMALL EQU 3\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "A6 89 00 03 F6 00 03 10 07");
    EXPECT_TRUE(r.errors().empty());
}

TEST(Addressing, RegisterNamesAtTheStart) {
    checkCases({
  // a, b and d must go on with a comma and an index register; no expression is tried.
        {"LDA B",     "86",       kSyntax2},
        {"LDA D",     "86",       kSyntax2},
        {"LDA A1",    "86",       kSyntax2},
        {"LDA B_2",   "86",       kSyntax2},
        {"LDA D.X",   "86",       kSyntax2},
        {"LDA A,PCR", "86",       kSyntax2},
 // x, y, u and s alone are registers.
        {"LDA X",     "A6 84",    kNone   },
        {"LDA Y++",   "A6 A1",    kNone   },
        {"LDA -S",    "A6 E2",    kNone   },
        {"LDA --U",   "A6 C3",    kNone   },
        {"LDA S_PTR", "A6 E4",    kSyntax },
        {"LDA X,Y",   "A6 84",    kSyntax },
 // pcr is a register only after a comma; alone it is a symbol.
        {"LDA PCR",   "96 34",    kNone   },
        {"LDA ,PCR",  "86",       kSyntax2},
        {"LDA XVAL",  "B6 12 34", kNone   },
    });
}

TEST(Addressing, MalformedOperands) {
    checkCases({
        {"LDA [,-X]",       "A6 92",       kSyntax                       },
        {"LDA [,Y+]",       "A6 B0",       kSyntax                       },
        {"LDA [5,X",        "A6 98 05",    kSyntax                       },
        {"LDA [5,X)",       "A6 98 05",    kSyntax                       },
        {"LDA [$1234",      "A6 9F 12 34", kSyntax                       },
        {"LDA 5,X]",        "A6 05",       kSyntax                       },
        {"LDA 5,X comment", "A6 05",       kNone                         },
        {"LDA 5,PC",        "86",          kSyntax2                      },
        {"LDA [A]",         "86",          {"Syntax", "Syntax", "Syntax"}},
    });
}

TEST(Addressing, LeaTakesIndexedFormsOnly) {
    checkCases({
        {"LEAX 5,X",  "30 05",    kNone  },
        {"LEAY [,X]", "31 94",    kNone  },
        {"LEAS -1,S", "32 7F",    kNone  },
        {"LEAU D,Y",  "33 AB",    kNone  },
        {"LEAX <$20", "30 20",    kSyntax},
        {"LEAX >$20", "30 00 20", kSyntax},
    });
}

}  // namespace
}  // namespace orvex::test
