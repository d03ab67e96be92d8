// The rules of OS-9 sources, one at a time: each example in the extended
// syntax with precedence as it reads today (the rule off), with only its
// rule added, and in the --os9 preset.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/forced.h"
#include "source/files.h"

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    const char* bytes;  // all S1 data bytes of the run
    Lines errors;
};

struct RuleCase {
    bool Dialect::*rule;
    const char* source;
    Outcome off;     // --precedence
    Outcome on;      // --precedence and the rule
    Outcome preset;  // --os9
};

const Lines kNone;
const Lines kSyntax{"Line 1:error Syntax"};
const Lines kRange{"Line 1:error Value out of range"};
const Lines kUnknown{"Line 1:error Unknown opcode"};

// The extended syntax with precedence as it reads without the rule.
Dialect withoutRule(bool Dialect::*rule) {
    Dialect d = Dialect::extendedSyntax(true);
    d.*rule = false;
    return d;
}

Dialect withRule(bool Dialect::*rule) {
    Dialect d = Dialect::extendedSyntax(true);
    d.*rule = true;
    return d;
}

Dialect os9() { return Dialect{}.withOs9Rules(); }

void expectOutcome(const Result& r, const Outcome& o, const char* dialect) {
    SCOPED_TRACE(dialect);
    EXPECT_EQ(hexBytes(objectBytes(r)), o.bytes);
    EXPECT_EQ(r.errors(), o.errors);
    EXPECT_EQ(r.errcnt, int(o.errors.size()));
}

