// The 6309's operand forms line by line: its indexed modes, registers in
// pairs, TFM, the bit transfers, LDQ's 32-bit immediate and FQB, the errors
// of each, and what the switch changes.  Expected bytes are worked out from
// the HD6309's postbyte and register encodings.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

struct LineCase {
    const char* source;  // the last line is the one checked
    const char* bytes;   // its bytes
    Lines errors;        // all reports of the run
};

const Lines kNone;
Lines on(int line, const Lines& messages) { return reportsOn(line, messages); }

Dialect cpu6309(Dialect d = Dialect::standard()) {
    d.cpu6309 = true;
    return d;
}

void expectCases(const LineCase* begin, const LineCase* end, const Dialect& d) {
    for (const LineCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->source);
        Result r = assembleText(c->source, Switches{.dialect = d});
        EXPECT_EQ(hexBytes(r.lastCode), c->bytes);
        EXPECT_EQ(r.errors(), c->errors);
    }
}

// clang-format off
const LineCase kIndexed[] = {
    // W as the base: ,W  n,W (always 16 bits)  ,W++  ,--W, and indirect
    {" LDA ,W",          "A6 8F",             kNone},
    {" LDA 5,W",         "A6 AF 00 05",       kNone},
    {" LDA 0,W",         "A6 AF 00 00",       kNone},
    {" LDA -2,W",        "A6 AF FF FE",       kNone},
    {" LDA $1234,W",     "A6 AF 12 34",       kNone},
    {" LDA >5,W",        "A6 AF 00 05",       kNone},
    {"L EQU 3\n LDA L,W", "A6 AF 00 03",      kNone},
    {" LDA ,W++",        "A6 CF",             kNone},
    {" LDA ,--W",        "A6 EF",             kNone},
    {" LDA [,W]",        "A6 90",             kNone},
    {" LDA [5,W]",       "A6 B0 00 05",       kNone},
    {" LDA [,W++]",      "A6 D0",             kNone},
    {" LDA [,--W]",      "A6 F0",             kNone},
    // E, F and W as accumulator offsets on X, Y, U and S, and indirect
    {" LDA E,X",         "A6 87",             kNone},
    {" LDA E,Y",         "A6 A7",             kNone},
    {" LDA E,U",         "A6 C7",             kNone},
    {" LDA E,S",         "A6 E7",             kNone},
    {" LDA F,X",         "A6 8A",             kNone},
    {" LDA F,Y",         "A6 AA",             kNone},
    {" LDA F,S",         "A6 EA",             kNone},
    {" LDA W,X",         "A6 8E",             kNone},
    {" LDA W,U",         "A6 CE",             kNone},
    {" LDA W,S",         "A6 EE",             kNone},
    {" LDA [E,X]",       "A6 97",             kNone},
    {" LDA [F,Y]",       "A6 BA",             kNone},
    {" LDA [W,U]",       "A6 DE",             kNone},
    {" ldb [w,s]",       "E6 FE",             kNone},
    // in other instructions
    {" LEAX ,W++",       "30 CF",             kNone},
    {" JMP [W,X]",       "6E 9E",             kNone},
    {" STQ 5,W",         "10 ED AF 00 05",    kNone},
    {" LDQ [,W]",        "10 EC 90",          kNone},
    {" MULD E,Y",        "11 AF A7",          kNone},
    {" OIM #1,,W",       "61 01 8F",          kNone},
    {" AIM #1,5,W",      "62 01 AF 00 05",    kNone},
    {" EIM #$81,[$1234]", "65 81 9F 12 34",   kNone},
    // the 6809's forms stay as they were
    {" LDA A,X",         "A6 86",             kNone},
    {" LDA D,Y",         "A6 AB",             kNone},
    {" LDA ,X+",         "A6 80",             kNone},
    {" LDA 5,X",         "A6 05",             kNone},
    {" LDA [,S++]",      "A6 F1",             kNone},
    // no such forms: the opcode stays the row's first (the immediate one)
    {" LDA ,W+",         "86",                on(1, {"Syntax", "Syntax"})},
    {" LDA ,-W",         "86",                on(1, {"Syntax", "Syntax"})},
    {" LDA <5,W",        "86",                on(1, {"Syntax", "Syntax"})},
    {" LDA E,W",         "86",                on(1, {"Syntax", "Syntax"})},
    {" LDA W",           "86",                on(1, {"Syntax", "Syntax"})},
};

