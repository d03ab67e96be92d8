// Operands that are not memory addresses: immediates, branch targets, register lists,
// register pairs and the condition-code immediates, with the reports each fault gives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

struct Case {
    const char* line;
    const char* bytes;
    std::vector<std::string> reports;  // messages on the instruction's line, in order
};

// Each instruction stands on line 2, at $1000.
void checkCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Result r = assembleText(std::string(" ORG $1000\n ") + c.line + "\n");
        EXPECT_EQ(hexBytes(r.lastCode), c.bytes);
        EXPECT_EQ(r.errors(), reportsOn(2, c.reports));
        EXPECT_EQ(r.errcnt, static_cast<int>(c.reports.size()));
    }
}

const std::vector<std::string> kNone;
const std::vector<std::string> kSyntax{"Syntax"};
const std::vector<std::string> kRange{"Value out of range"};
const std::vector<std::string> kMismatch{"Register size mismatch"};

TEST(Operand, InherentIgnoresTheRestOfTheLine) {
    checkCases({
        {"NOP any text", "12",    kNone},
        {"NOP #$12,X",   "12",    kNone},
        {"RTS ]]",       "39",    kNone},
        {"SWI2 ,",       "10 3F", kNone},
    });
}

TEST(Operand, EightBitImmediate) {
    checkCases({
        {"LDA #$FF",         "86 FF", kNone  },
        {"LDA #255",         "86 FF", kNone  },
        {"LDA #0",           "86 00", kNone  },
        {"LDB #%101",        "C6 05", kNone  },
        {"LDA #$12 comment", "86 12", kNone  },
 // Anything above 255 as an unsigned 16-bit value is out of range, -1 included;
  // the low byte is placed all the same.
        {"LDA #256",         "86 00", kRange },
        {"LDA #-1",          "86 FF", kRange },
        {"LDA #-128",        "86 80", kRange },
        {"CMPA #$100",       "81 00", kRange },
        {"LDA #5,x",         "86 05", kSyntax},
        {"LDA #'A",          "86 41", kNone  },
        {"LDA #+5",          "86 05", kNone  },
 // A character of $80 and above is a byte, not a negative number out of range.
        {"LDA #'\xE9",       "86 E9", kNone  },
 // The closing quote is not part of the character constant.
        {"LDA #'A'",         "86 41", kSyntax},
        {"LDA #",            "86 00", kSyntax},
    });
}

TEST(Operand, SixteenBitImmediate) {
    checkCases({
        {"LDX #$1234",   "8E 12 34",    kNone  },
        {"LDD #-1",      "CC FF FF",    kNone  },
        {"CMPY #1",      "10 8C 00 01", kNone  },
        {"CMPU #$FFFF",  "11 83 FF FF", kNone  },
        {"LDD #70000",   "CC 11 70",    kNone  },
        {"LDX #300*300", "8E 5F 90",    kNone  },
        {"LDX #1,X",     "8E 00 01",    kSyntax},
    });
}

TEST(Operand, ShortBranches) {
    checkCases({
        {"BRA *",             "20 FE", kNone                           },
        {"BRA *+2",           "20 00", kNone                           },
        {"BEQ *",             "27 FE", kNone                           },
 // From $1000 the offset counts from $1002: $1081 and $0F82 are the farthest targets.
        {"BRA $1081",         "20 7F", kNone                           },
        {"BRA $1082",         "20 80", kRange                          },
        {"BRA $0F82",         "20 80", kNone                           },
        {"BRA $0F81",         "20 7F", kRange                          },
        {"BSR $1081",         "8D 7F", kNone                           },
        {"BRA $1010 comment", "20 0E", kNone                           },
        {"BRA $1010,",        "20 0E", kSyntax                         },
 // An empty target is 0: a syntax fault and then an offset that does not fit.
        {"BRA",               "20 FE", {"Syntax", "Value out of range"}},
    });
}