// clang-format off
const RuleCase kRules[] = {
    // a name not defined above counts as 0 in a condition: the guard of a defs file
    {&Dialect::condUndefinedZero, " IFNE DEFS.D-1\nDEFS.D SET 1\n FCB 7\n ENDC",
        {"", {"Line 1:error Undefined label"}}, {"07", kNone}, {"07", kNone}},
    // read a second time (a second USE of the file), the guard is false
    {&Dialect::condUndefinedZero, " IFNE G-1\nG SET 1\n FCB 7\n ENDC\n IFNE G-1\n FCB 8\n ENDC",
        {"", {"Line 1:error Undefined label", "Line 5:error Undefined label"}}, {"07", kNone},
        {"07", kNone}},
    // a name defined further down is 0 in both passes, not a forward reference
    {&Dialect::condUndefinedZero, " IFEQ LATER\n FCB 1\n ENDC\nLATER EQU 5",
        {"", {"Line 1:error Condition uses a forward reference"}}, {"01", kNone}, {"01", kNone}},
    // outside a condition an undefined name stays an error
    {&Dialect::condUndefinedZero, " FCB NONE",
        {"00", {"Line 1:error Undefined label"}}, {"00", {"Line 1:error Undefined label"}},
        {"00", {"Line 1:error Undefined label"}}},

    // IFP1 ... ENDC: assembled in every pass
    {&Dialect::ifp1, " IFP1\nV EQU 3\n ENDC\n FCB V",
        {"03", {"Line 1:error Unknown opcode", "Line 3:error ENDIF without IF"}},
        {"03", kNone}, {"03", kNone}},
    // nested in a false block it stays false; ELSE flips it
    {&Dialect::ifp1, " IF 0\n IFP1\n FCB 1\n ENDC\n ENDC\n IFP1\n FCB 2\n ELSE\n FCB 3\n ENDC",
        {"02 03", {"Line 5:error ENDIF without IF", "Line 6:error Unknown opcode",
                   "Line 8:error ELSE without IF", "Line 10:error ENDIF without IF"}},
        {"02", kNone}, {"02", kNone}},

    // = for EQU
    {&Dialect::equalsEqu, "DEBUG = 7\n FCB DEBUG",
        {"00", kUnknown}, {"07", kNone}, {"07", kNone}},
    {&Dialect::equalsEqu, " = 7", {"", kUnknown}, {"", {"Line 1:error No label for EQU or SET"}},
        {"", {"Line 1:error No label for EQU or SET"}}},

    // "*" where a field may begin, after blanks, begins a comment
    {&Dialect::starComments, "        * multiread\n NOP",
        {"12", kUnknown}, {"12", kNone}, {"12", kNone}},
    {&Dialect::starComments, "HERE    * a label alone\n FDB HERE",
        {"00 00", kUnknown}, {"00 00", kNone}, {"00 00", kNone}},
    // in the operand "*" stays the location counter
    {&Dialect::starComments, " ORG $10\n BRA *\n FDB *",
        {"20 FE 00 12", kNone}, {"20 FE 00 12", kNone}, {"20 FE 00 12", kNone}},

    // "#" in the first column: a comment line in every extended preset
    {&Dialect::hashComments, "#pragma once\n NOP",
        {"12", kUnknown}, {"12", kNone}, {"12", kNone}},

    // PRAGMA switches named rules on from its line; an unknown name is an
    // error, with *PRAGMA ignored
    {&Dialect::pragmas, " PRAGMA bangor\n FCB 1!2",
        {"01", {"Line 2:error Syntax"}}, {"03", kNone}, {"03", kNone}},
    {&Dialect::pragmas, " PRAGMA nosuchrule\n NOP",
        {"12", kNone}, {"12", {"Line 1:error Unknown pragma: NOSUCHRULE"}},
        {"12", {"Line 1:error Unknown pragma: NOSUCHRULE"}}},
    {&Dialect::pragmas, " *PRAGMA nosuchrule,twochar\n LDD #\"OK",
        {"CC 00 00", {"Line 1:error Unknown opcode", "Line 2:error Syntax"}},
        {"CC 4F 4B", kNone}, {"CC 4F 4B", kNone}},

    // unary ^ is the complement; binary ^ stays exclusive or
    {&Dialect::caretComplement, " ANDCC #^1",
        {"1C 00", kSyntax}, {"1C FE", kNone}, {"1C FE", kNone}},
    {&Dialect::caretComplement, " FDB ^$1234,6^3,2^^0",
        {"00 00", kSyntax},
        {"ED CB 00 05 FF FD", kNone}, {"ED CB 00 05 FF FD", kNone}},

    // binary ! is OR
    {&Dialect::bangOr, "A. EQU 1\nB. EQU $40\n FCB A.!B.!$80",
        {"01", {"Line 3:error Syntax"}}, {"C1", kNone}, {"C1", kNone}},
    // in a condition "!=" stays the comparison
    {&Dialect::bangOr, " IF 2!=3\n FCB 1\n ENDC",
        {"01", kNone}, {"01", kNone}, {"01", kNone}},

    // the 8-bit immediate of a complement is its low byte
    {&Dialect::complementByte, " ANDA #~$80",
        {"84 7F", kRange}, {"84 7F", kNone}, {"84 7F", kNone}},
    {&Dialect::complementByte, " LDB #~0+1",
        {"C6 00", kNone}, {"C6 00", kNone}, {"C6 00", kNone}},
    {&Dialect::complementByte, " ORCC #~$80\n BITB #~$100",
        {"1A 7F C5 FF", {"Line 1:error Value out of range", "Line 2:error Value out of range"}},
        {"1A 7F C5 FF", kNone}, {"1A 7F C5 FF", kNone}},
    {&Dialect::complementByte, " LDB #$100",
        {"C6 00", kRange}, {"C6 00", kRange}, {"C6 00", kRange}},

    // "xy: a two-character constant, the closing quote optional
    {&Dialect::twoCharConstants, " CMPD #\"VT",
        {"10 83 00 00", kSyntax}, {"10 83 56 54", kNone}, {"10 83 56 54", kNone}},
    {&Dialect::twoCharConstants, " LDD #\"OK\"+1\n LDA #\"A\"",
        {"CC 00 00 86 00", {"Line 1:error Syntax", "Line 2:error Syntax"}},
        {"CC 4F 4C 86 41", kNone}, {"CC 4F 4C 86 41", kNone}},
    // strings in FCB stay strings
    {&Dialect::twoCharConstants, " FCB \"AB\",0",
        {"41 42 00", kNone}, {"41 42 00", kNone}, {"41 42 00", kNone}},

    // OS9 call: 10 3F and the low byte of the operand
    {&Dialect::os9Calls, "F$Exit EQU $06\n OS9 F$Exit\n OS9 $18A",
        {"", {"Line 2:error Unknown opcode", "Line 3:error Unknown opcode"}},
        {"10 3F 06 10 3F 8A", kNone}, {"10 3F 06 10 3F 8A", kNone}},

    // names with @ or ? are local to their block: a blank line ends it, a
    // comment line or an ordinary label does not
    {&Dialect::atLocals, "err@ NOP\nOTHER NOP\n* note\n BRA err@",
        {"12 12 20 FC", {"Line 4:error Undefined label", "Line 4:error Syntax"}},
        {"12 12 20 FC", kNone}, {"12 12 20 FC", kNone}},
    {&Dialect::atLocals, "x@ NOP\n BRA x@\n\nx@ NOP\n BRA x@",
        {"12 20 FD 12 20 FA", {"Line 2:error Undefined label", "Line 2:error Syntax",
                               "Line 4:error Redefined label", "Line 5:error Undefined label",
                               "Line 5:error Syntax"}},
        {"12 20 FD 12 20 FD", kNone}, {"12 20 FD 12 20 FD", kNone}},
    {&Dialect::atLocals, "a@ NOP\n   \n BRA a@",
        {"12 20 FD", {"Line 3:error Undefined label", "Line 3:error Syntax"}},
        {"12 20 FD", {"Line 3:error Undefined label"}},
        {"12 20 FD", {"Line 3:error Undefined label"}}},
    // a name may begin with @ or ?; @17 stays octal
    {&Dialect::atLocals, " BRA ?next\n?next LBRA @back\n@back FCB @17",
        {"20 FE 16 FF FB 0F", {"Line 1:error Syntax", "Line 2:error Syntax"}},
        {"20 00 16 00 00 0F", kNone}, {"20 00 16 00 00 0F", kNone}},
    // each expansion is a block of its own, and the block around it goes on
    {&Dialect::atLocals, "M MACRO\nl@ NOP\n BRA l@\n ENDM\nl@ NOP\n M\n M\n BRA l@",
        {"12 12 20 FC 12 20 F9 20 F7",
         {"Line 6, in macro M line 2:error Redefined label",
          "Line 6, in macro M line 3:error Undefined label",
          "Line 6, in macro M line 3:error Syntax",
          "Line 7, in macro M line 2:error Redefined label",
          "Line 7, in macro M line 3:error Undefined label",
          "Line 7, in macro M line 3:error Syntax", "Line 8:error Undefined label",
          "Line 8:error Syntax"}},
        {"12 12 20 FD 12 20 FD 20 F7", kNone}, {"12 12 20 FD 12 20 FD 20 F7", kNone}},

    // n,PC is the offset to the address n, as n,PCR
    {&Dialect::pcAsPcr, " ORG $100\n LEAX $110,PC\n LDA <$100,PC",
        {"30 8D 01 10 A6 8C 00", {"Line 3:error Value out of range"}},
        {"30 8C 0D A6 8C FA", kNone}, {"30 8C 0D A6 8C FA", kNone}},

    // forward references take the shortest form that fits, settled over passes
    {&Dialect::shortestForward, " LEAX MSG,PCR\n RMB 27\nMSG NOP",
        {"30 8D 00 1B 12", kNone}, {"30 8C 1B 12", kNone}, {"30 8C 1B 12", kNone}},
    // (where the first pass's value, 0, would not fit: the pass still learns of it)
    {&Dialect::shortestForward, " ORG $1000\n LEAX MSG,PCR\n RMB 20\nMSG NOP",
        {"30 8D 00 14 12", kNone}, {"30 8C 14 12", kNone}, {"30 8C 14 12", kNone}},
    {&Dialect::shortestForward, " LDB LATER,U\n LDA PAGE0\nLATER EQU 5\nPAGE0 EQU $10",
        {"E6 C9 00 05 B6 00 10", kNone}, {"E6 45 96 10", kNone}, {"E6 45 96 10", kNone}},
    // a label that moves into the direct page as the line before it shrinks
    {&Dialect::shortestForward, " LDA <$10,X\n LDX TABLE\n LDY TABLE\n ORG $F8\n"
                                " LEAX DATA,PCR\n RMB 2\nDATA FCB 1\nTABLE FCB 2",
        {"A6 88 10 BE 00 FF 10 BE 00 FF 30 8D 00 02 01 02", kNone},
        {"A6 88 10 9E FE 10 9E FE 30 8C 02 01 02", kNone},
        {"A6 88 10 9E FE 10 9E FE 30 8C 02 01 02", kNone}},
    // a written long branch stays long; a short one out of range stays an error
    {&Dialect::shortestForward, " LBRA NEXT\nNEXT NOP",
        {"16 00 00 12", kNone}, {"16 00 00 12", kNone}, {"16 00 00 12", kNone}},
    {&Dialect::shortestForward, " BRA FAR\n RMB 200\nFAR NOP",
        {"20 C8 12", kRange}, {"20 C8 12", kRange}, {"20 C8 12", kRange}},
    // sizes that never settle: each pass flips the form of line 1
    {&Dialect::shortestForward, " LDA V\nE EQU *\nV EQU $102-E",
        {"B6 00 FF", kNone}, {"B6 01 00", {"Line 1:error Size does not settle"}},
        {"B6 01 00", {"Line 1:error Size does not settle"}}},

    // zero offsets: the digit 0 keeps the 5-bit form, any other zero gives ,R
    {&Dialect::zeroDigitOffset, " LDA 0,X\n STB 0,S",
        {"A6 84 E7 E4", kNone}, {"A6 00 E7 60", kNone}, {"A6 00 E7 60", kNone}},
    {&Dialect::zeroDigitOffset, "Z EQU 0\n LDA $0,X\n LDA Z,X\n LDA 1-1,X\n LDA 00,Y",
        {"A6 84 A6 84 A6 84 A6 A4", kNone}, {"A6 84 A6 84 A6 84 A6 A4", kNone},
        {"A6 84 A6 84 A6 84 A6 A4", kNone}},
    // indirect: a zero that is not the digit 0 gives [,R]; [0,R] keeps its 8-bit offset
    {&Dialect::zeroDigitOffset, "Z EQU 0\n JMP [Z,U]\n JMP [0,U]",
        {"6E D8 00 6E D8 00", kNone}, {"6E D4 6E D8 00", kNone}, {"6E D4 6E D8 00", kNone}},
    // a forward name that is 0: the long form, or where sizes settle ,X
    {&Dialect::zeroDigitOffset, " LDA LATER,X\nLATER EQU 0",
        {"A6 89 00 00", kNone}, {"A6 89 00 00", kNone}, {"A6 84", kNone}},
    // W has no 5-bit offset: there every zero, the digit 0 too, gives ,W (8F; [,W] 90)
    {&Dialect::zeroDigitOffset, " OPT 6309\nZ EQU 0\n LDA 0,W\n AIM #1,Z,W\n LDA [0,W]\n LDA 1,W",
        {"A6 AF 00 00 62 01 AF 00 00 A6 B0 00 00 A6 AF 00 01", kNone},
        {"A6 8F 62 01 8F A6 90 A6 AF 00 01", kNone}, {"A6 8F 62 01 8F A6 90 A6 AF 00 01", kNone}},
    {&Dialect::zeroDigitOffset, " OPT 6309\n STA LATER,W\nLATER EQU 0",
        {"A7 AF 00 00", kNone}, {"A7 AF 00 00", kNone}, {"A7 8F", kNone}},

    // an ENDC that closes nothing is passed over (with a warning); the blocks
    // that are open close as ever
    {&Dialect::strayEndc, " NOP\n ENDC\n IF 1\n FCB 1\n ENDC\n ENDC\n FCB 2",
        {"12 01 02", {"Line 2:error ENDIF without IF", "Line 6:error ENDIF without IF"}},
        {"12 01 02", kNone}, {"12 01 02", kNone}},
    {&Dialect::strayEndc, " IF 0\n FCB 1\n ENDC\n ENDC\n ELSE\n FCB 2",
        {"02", {"Line 4:error ENDIF without IF", "Line 5:error ELSE without IF"}},
        {"02", {"Line 5:error ELSE without IF"}}, {"02", {"Line 5:error ELSE without IF"}}},
};
// clang-format on