// TFR and EXG with the new registers; the register-to-register
// instructions take the same codes: D 0, X 1, Y 2, U 3, S 4, PC 5, W 6,
// V 7, A 8, B 9, CC A, DP B, the zero register C, E E, F F.
const LineCase kPairs[] = {
    {" TFR W,X",         "1F 61",             kNone},
    {" TFR D,W",         "1F 06",             kNone},
    {" TFR V,W",         "1F 76",             kNone},
    {" TFR PC,V",        "1F 57",             kNone},
    {" TFR E,A",         "1F E8",             kNone},
    {" TFR F,B",         "1F F9",             kNone},
    {" TFR A,E",         "1F 8E",             kNone},
    {" TFR CC,E",        "1F AE",             kNone},
    {" TFR DP,F",        "1F BF",             kNone},
    {" TFR 0,A",         "1F C8",             kNone},
    {" TFR 0,X",         "1F C1",             kNone},
    {" TFR X,0",         "1F 1C",             kNone},
    {" EXG E,F",         "1E EF",             kNone},
    {" exg w,y",         "1E 62",             kNone},
    {" TFR X,Y",         "1F 12",             kNone},
    {" ADDR A,B",        "10 30 89",          kNone},
    {" ADCR D,X",        "10 31 01",          kNone},
    {" SUBR W,Y",        "10 32 62",          kNone},
    {" SBCR E,F",        "10 33 EF",          kNone},
    {" ANDR 0,A",        "10 34 C8",          kNone},
    {" ORR CC,A",        "10 35 A8",          kNone},
    {" EORR A,CC",       "10 36 8A",          kNone},
    {" CMPR X,V",        "10 37 17",          kNone},
    // sizes must agree, except with the zero register
    {" TFR W,A",         "1F",                on(1, {"Register size mismatch"})},
    {" ADDR A,X",        "10 30",             on(1, {"Register size mismatch"})},
    {" EXG E,D",         "1E",                on(1, {"Register size mismatch"})},
    // Q and MD are no registers of a pair
    {" TFR Q,X",         "1F",                on(1, {"Syntax"})},
    {" TFR MD,A",        "1F",                on(1, {"Syntax"})},
    {" ADDR A",          "10 30",             on(1, {"Syntax"})},
};

// TFM: r+,r+ 38, r-,r- 39, r+,r 3A, r,r+ 3B, through D X Y U S only.
const LineCase kTfm[] = {
    {" TFM X+,Y+",       "11 38 12",          kNone},
    {" TFM D+,S+",       "11 38 04",          kNone},
    {" TFM U-,S-",       "11 39 34",          kNone},
    {" TFM S+,D",        "11 3A 40",          kNone},
    {" TFM Y,U+",        "11 3B 23",          kNone},
    {" tfm x-,y-",       "11 39 12",          kNone},
    {" TFM W+,X+",       "11 38",             on(1, {"Syntax"})},
    {" TFM X+,W+",       "11 38",             on(1, {"Syntax"})},
    {" TFM E+,X+",       "11 38",             on(1, {"Syntax"})},
    {" TFM PC+,X+",      "11 38",             on(1, {"Syntax"})},
    {" TFM X+,V+",       "11 38",             on(1, {"Syntax"})},
    {" TFM X+,Y-",       "11 38",             on(1, {"Syntax"})},
    {" TFM X-,Y",        "11 38",             on(1, {"Syntax"})},
    {" TFM X,Y",         "11 38",             on(1, {"Syntax"})},
    {" TFM X+",          "11 38",             on(1, {"Syntax"})},
};