TEST(Operand, LongBranchesReachEveryAddress) {
    checkCases({
        {"LBRA *",     "16 FF FD",    kNone  },
        {"LBSR *",     "17 FF FD",    kNone  },
        {"LBEQ *",     "10 27 FF FC", kNone  },
        {"LBRA $1003", "16 00 00",    kNone  },
        {"LBRA $8000", "16 6F FD",    kNone  },
        {"LBNE $0000", "10 26 EF FC", kNone  },
        {"LBRA $FFFF", "16 EF FC",    kNone  },
        {"LBRN $1004", "10 21 00 00", kNone  },
        {"LBRA *,",    "16 FF FD",    kSyntax},
    });
}

TEST(Operand, BranchesToLabelsOnEitherSide) {
    Result r = assembleText(" ORG $1000\n BEQ NEXT\n NOP\nNEXT LBRA $1000\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "27 01 12 16 FF FA");
    EXPECT_TRUE(r.errors().empty());
}

TEST(Operand, StackLists) {
    checkCases({
        {"PSHS A,B,X",              "34 16", kNone  },
        {"pshs d",                  "34 06", kNone  },
        {"pshs a,a",                "34 02", kNone  },
        {"PULS PC",                 "35 80", kNone  },
        {"PSHU S",                  "36 40", kNone  },
        {"PSHU U",                  "36 40", kNone  },
        {"PSHS A,B",                "34 06", kNone  },
        {"PSHS CC,A,B,DP,X,Y,U,PC", "34 FF", kNone  },
        {"PULU Y,X",                "37 30", kNone  },
        {"PSHS x,Y",                "34 30", kNone  },
        {"PSHS X comment",          "34 10", kNone  },
 // A list that breaks off leaves out the postbyte.
        {"PSHS",                    "34",    kSyntax},
        {"PSHS A, B",               "34",    kSyntax},
        {"PSHS A,",                 "34",    kSyntax},
        {"PSHS A,Q",                "34",    kSyntax},
        {"PSHS PCR",                "34",    kSyntax},
 // A list followed by anything but a blank keeps its postbyte.
        {"PSHS A;X",                "34 02", kSyntax},
    });
}

TEST(Operand, RegisterPairs) {
    checkCases({
        {"TFR A,B",         "1F 89", kNone    },
        {"EXG X,Y",         "1E 12", kNone    },
        {"TFR D,X",         "1F 01", kNone    },
        {"TFR PC,D",        "1F 50", kNone    },
        {"TFR CC,DP",       "1F AB", kNone    },
        {"EXG U,S",         "1E 34", kNone    },
        {"tfr a,cc",        "1F 8A", kNone    },
        {"EXG D,Y comment", "1E 02", kNone    },
        {"TFR A,X",         "1F",    kMismatch},
        {"TFR X,B",         "1F",    kMismatch},
        {"EXG DP,D",        "1E",    kMismatch},
        {"TFR A B",         "1F",    kSyntax  },
        {"TFR A",           "1F",    kSyntax  },
        {"TFR A,Q",         "1F",    kSyntax  },
        {"TFR A,PCR",       "1F",    kSyntax  },
        {"TFR",             "1F",    kSyntax  },
        {"TFR A,B,X",       "1F 89", kSyntax  },
    });
}

TEST(Operand, ConditionCodeImmediates) {
    checkCases({
        {"ANDCC #$FE",  "1C FE", kNone  },
        {"ORCC #$50",   "1A 50", kNone  },
        {"CWAI #$EF",   "3C EF", kNone  },
 // Without "#" the line keeps its two bytes.
        {"ANDCC $FE",   "1C 00", kSyntax},
        {"ANDCC",       "1C 00", kSyntax},
        {"ORCC #$100",  "1A 00", kRange },
        {"CWAI #-1",    "3C FF", kRange },
        {"ORCC #$10,X", "1A 10", kSyntax},
    });
}

}  // namespace
}  // namespace orvex::test