TEST(Os9Rules, EachRuleOffOnAndInThePreset) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.source);
        expectOutcome(assembleText(c.source, Switches{true, true, withoutRule(c.rule)}), c.off,
                      "rule off");
        expectOutcome(assembleText(c.source, Switches{true, true, withRule(c.rule)}), c.on,
                      "rule on");
        expectOutcome(assembleText(c.source, Switches{true, true, os9()}), c.preset, "--os9");
    }
}

// Forced sizes: PC-relative LEAs whose spans hold each other (the LEAY's
// target at or above the LEAX, the LEAX's beyond the LEAY) take the 16-bit
// offset, the first in the source first.  The rule refines the shortest
// forward forms; without them forward references are long already.
struct ForcedCase {
    const char* source;
    const char* off;  // shortest forward forms alone
    const char* on;   // and forced sizes
};

// clang-format off
const ForcedCase kForced[] = {
    // the LEAX waits on the LEAY that reaches back over it: 16 bits for an offset of 5
    {"BACK NOP\n LEAX FWD,PCR\n NOP\n LEAY BACK,PCR\n NOP\nFWD RTS",
        "12 30 8C 05 12 31 8C F8 12 39", "12 30 8D 00 05 12 31 8C F7 12 39"},
    // the LEAY's target the LEAX's own line; indirect and n,PC as n,PCR alike
    {"LX LEAX FWD,PCR\n LEAY LX,PCR\nFWD RTS",
        "30 8C 03 31 8C FA 39", "30 8D 00 03 31 8C F9 39"},
    {"BACK NOP\n LEAX [FWD,PCR]\n NOP\n LEAS BACK,PC\n NOP\nFWD RTS",
        "12 30 9C 05 12 32 8C F8 12 39", "12 30 9D 00 05 12 32 8C F7 12 39"},
    // three LEAs in a ring: the first, then the second, the third by its span
    {"TOP NOP\n LEAX FA,PCR\n LEAY FB,PCR\nFA NOP\n LEAU TOP,PCR\nFB RTS",
        "12 30 8C 03 31 8C 04 12 33 8C F5 39", "12 30 8D 00 04 31 8D 00 04 12 33 8C F3 39"},
    // an LEA whose span holds such a pair waits on it, and goes first
    {" NOP\n LEAX FAR,PCR\nBACK NOP\n LEAX FWD,PCR\n NOP\n LEAY BACK,PCR\nFWD NOP\nFAR RTS",
        "12 30 8C 09 12 30 8C 04 12 31 8C F8 12 39",
        "12 30 8D 00 0A 12 30 8D 00 04 12 31 8C F7 12 39"},
    // no ring: the LEAY's target below the LEAX, an LDD for the LEAX, a written size
    {"BACK NOP\n LEAX FWD,PCR\n NOP\n LEAY MID,PCR\nMID NOP\nFWD RTS",
        "12 30 8C 05 12 31 8C 00 12 39", "12 30 8C 05 12 31 8C 00 12 39"},
    {"BACK NOP\n LDD FWD,PCR\n NOP\n LEAY BACK,PCR\n NOP\nFWD RTS",
        "12 EC 8C 05 12 31 8C F8 12 39", "12 EC 8C 05 12 31 8C F8 12 39"},
    {"BACK NOP\n LEAX FWD,PCR\n NOP\n LEAY >BACK,PCR\n NOP\nFWD RTS",
        "12 30 8C 06 12 31 8D FF F7 12 39", "12 30 8C 06 12 31 8D FF F7 12 39"},
};
// clang-format on