// Bit transfers: the postbyte is register (CC 00, A 01, B 10), source
// bit, destination bit; then the direct address.
const LineCase kBits[] = {
    {" BAND A,1,2,$40",          "11 30 4A 40",  kNone},
    {" LDBT CC,0,7,$41",         "11 36 07 41",  kNone},
    {" STBT B,7,0,$FF",          "11 37 B8 FF",  kNone},
    {" BIEOR B,2,5,$10",         "11 35 95 10",  kNone},
    {" BOR CC,7,7,<$1234",       "11 32 3F 34",  kNone},
    {" SETDP $12\n BEOR A,0,0,$1234", "11 34 40 34", kNone},
    {"N EQU 3\nV EQU $22\n BIAND A,N,N+1,V", "11 31 5C 22", kNone},
    {" BAND A,8,2,$40",          "11 30 42 40",  on(1, {"Value out of range"})},
    {" BAND A,1,9,$40",          "11 30 49 40",  on(1, {"Value out of range"})},
    {" BAND A,1,2,$1234",        "11 30 4A 34",  on(1, {"Value out of range"})},
    {" BAND X,1,2,$40",          "11 30",        on(1, {"Syntax"})},
    {" BAND A,1,2",              "11 30",        on(1, {"Syntax"})},
};

// LDQ's immediate: 32 bits, under the opcode CD.
const LineCase kQuad[] = {
    {" LDQ #$12345678",          "CD 12 34 56 78", kNone},
    {" LDQ #1",                  "CD 00 00 00 01", kNone},
    {" LDQ #-1",                 "CD FF FF FF FF", kNone},
    {" LDQ #4294967295",         "CD FF FF FF FF", kNone},
    {" LDQ #%10000000000000000000000000000001", "CD 80 00 00 01", kNone},
    {" LDQ #$10000*3+2",         "CD 00 03 00 02", kNone},
    {" LDQ #$12345678/$100",     "CD 00 12 34 56", kNone},
    {" LDQ #$FFFF0000|$FF&$F",   "CD 00 00 00 0F", kNone},  // left to right
    {"L EQU $8001\n LDQ #L*$10000", "CD 80 01 00 00", kNone},
    {" LDQ #'A",                 "CD 00 00 00 41", kNone},
    {" ORG $1234\n LDQ #*",     "CD 00 00 12 34", kNone},
    {" LDQ #$123456789",         "CD 23 45 67 89", on(1, {"Value out of range"})},
    {" LDQ #4294967296",         "CD 00 00 00 00", on(1, {"Value out of range"})},
    {" LDQ #%100000000000000000000000000000000", "CD 00 00 00 00", on(1, {"Value out of range"})},
    {" LDQ #",                   "CD 00 00 00 00", on(1, {"Syntax"})},
    {" LDQ #1+",                 "CD 00 00 00 01", on(1, {"Syntax"})},
    // the memory forms
    {" LDQ $40",                 "10 DC 40",       kNone},
    {" LDQ $1234",               "10 FC 12 34",    kNone},
    {" LDQ 5,X",                 "10 EC 05",       kNone},
    // FQB: 32-bit words
    {" FQB 1",                   "00 00 00 01",    kNone},
    {" FQB $12345678,-2",        "12 34 56 78 FF FF FF FE", kNone},
    {" FQB $1234,$5678*$10000",  "00 00 12 34 56 78 00 00", kNone},
    {" FQB 1,",                  "00 00 00 01 00 00 00 00", on(1, {"Syntax"})},
    {" FQB $100000000",          "00 00 00 00",    on(1, {"Value out of range"})},
};