TEST(Os9Rules, ForcedSizesOffOnAndInThePreset) {
    Dialect shortest = withRule(&Dialect::shortestForward);
    shortest.pcAsPcr = true;
    Dialect forced = shortest;
    forced.forcedSizes = true;
    for (const ForcedCase& c : kForced) {
        SCOPED_TRACE(c.source);
        expectOutcome(assembleText(c.source, Switches{true, true, shortest}), {c.off, kNone},
                      "rule off");
        expectOutcome(assembleText(c.source, Switches{true, true, forced}), {c.on, kNone},
                      "rule on");
        expectOutcome(assembleText(c.source, Switches{true, true, os9()}), {c.on, kNone}, "--os9");
        // Where forward references take the longest form, the rule changes nothing.
        const Result alone =
            assembleText(c.source, Switches{true, true, withRule(&Dialect::forcedSizes)});
        EXPECT_EQ(objectBytes(alone),
                  objectBytes(assembleText(
                      c.source, Switches{true, true, withoutRule(&Dialect::forcedSizes)})));
        EXPECT_EQ(alone.errcnt, 0);
    }
}

// The forced lines are those of the rule read literally: settle every LEA
// whose span (in lines) holds no waiting LEA, again until none settles;
// then force the first waiting LEA in the source, and settle again.  Over
// random LEAs, near and far, forward and back, in rings and chains.
TEST(Os9Rules, ForcedLinesFollowTheRule) {
    auto literal = [](const std::vector<LeaSpan>& spans) {
        std::vector<bool> waits(spans.size(), true);
        auto holds = [](const LeaSpan& s, uint32_t line) {
            return s.target > s.line ? line > s.line && line < s.target
                                     : line >= s.target && line < s.line;
        };
        std::vector<uint32_t> forced;
        for (;;) {
            for (bool settled = true; settled;) {
                settled = false;
                for (std::size_t i = 0; i < spans.size(); ++i) {
                    if (!waits[i]) continue;
                    bool held = false;
                    for (std::size_t j = 0; j < spans.size(); ++j)
                        held = held || (waits[j] && holds(spans[i], spans[j].line));
                    if (!held) waits[i] = false, settled = true;
                }
            }
            std::size_t first = 0;
            while (first < spans.size() && !waits[first]) ++first;
            if (first == spans.size()) return forced;
            forced.push_back(spans[first].line);
            waits[first] = false;
        }
    };
    std::mt19937 random(23);
    int rings = 0;  // rounds that force more than one LEA
    for (int round = 0; round < 3000; ++round) {
        const int n = int(random() % 40);
        const uint32_t reach = 1 + random() % 60;  // how far targets lie from their LEAs
        std::vector<LeaSpan> spans;
        uint32_t line = 0;
        for (int i = 0; i < n; ++i) {
            line += 1 + random() % 4;
            const uint32_t back = std::min(line, uint32_t(random() % reach));
            const uint32_t target = random() % 2 ? line + random() % reach : line - back;
            spans.push_back(LeaSpan{line, target});
        }
        std::vector<uint32_t> expected = literal(spans);
        ASSERT_EQ(forcedLines(spans), expected) << "round " << round;
        rings += expected.size() > 1;
    }
    EXPECT_GT(rings, 300);
}

// Every rule has its switch and OPT word, and each switch turns on its rule alone.
TEST(Os9Rules, SwitchesNameTheirRules) {
    struct Named {
        const char* option;
        const char* word;
        bool Dialect::*rule;
    };
    const Named named[] = {
        {"--cond-undefined-zero", "CONDUNDEFZERO",   &Dialect::condUndefinedZero},
        {"--ifp1",                "IFP1",            &Dialect::ifp1             },
        {"--equals-equ",          "EQUALSEQU",       &Dialect::equalsEqu        },
        {"--star-comments",       "STARCOMMENTS",    &Dialect::starComments     },
        {"--hash-comments",       "HASHCOMMENTS",    &Dialect::hashComments     },
        {"--pragma",              "PRAGMA",          &Dialect::pragmas          },
        {"--caret-complement",    "CARETCOMPLEMENT", &Dialect::caretComplement  },
        {"--bang-or",             "BANGOR",          &Dialect::bangOr           },
        {"--complement-byte",     "COMPLEMENTBYTE",  &Dialect::complementByte   },
        {"--two-char-constants",  "TWOCHAR",         &Dialect::twoCharConstants },
        {"--os9-calls",           "OS9CALLS",        &Dialect::os9Calls         },
        {"--modules",             "MODULES",         &Dialect::modules          },
        {"--data-dot",            "DATADOT",         &Dialect::dataDot          },
        {"--at-locals",           "ATLOCALS",        &Dialect::atLocals         },
        {"--pc-as-pcr",           "PCASPCR",         &Dialect::pcAsPcr          },
        {"--long-strings",        "LONGSTRINGS",     &Dialect::longStrings      },
        {"--structs",             "STRUCTS",         &Dialect::structs          },
        {"--shortest-forward",    "SHORTEST",        &Dialect::shortestForward  },
        {"--zero-digit-offset",   "ZERODIGIT",       &Dialect::zeroDigitOffset  },
        {"--modules-only",        "MODULESONLY",     &Dialect::modulesOnly      },
        {"--stray-endc",          "STRAYENDC",       &Dialect::strayEndc        },
        {"--date-stamps",         "DATESTAMPS",      &Dialect::dateStamps       },
        {"--forced-sizes",        "FORCEDSIZES",     &Dialect::forcedSizes      },
    };
    const Dialect preset = os9();
    for (const Named& n : named) {
        SCOPED_TRACE(n.option);
        const DialectSwitch* s = commandLineSwitch(n.option);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(optSwitch(n.word), s);
        Dialect d;
        s->apply(d);
        EXPECT_TRUE(d.*n.rule);
        Dialect expected;
        expected.*n.rule = true;
        EXPECT_EQ(std::memcmp(&d, &expected, sizeof d), 0) << "the switch sets more than its rule";
        // Bytes outside modules are a fault of -f os9 only when asked for.
        EXPECT_EQ(preset.*n.rule, n.rule != &Dialect::modulesOnly) << "the --os9 preset";
    }
    // --loose-code, which the bytes outside modules once needed, is still
    // read, and undoes --modules-only.
    const DialectSwitch* loose = commandLineSwitch("--loose-code");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(optSwitch("LOOSECODE"), loose);
    Dialect strict = preset;
    commandLineSwitch("--modules-only")->apply(strict);
    EXPECT_TRUE(strict.modulesOnly);
    loose->apply(strict);
    EXPECT_EQ(std::memcmp(&strict, &preset, sizeof strict), 0);
    // --os9 is the extended syntax with precedence; -x after it keeps the rules.
    EXPECT_TRUE(preset.precedence);
    EXPECT_TRUE(preset.macros);
    EXPECT_FALSE(preset.cpu6309);
    Dialect d = preset;
    commandLineSwitch("-x")->apply(d);
    EXPECT_EQ(std::memcmp(&d, &preset, sizeof d), 0);
    d = Dialect{};
    commandLineSwitch("--6309")->apply(d);
    optSwitch("OS9")->apply(d);
    EXPECT_TRUE(d.cpu6309);
    EXPECT_TRUE(d.modules);
}

// OPT OS9 switches the preset on from its line.
TEST(Os9Rules, OptOs9FromItsLine) {
    Result r = assembleText(" FCB 1!2\n OPT OS9\n FCB 1!2\n");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Syntax"});
    EXPECT_EQ(hexBytes(objectBytes(r)), "01 03");
}

// An included file is a block of local names of its own; the including
// file's block goes on after it, and a blank line in the file ends only
// the file's block.
TEST(Os9Rules, LocalNamesOfAnIncludedFile) {
    MemoryFiles files;
    files.files["inc.asm"] = "a@ NOP\n BRA a@\n\na@ NOP\n";
    Switches sw{true, true, os9()};
    sw.files = &files;
    const Result r = assembleText("a@ NOP\n INCLUDE inc.asm\n BRA a@", sw);
    EXPECT_EQ(r.errors(), Lines{});
    EXPECT_EQ(hexBytes(objectBytes(r)), "12 12 20 FD 12 20 F9");
}

// The 6309's AIM, OIM, EIM and TIM: their immediate of a complement too.
TEST(Os9Rules, ComplementByteOf6309MemoryImmediates) {
    Dialect d = os9();
    d.cpu6309 = true;
    const Result r = assembleText(" AIM #^$20,$40\n OIM #~$80,4,X", Switches{true, true, d});
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(r)), "02 DF 40 61 7F 04");
    Dialect x = Dialect::extendedSyntax(true);
    x.cpu6309 = true;
    EXPECT_EQ(assembleText(" OIM #~$80,4,X", Switches{true, true, x}).errors(), kRange);
}

// FCC, FCN and FCS of more than 64 bytes: whole where strings have no
// limit, the listing going on with six bytes a line; the default keeps 64.
TEST(Os9Rules, LongStrings) {
    const std::string text(70, 'A');
    const std::string source = " FCC /" + text + "/\n FCN /" + text + "/\n FCS /" + text + "/";
    Dialect on = Dialect::extendedSyntax(true);
    on.longStrings = true;
    const Result r = assembleText(source, Switches{true, true, on});
    EXPECT_EQ(r.errcnt, 0);
    const std::vector<uint8_t> bytes = objectBytes(r);
    ASSERT_EQ(bytes.size(), std::size_t(70 + 71 + 70));
    EXPECT_EQ(bytes[69], 'A');
    EXPECT_EQ(bytes[140], 0);     // FCN's end
    EXPECT_EQ(bytes[210], 0xC1);  // FCS's last character
    const std::vector<std::string> lines = r.listingLines();
    ASSERT_GE(lines.size(), std::size_t(13));
    EXPECT_EQ(lines[1], "      0006 414141414141");
    EXPECT_EQ(lines[11], "      0042 41414141    ");  // bytes 66 to 69
    EXPECT_EQ(lines[12].substr(0, 10), "00002 0046");

    const Result off = assembleText(source, Switches{true, true, Dialect::extendedSyntax(true)});
    EXPECT_EQ(off.errors(),
              (Lines{"Line 1:error Value out of range", "Line 2:error Value out of range",
                     "Line 3:error Value out of range"}));
    EXPECT_EQ(objectBytes(off).size(), std::size_t(3 * 64));
    const Result standard = assembleText(" FCC /" + text + "/");
    EXPECT_EQ(standard.errors(), Lines{"Line 1:error Value out of range"});
    EXPECT_EQ(objectBytes(standard).size(), std::size_t(64));
}