// The extended syntax's readings apply to the 32-bit expressions as well.
const LineCase kQuadExtended[] = {
    {" LDQ #$FFFF<<16 ; shifted",  "CD FF FF 00 00", kNone},
    {" LDQ #~0",                   "CD FF FF FF FF", kNone},
    {" LDQ #12345678H",            "CD 12 34 56 78", kNone},
    {" LDQ #@37777777777",         "CD FF FF FF FF", kNone},
    {" LDQ #(1+2)*$1000000",       "CD 03 00 00 00", kNone},
    {" LDQ #-(1)",                 "CD FF FF FF FF", kNone},
    {" LDQ # 5",                   "CD 00 00 00 05", kNone},
    {" FQB $01020304^$01000000",   "00 02 03 04",    kNone},
    {" LDQ #123456789AH",          "CD 34 56 78 9A", on(1, {"Value out of range"})},
    // blanks after the commas of every 6309 operand
    {" BAND A, 1, 2, $40",         "11 30 4A 40",    kNone},
    {" TFM X+, Y+",                "11 38 12",       kNone},
    {" OIM #1, 5, X",              "61 01 05",       kNone},
    {" FQB 1, 2",                  "00 00 00 01 00 00 00 02", kNone},
    {" ADDR A, B",                 "10 30 89",       kNone},
    {" TFR W, 0",                  "1F 6C",          kNone},
    {" LDA 5, W",                  "A6 AF 00 05",    kNone},
    {" LDA E, X",                  "A6 87",          kNone},
    // registers of two sizes are taken, with a warning
    {" EXG B,W",                   "1E 96",          kNone},
    {" ADDR F,X",                  "10 30 F1",       kNone},
};

// Memory with an immediate byte: #byte, then a direct, indexed or extended operand.
const LineCase kMemImm[] = {
    {" OIM #$0F,$40",            "01 0F 40",       kNone},
    {" AIM #$F0,1,X",            "62 F0 01",       kNone},
    {" EIM #1,$1234",            "75 01 12 34",    kNone},
    {" TIM #$80,<$1234",         "0B 80 34",       kNone},
    {" TIM #$80,>$12",           "7B 80 00 12",    kNone},
    {" OIM #1,[$1234]",          "61 01 9F 12 34", kNone},
    // a PC-relative offset counts from the end, past the immediate byte
    {"L OIM #1,L,PCR",           "61 01 8C FC",    kNone},
    {"L NOP\n RMB 200\n OIM #1,L,PCR", "61 01 8D FF 32", kNone},
    {" OIM #256,$40",            "01 00 40",       on(1, {"Value out of range"})},
    {" OIM $40",                 "01",             on(1, {"Syntax"})},
    {" OIM #1",                  "01",             on(1, {"Syntax"})},
    // LDMD and BITMD: an immediate byte only
    {" LDMD #1",                 "11 3D 01",       kNone},
    {" BITMD #$80",              "11 3C 80",       kNone},
    {" LDMD $40",                "11 3D 00",       on(1, {"Syntax"})},
};
// clang-format on

TEST(HD6309, IndexedModes) { expectCases(std::begin(kIndexed), std::end(kIndexed), cpu6309()); }
TEST(HD6309, RegisterPairs) { expectCases(std::begin(kPairs), std::end(kPairs), cpu6309()); }
TEST(HD6309, BlockMoves) { expectCases(std::begin(kTfm), std::end(kTfm), cpu6309()); }
TEST(HD6309, BitTransfers) { expectCases(std::begin(kBits), std::end(kBits), cpu6309()); }
TEST(HD6309, QuadImmediateAndFqb) { expectCases(std::begin(kQuad), std::end(kQuad), cpu6309()); }
TEST(HD6309, MemoryWithImmediate) {
    expectCases(std::begin(kMemImm), std::end(kMemImm), cpu6309());
}
TEST(HD6309, WithTheExtendedSyntax) {
    expectCases(std::begin(kQuadExtended), std::end(kQuadExtended),
                cpu6309(Dialect::extendedSyntax()));
}

// The same source without and with the switch: without it nothing of the
// 6309 is known, and E, F and W are names.
struct SwitchCase {
    const char* source;
    const char* without;
    Lines withoutErrors;
    const char* with;
    Lines withErrors;
};

// clang-format off
const SwitchCase kSwitch[] = {
    {"E EQU 5\n LDA E,X",     "A6 05",    kNone,                       "A6 87",          kNone},
    {"F EQU 5\n LDA F,Y",     "A6 25",    kNone,                       "A6 AA",          kNone},
    {"W EQU $10\n LDX W",     "9E 10",    kNone,                       "8E",             on(2, {"Syntax", "Syntax"})},
    {"W EQU $10\n LDA W,X",   "A6 88 10", kNone,                       "A6 8E",          kNone},
    {"V NOP\n BRA V",         "20 FD",    kNone,                       "20 FD",          kNone},
    {" TFR W,X",              "1F",       on(1, {"Syntax"}),           "1F 61",          kNone},
    {" TFR A,0",              "1F",       on(1, {"Syntax"}),           "1F 8C",          kNone},
    {" LDA ,W",               "86",       on(1, {"Syntax", "Syntax"}), "A6 8F",          kNone},
    {" LDQ #1",               "",         on(1, {"Unknown opcode"}),   "CD 00 00 00 01", kNone},
    {" FQB 1",                "",         on(1, {"Unknown opcode"}),   "00 00 00 01",    kNone},
    {" SEXW",                 "",         on(1, {"Unknown opcode"}),   "14",             kNone},
    {" TFR X,Y",              "1F 12",    kNone,                       "1F 12",          kNone},
    {" TFR A,X",              "1F",       on(1, {"Register size mismatch"}), "1F",       on(1, {"Register size mismatch"})},
    {" LDA E",                "B6 00 00",    on(1, {"Undefined label"}),  "86",             on(1, {"Syntax", "Syntax"})},
};
// clang-format on

TEST(HD6309, SwitchOffAndOn) {
    for (const SwitchCase& c : kSwitch) {
        SCOPED_TRACE(c.source);
        Result off = assembleText(c.source);
        EXPECT_EQ(hexBytes(off.lastCode), c.without);
        EXPECT_EQ(off.errors(), c.withoutErrors);
        Result with = assembleText(c.source, Switches{.dialect = cpu6309()});
        EXPECT_EQ(hexBytes(with.lastCode), c.with);
        EXPECT_EQ(with.errors(), c.withErrors);
    }
}

// OPT 6309 from its line on, in both passes; OPT EXTENDED and the extended
// preset keep it, and it keeps the extended syntax.
TEST(HD6309, OptSwitchesFromItsLineOn) {
    struct Case {
        const char* source;
        bool extended;  // the run starts in the extended syntax
        const char* bytes;
        Lines errors;
    };
    // clang-format off
    const Case cases[] = {
        {" LDQ #1\n OPT 6309\n LDQ #1",            false, "CD 00 00 00 01", on(1, {"Unknown opcode"})},
        {" OPT 6309\n LDW #L\nL LDQ #L",           false, "CD 00 00 00 04", kNone},
        {" opt 6309\n CLRW",                       false, "10 5F",          kNone},
        {" OPT 6309\n OPT EXTENDED\n LDQ #-1 ;c",  false, "CD FF FF FF FF", kNone},
        {" OPT EXTENDED\n OPT 6309\n LDQ #~1 ;c",  false, "CD FF FF FF FE", kNone},
        {" OPT 6309\n OPT PRECEDENCE\n LDQ #1+2*3", false, "CD 00 00 00 07", kNone},
        {" OPT 6309\n LDQ #1+2*3",                 false, "CD 00 00 00 09", kNone},
        {" OPT 6309\n LDQ #1;c",                   false, "CD 00 00 00 01", on(2, {"Syntax"})},
        {" OPT 6309\n LDQ #1;c",                   true,  "CD 00 00 00 01", kNone},
        {" OPT 63090\n LDQ #1",                    false, "",               on(2, {"Unknown opcode"})},
        // the kept zero offsets and the 6309 each keep the other
        {" OPT KEEPZERO\n OPT 6309\n LDA 0,X", false, "A6 00", kNone},
        {" OPT 6309\n OPT KEEPZERO\n LDA 0,W", false, "A6 AF 00 00", kNone},
        {" OPT 6309\n OPT KEEPZERO\n OPT EXTENDED\n CLRW ;c", false, "10 5F", kNone},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Switches sw;
        if (c.extended) sw.dialect = Dialect::extendedSyntax();
        Result r = assembleText(c.source, sw);
        EXPECT_EQ(hexBytes(r.lastCode), c.bytes);
        EXPECT_EQ(r.errors(), c.errors);
    }
}