// STRUCT ... ENDSTRUCT: fields T.f with their offsets, sizeof{T}, and
// variables of the type, also as fields of another type and in a module.
TEST(Os9Rules, RecordTypes) {
    const char* source =
        "undo struct\nkind rmb 1\nptr rmb 2\n endstruct\n"
        "pair struct\nfirst undo\nsecond undo\nflag rmb 1\n endstruct\n"
        " fdb sizeof{undo},sizeof{pair},undo.ptr,pair.second,pair.second.ptr,pair.flag\n"
        " org $100\nv undo\nw pair\n fdb v.ptr,w.second.kind,*\n";
    Dialect on = Dialect::extendedSyntax(true);
    on.structs = true;
    const Result r = assembleText(source, Switches{true, true, on});
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 03 00 07 00 01 00 03 00 04 00 06 01 01 01 06 01 0A");
    // in a module a variable takes the data address
    const Result m =
        assembleText("t struct\na rmb 2\nb rmb 1\n endstruct\n mod e,n,$11,$81,n,size\n"
                     "x rmb 1\ny t\nsize equ .\nn fcs /N/\n ldd y.b,u\n emod\ne equ *",
                     Switches{true, true, os9()});
    EXPECT_EQ(m.errcnt, 0);
    const std::vector<uint8_t> module = objectBytes(m);
    ASSERT_GE(module.size(), std::size_t(16));
    EXPECT_EQ(hexBytes({module.begin() + 11, module.begin() + 16}), "00 04 CE EC 43");
    // "!" in a record type names a field, not an anonymous label: an ORG on
    // its line leaves the last anonymous label where it was (or, with none
    // yet, touches nothing), so both JMP < reach line 1 in both passes.
    for (const Dialect& d : {on, os9()}) {
        const Result a = assembleText("!\n jmp <\nt struct\n! org $2000\n endstruct\n jmp <",
                                      Switches{true, true, d});
        EXPECT_EQ(a.errcnt, 0);
        EXPECT_EQ(hexBytes(objectBytes(a)), "0E 00 0E 00");
        EXPECT_EQ(assembleText("t struct\n! org $2000\n endstruct", Switches{true, true, d}).errcnt,
                  0);
    }
    // sizeof{T} names the type as the dialect names labels: under --case
    // t and T are two types, without it one.
    const char* twoTypes = "t struct\na rmb 1\n endstruct\nT struct\na rmb 2\nb rmb 1\n endstruct\n"
                           " fcb sizeof{t},sizeof{T}";
    Dialect exact = on;
    exact.caseSensitive = true;
    const Result cased = assembleText(twoTypes, Switches{true, true, exact});
    EXPECT_EQ(cased.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(cased)), "01 03");
    const Result free = assembleText(
        " fcb sizeof{t}\nt struct\na rmb 2\n endstruct\n fcb sizeof{T}", Switches{true, true, on});
    EXPECT_EQ(free.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(free)), "02 02");
    // faults: STRUCT without its end, ENDSTRUCT alone; without the rule
    EXPECT_EQ(assembleText("t struct\na rmb 1\n nop", Switches{true, true, on}).errors(),
              Lines{"Line 1:error STRUCT without ENDSTRUCT"});
    EXPECT_EQ(assembleText(" endstruct", Switches{true, true, on}).errors(),
              Lines{"Line 1:error ENDSTRUCT without STRUCT"});
    EXPECT_EQ(assembleText("t struct\na rmb 1\n endstruct",
                           Switches{true, true, Dialect::extendedSyntax(true)})
                  .errors(),
              (Lines{"Line 1:error Unknown opcode", "Line 3:error Unknown opcode"}));
}

// The passes where forward references take the shortest form: as many as
// the sizes need, and two where no forward reference chooses a form.
TEST(Os9Rules, PassesUntilTheSizesSettle) {
    EXPECT_EQ(assembleText(" LDA #1\n BRA NEXT\nNEXT NOP", Switches{true, true, os9()}).passes, 2);
    // The second pass shrinks the LEAX; MSG moves, but no form changes by
    // that, so no third first pass is needed.
    EXPECT_EQ(assembleText(" LEAX MSG,PCR\n RMB 27\nMSG NOP", Switches{true, true, os9()}).passes,
              3);
    // The first LEAX reaches ONE in 8 bits only once the second has shrunk.
    const Result r =
        assembleText(" LEAX ONE,PCR\n RMB 123\n LEAX TWO,PCR\nONE NOP\n RMB 125\nTWO NOP",
                     Switches{true, true, os9()});
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(r)), "30 8C 7E 30 8C 7E 12 12");
    EXPECT_EQ(r.passes, 4);
}

// ---- OS-9 modules

// The module CRC read independently of the assembler's: bit by bit as a
// shift register with feedback, over the whole module with its CRC bytes.
uint32_t moduleCheck(const std::vector<uint8_t>& bytes) {
    uint32_t reg = 0xFFFFFF;
    for (uint8_t byte : bytes)
        for (int i = 7; i >= 0; --i) {
            const bool feedback = ((reg >> 23) & 1) != ((byte >> i) & 1);
            reg = (reg << 1) & 0xFFFFFF;
            if (feedback) reg ^= 0x800063;
        }
    return reg;
}

Switches modulesOnly() {
    Switches sw{true, true, os9()};
    sw.moduleOutput = true;
    return sw;
}

// A module of `payload` bytes of data after its name: header fields,
// parity and CRC as OS-9 checks them.
TEST(Os9Modules, HeaderParityAndCrcOfSeveralSizes) {
    for (int payload : {0, 1, 2, 63, 64, 65, 300, 4000}) {
        SCOPED_TRACE(payload);
        std::string source = " MOD EOM,NAME,$11,$81,ENTRY,$120\nNAME FCS /Tst/\nENTRY RTS\n";
        if (payload > 0) source += " FILL $A5," + std::to_string(payload) + "\n";
        source += " EMOD\nEOM EQU *\n";
        const Result r = assembleText(source, modulesOnly());
        ASSERT_EQ(r.errcnt, 0);
        const std::vector<uint8_t>& m = r.modules;
        const std::size_t size = 13 + 3 + 1 + std::size_t(payload) + 3;
        ASSERT_EQ(m.size(), size);
        EXPECT_EQ(m[0], 0x87);
        EXPECT_EQ(m[1], 0xCD);
        EXPECT_EQ(m[2] * 256 + m[3], int(size));  // the module's size
        EXPECT_EQ(m[4] * 256 + m[5], 13);         // the name's offset
        EXPECT_EQ(m[6], 0x11);                    // type and language
        EXPECT_EQ(m[7], 0x81);                    // attributes and revision
        EXPECT_EQ(m[11] * 256 + m[12], 0x120);    // the data size
        EXPECT_EQ(m[9] * 256 + m[10], 16);        // the entry
        uint8_t parity = 0;
        for (int i = 0; i < 9; ++i) parity ^= m[std::size_t(i)];
        EXPECT_EQ(parity, 0xFF) << "the header parity";
        EXPECT_EQ(moduleCheck(m), 0x800FE3u) << "the CRC";
        // The S-records carry the same bytes from address 0.
        EXPECT_EQ(objectBytes(r), m);
    }
}

// Modules one after another each start at 0 with a CRC of their own; the
// output holds them in order, the bytes between them outside none.
TEST(Os9Modules, TwoModulesInOrder) {
    const Result r = assembleText(" MOD E1,N1,$11,$81,N1,0\nN1 FCS /A/\n EMOD\nE1 EQU *\n"
                                  " MOD E2,N2,$11,$81,N2,0\nN2 FCS /BC/\n RTS\n EMOD\nE2 EQU *\n",
                                  modulesOnly());
    ASSERT_EQ(r.errcnt, 0);
    ASSERT_EQ(r.modules.size(), std::size_t(17 + 19));
    const std::vector<uint8_t> first(r.modules.begin(), r.modules.begin() + 17);
    const std::vector<uint8_t> second(r.modules.begin() + 17, r.modules.end());
    EXPECT_EQ(hexBytes({first.begin(), first.begin() + 4}), "87 CD 00 11");
    EXPECT_EQ(hexBytes({second.begin(), second.begin() + 4}), "87 CD 00 13");
    EXPECT_EQ(second[13], 'B');
    EXPECT_EQ(moduleCheck(first), 0x800FE3u);
    EXPECT_EQ(moduleCheck(second), 0x800FE3u);
}

// In a module RMB and ORG move the data address ("."), not the code
// address ("*"); outside a module both move together.
TEST(Os9Modules, DataAddressInAndOutsideAModule) {
    const char* source = " ORG $40\nLOW RMB 2\nDOT1 EQU .\n"  // outside: . is *
                         " MOD E,N,$11,$81,N,SIZE\nDAT ORG 4\nV1 RMB 2\nV2 RMB 10\nSIZE EQU .\n"
                         "N FCS /X/\nHERE EQU *\n LDA V2,U\n EMOD\nE EQU *\n"
                         "AFTER RMB 3\nDOT2 EQU .\n";
    const Result r = assembleText(source, Switches{true, true, os9()});
    ASSERT_EQ(r.errcnt, 0);
    EXPECT_NE(r.symbols.find("DOT1 EQU $0042"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("DAT EQU $0004"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("V1 EQU $0004"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("V2 EQU $0006"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("SIZE EQU $0010"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("HERE EQU $000E"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("E EQU $0013"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("AFTER EQU $0013"), std::string::npos) << r.symbols;
    EXPECT_NE(r.symbols.find("DOT2 EQU $0016"), std::string::npos) << r.symbols;
    // the header's data size, and LDA V2,U with its 5-bit offset 6
    const std::vector<uint8_t> bytes = objectBytes(r);
    ASSERT_GE(bytes.size(), std::size_t(16));
    EXPECT_EQ(hexBytes({bytes.begin() + 11, bytes.begin() + 16}), "00 10 D8 A6 46");
}

// DTS and DTB: the clock's date and time as text (the day of the month
// padded with a blank) and as six bytes (the year less 1900).
TEST(Os9Rules, DateStamps) {
    struct Case {
        Engine::Stamp stamp;
        const char* bytes;
    };
    const Case cases[] = {
  // Tue Feb 29 09:05:07 2000
        {{2000, 2, 29, 9, 5, 7, 2},
         "54 75 65 20 46 65 62 20 32 39 20 30 39 3A 30 35 3A 30 37 20 32 30 30 30 "
         "64 02 1D 09 05 07"},
 // Sun Dec  1 23:59:59 2024
        {{2024, 12, 1, 23, 59, 59, 0},
         "53 75 6E 20 44 65 63 20 20 31 20 32 33 3A 35 39 3A 35 39 20 32 30 32 34 "
         "7C 0C 01 17 3B 3B"},
    };
    for (const Case& c : cases) {
        Switches sw{true, true, os9()};
        sw.stamp = c.stamp;
        const Result r = assembleText(" DTS\n DTB", sw);
        EXPECT_EQ(r.errcnt, 0);
        EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
    }
    // Without the rule they are no directives.
    Switches off{true, true, withoutRule(&Dialect::dateStamps)};
    EXPECT_EQ(assembleText(" DTS\n DTB", off).errors(),
              (Lines{"Line 1:error Unknown opcode", "Line 2:error Unknown opcode"}));
}

// An ENDC that closes nothing: no error, but a warning at its line.
TEST(Os9Rules, StrayEndcWarns) {
    const Result r = assembleText(" NOP\n ENDC\n NOP", Switches{true, true, os9()});
    EXPECT_EQ(r.errcnt, 0);
    ASSERT_EQ(r.warnings.size(), std::size_t(1));
    EXPECT_EQ(r.warnings[0].line, 2u);
}

// Where only modules are written, the bytes outside them are an error, or
// with the rule written too, in line order; ORG and RMB there write nothing.
TEST(Os9Modules, BytesOutsideModules) {
    const char* module = " MOD E,N,$11,$81,N,0\nN FCS /A/\n EMOD\nE EQU *\n";
    const std::vector<uint8_t> alone = assembleText(module, modulesOnly()).modules;
    ASSERT_EQ(alone.size(), std::size_t(17));
    struct Case {
        std::string source;
        std::string before, after;  // the bytes written around the module
        Lines errors;               // with --modules-only
    };
    const Case cases[] = {
        {std::string(" FCC /OS/\n BRA *+4\n") + module + " FDB $1234\n",
         "4F 53 20 02", "12 34",
         {"Line 1:error Code outside a module", "Line 2:error Code outside a module",
          "Line 7:error Code outside a module"} },
        {std::string(" ORG $100\n FCB 1\n RMB 5\n ZMB 2\n") + module + " ORG 0\nV RMB 3\n FCB V",
         "01 00 00",    "00",
         {"Line 2:error Code outside a module", "Line 4:error Code outside a module",
          "Line 11:error Code outside a module"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Switches strict = modulesOnly();
        strict.dialect.modulesOnly = true;
        EXPECT_EQ(assembleText(c.source, strict).errors(), c.errors);
        const Result written = assembleText(c.source, modulesOnly());
        EXPECT_EQ(written.errcnt, 0);
        EXPECT_EQ(hexBytes(written.modules), c.before + " " + hexBytes(alone) + " " + c.after);
    }
}

// A module written as data (its header, body and CRC in FCB lines, as a
// disassembly writes it) goes into the module file as it stands; a wrong
// header parity or CRC is a warning at the line that completes it, naming
// the line the module starts on.  The bytes are written all the same.
TEST(Os9Modules, ModuleWrittenAsDataIsChecked) {
    const char* module = " MOD E,N,$11,$81,N,0\nN FCS /A/\n EMOD\nE EQU *\n";
    const std::vector<uint8_t> alone = assembleText(module, modulesOnly()).modules;
    ASSERT_EQ(alone.size(), std::size_t(17));
    // The 17 bytes as FCB lines: the header, then the rest.
    auto asData = [](std::vector<uint8_t> bytes) {
        std::string text = " NOP\n FCB ";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i == 9)
                text += "\n FCB ";
            else if (i > 0)
                text += ",";
            text += std::to_string(bytes[i]);
        }
        return text + "\n";
    };
    const uint32_t crc = uint32_t(alone[14] << 16 | alone[15] << 8 | alone[16]);
    auto hex = [](uint32_t v, int digits) {
        char text[16];
        std::snprintf(text, sizeof text, "$%0*X", digits, v);
        return std::string(text);
    };
    const std::string from = "the module written as data from line 2 has ";
    struct Case {
        int at;               // the byte whose low bit is flipped, -1 for none
        uint32_t line;        // of the warning: where the check completes
        std::string warning;  // its start; "" for none
    } cases[] = {
        {-1, 0,                                          ""                          },
        {                                  8, 2,
         from + "the header parity " + hex(alone[8] ^ 1, 2) + ", not " + hex(alone[8], 2) +
             ": it would not load"},
        { 16, 3,
         from + "the CRC " + hex(crc ^ 1,                                              6) + ", not " + hex(crc, 6) + ": it would not load"},
        {           12,  3,                                           from + "the CRC " + hex(crc,                                                                     6) + ", not $"}, // the body changed under the CRC
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = alone;
        if (c.at >= 0) bytes[std::size_t(c.at)] ^= 0x01;
        SCOPED_TRACE(c.at);
        const Result r = assembleText(asData(bytes), modulesOnly());
        EXPECT_EQ(r.errcnt, 0);
        // The NOP, then the module as written.
        EXPECT_EQ(hexBytes(r.modules), "12 " + hexBytes(bytes));
        if (c.warning.empty()) {
            EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text;
            continue;
        }
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_EQ(r.warnings[0].origin.line, c.line);
        EXPECT_EQ(r.warnings[0].text.rfind(c.warning, 0), 0u) << r.warnings[0].text;
    }
}

// Each field of MOD lands in its place in the header; the type/language
// and attributes/revision fields are bytes, and over 255 "Value out of
// range" (the 16-bit fields take any value the expression has).
TEST(Os9Modules, EachFieldInItsPlaceAndRange) {
    const char* const fields[6] = {"E", "N", "$11", "$81", "N", "0"};
    const int offset[6] = {2, 4, 6, 7, 9, 11};  // of the field in the header
    for (int i = 0; i < 6; ++i) {
        const bool byte = i == 2 || i == 3;
        struct Value {
            const char* text;
            unsigned value;
            bool fits;
        };
        const std::vector<Value> values =
            byte ? std::vector<Value>{{"255", 255, true}, {"256", 256, false}, {"-1", 0, false}}
                 : std::vector<Value>{{"$FFFF", 0xFFFF, true}, {"$1234", 0x1234, true}};
        for (const Value& v : values) {
            std::string source = " MOD ";
            for (int k = 0; k < 6; ++k)
                source += std::string(k ? "," : "") + (k == i ? v.text : fields[k]);
            source += "\nN FCS /A/\n EMOD\nE EQU *";
            SCOPED_TRACE(source);
            const Result r = assembleText(source, modulesOnly());
            if (!v.fits) {
                EXPECT_EQ(r.errors(), kRange);
                continue;
            }
            EXPECT_EQ(r.errcnt, 0);
            ASSERT_EQ(r.modules.size(), std::size_t(17));
            const std::size_t at = std::size_t(offset[i]);
            const unsigned got = byte ? r.modules[at] : r.modules[at] * 256u + r.modules[at + 1];
            EXPECT_EQ(got, v.value);
            uint8_t parity = 0;
            for (int k = 0; k < 9; ++k) parity ^= r.modules[std::size_t(k)];
            EXPECT_EQ(parity, 0xFF) << "the header parity";
        }
    }
}

// Faults of modules, each at its line (bytes outside a module are one
// only without the rule that writes them).
TEST(Os9Modules, Faults) {
    struct Fault {
        const char* source;
        Lines errors;
    };
    const Fault faults[] = {
        {" MOD E,N,$11,$81,N\nN FCS /A/\n EMOD\nE EQU *",                         {"Line 1:error MOD needs six operands"}                                },
        {" MOD E,N,$11,$81,N,0,7\nN FCS /A/\n EMOD\nE EQU *",
         {"Line 1:error MOD needs six operands"}                                                                                                         },
        {" NOP\n EMOD",                                                           {"Line 1:error Code outside a module", "Line 2:error EMOD without MOD"}},
        {" MOD E,N,$11,$81,N,0\nN FCS /A/\nE EQU *",                              {"Line 1:error MOD without EMOD"}                                      },
        {" MOD E,N,$11,$81,N,0\nN FCS /A/\n EMOD\nE EQU *\n FCB 1",
         {"Line 5:error Code outside a module"}                                                                                                          },
        {" MOD E,N,$111,$81,N,0\nN FCS /A/\n EMOD\nE EQU *",                      {"Line 1:error Value out of range"}                                    },
 // a second MOD before EMOD: the first lacks its EMOD
        {" MOD E,N,$11,$81,N,0\n MOD E,N,$11,$81,N,0\nN FCS /A/\n EMOD\nE EQU *",
         {"Line 1:error MOD without EMOD"}                                                                                                               },
    };
    // The module file kept to modules alone (--modules-only).
    Switches sw = modulesOnly();
    sw.dialect.modulesOnly = true;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.source);
        const Result r = assembleText(f.source, sw);
        EXPECT_EQ(r.errors(), f.errors);
    }
    // Without -f os9 code outside a module is no fault.
    EXPECT_EQ(assembleText(" NOP\n RTS", Switches{true, true, os9()}).errcnt, 0);
}

// The worked example: a defs file, a module with each rule, and its 54
// bytes as OS-9's own assembler writes them (tests/data/os9/demo.hex).
TEST(Os9Modules, WorkedExampleByteForByte) {
    const std::string dir = std::string(ORVEX_TEST_DATA) + "/os9";
    std::ifstream in(dir + "/demo.asm", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::ifstream hex(dir + "/demo.hex");
    std::vector<uint8_t> expected;
    for (unsigned b; hex >> std::hex >> b;) expected.push_back(uint8_t(b));
    ASSERT_EQ(expected.size(), std::size_t(54));

    DiskFiles files;
    Switches sw = modulesOnly();
    sw.files = &files;
    sw.name = dir + "/demo.asm";
    const Result r = assembleText(source, sw);
    EXPECT_EQ(r.errors(), Lines{});
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(hexBytes(r.modules), hexBytes(expected));
    EXPECT_EQ(moduleCheck(r.modules), 0x800FE3u);
}

}  // namespace
}  // namespace orvex::test