// A run without the switch keeps the first 6309 mnemonic it met, for the
// front end's hint; any other unknown mnemonic, or a run with the switch,
// keeps none.
TEST(HD6309, FirstMnemonicMetWithoutTheSwitch) {
    struct Case {
        const char* source;
        Dialect dialect;
        const char* met;
    };
    const Case cases[] = {
        {" FOO\n CLRW\n LDQ #1", Dialect::standard(),       "CLRW"},
        {" ldq #1",              Dialect::extendedSyntax(), "LDQ" },
        {" FOO\n BAR",           Dialect::standard(),       ""    },
        {" LDQ #1",              cpu6309(),                 ""    },
        {" NOP",                 Dialect::standard(),       ""    },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(assembleText(c.source, Switches{.dialect = c.dialect}).met6309, c.met);
    }
}

// The 6309's switch leaves the default dialect's own hint as it is: a line
// the extended syntax would take still gets it, and a 6309 mnemonic never.
TEST(HD6309, TheDefaultDialectsHintStays) {
    EXPECT_EQ(assembleText(" LDB #-1", Switches{.dialect = cpu6309()}).hint.kind,
              HintKind::kSignedByte);
    Result r = assembleText(" LDQ #1\n LDB #-1");
    EXPECT_EQ(r.hint.kind, HintKind::kSignedByte);
    EXPECT_EQ(r.hint.line, 2u);
    EXPECT_EQ(r.met6309, "LDQ");
}

// A pair of two sizes in the extended syntax: the warning names the 6309's
// registers, each in both places; the zero register goes with either size.
TEST(HD6309, MixedSizesWarnWithTheirNames) {
    const std::pair<const char*, const char*> cases[] = {
        {" EXG B,W",  "register sizes differ: B has 8 bits, W 16"},
        {" TFR W,A",  "register sizes differ: W has 16 bits, A 8"},
        {" EXG V,E",  "register sizes differ: V has 16 bits, E 8"},
        {" TFR E,V",  "register sizes differ: E has 8 bits, V 16"},
        {" ADDR F,X", "register sizes differ: F has 8 bits, X 16"},
        {" TFR D,F",  "register sizes differ: D has 16 bits, F 8"},
        {" TFR 0,X",  ""                                         },
        {" TFR 0,E",  ""                                         },
        {" EXG W,0",  ""                                         },
        {" EXG F,0",  ""                                         },
    };
    for (const auto& [source, warning] : cases) {
        SCOPED_TRACE(source);
        Result r = assembleText(source, Switches{.dialect = cpu6309(Dialect::extendedSyntax())});
        EXPECT_EQ(r.errcnt, 0);
        if (*warning == '\0') {
            EXPECT_TRUE(r.warnings.empty());
            continue;
        }
        ASSERT_EQ(r.warnings.size(), 1u);
        EXPECT_EQ(r.warnings[0].text, warning);
    }
}

// The listing's hex field and the S-records take the longer instructions.
TEST(HD6309, ListingAndObject) {
    Result r =
        assembleText(" ORG $100\n LDQ #$12345678\n FQB 1,2\n", Switches{.dialect = cpu6309()});
    Lines lines = r.listingLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "00002 0100 CD12345678    LDQ #$12345678");
    EXPECT_EQ(lines[2], "00003 0105 000000010000  FQB 1,2");
    EXPECT_EQ(lines[3], "      010B 0002        ");
    // S1, 13 bytes at $0100: count $10, checksum of 10 01 00 CD ... 02
    EXPECT_EQ(r.object, "S1100100CD1234567800000001000000020A\r\nS9030000FC\r\n");
}

}  // namespace
}  // namespace orvex::test
