// A written zero offset: by default 0,X is the no-offset form ,X; with the
// dialect's keepZeroOffset (--keep-zero-offset, OPT KEEPZERO) it keeps the
// 5-bit form with offset 0.  Every other form, and a zero that is not yet
// known, stays as it is.
#include <string>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

// The instruction stands on line 3; Z is defined above it, LATER below it.
std::string around(const std::string& instruction) {
    return " ORG $1000\nZ EQU 0\n " + instruction + "\nLATER EQU 0\n";
}

struct ZeroCase {
    const char* line;
    const char* off;     // without the switch, in the default dialect
    const char* on;      // with it, in the default dialect
    const char* offExt;  // without it, in the extended syntax
    const char* onExt;   // with it, in the extended syntax
};

// Postbytes by hand: ,R is $84+R, a 5-bit offset n is n+R, with R = $00 X,
// $20 Y, $40 U, $60 S; 8-bit $88+R, 16-bit $89+R, indirect adds $10.
// clang-format off
const ZeroCase kZeroCases[] = {
    {"CLR 0,S",       "6F E4",       "6F 60",       "6F E4",       "6F 60"      },
    {"STA 0,X",       "A7 84",       "A7 00",       "A7 84",       "A7 00"      },
    {"STD $00,U",     "ED C4",       "ED 40",       "ED C4",       "ED 40"      },
    {"LDA Z,X",       "A6 84",       "A6 00",       "A6 84",       "A6 00"      },
    {"LEAX 0,Y",      "30 A4",       "30 20",       "30 A4",       "30 20"      },
    {"LDD 1-1,X",     "EC 84",       "EC 00",       "EC 84",       "EC 00"      },
    {"LDA 1,X",       "A6 01",       "A6 01",       "A6 01",       "A6 01"      },
    {"LDA -1,S",      "A6 7F",       "A6 7F",       "A6 7F",       "A6 7F"      },
    {"LDA ,X",        "A6 84",       "A6 84",       "A6 84",       "A6 84"      },
    // "<" asks for the short form: the default dialect's is ,X, the
    // extended syntax's the 8-bit offset; neither is a written offset kept.
    {"LDA <0,X",      "A6 84",       "A6 84",       "A6 88 00",    "A6 88 00"   },
    {"LDA >0,X",      "A6 89 00 00", "A6 89 00 00", "A6 89 00 00", "A6 89 00 00"},
    // no indirect form has a 5-bit offset
    {"LDA [0,X]",     "A6 98 00",    "A6 98 00",    "A6 98 00",    "A6 98 00"   },
    {"LDA [Z,U]",     "A6 D8 00",    "A6 D8 00",    "A6 D8 00",    "A6 D8 00"   },
    // a forward reference takes the long form, so that both passes agree
    {"LDA LATER,X",   "A6 89 00 00", "A6 89 00 00", "A6 89 00 00", "A6 89 00 00"},
    {"STA LATER,S",   "A7 E9 00 00", "A7 E9 00 00", "A7 E9 00 00", "A7 E9 00 00"},
};
// clang-format on

Dialect keeping(Dialect d) {
    d.keepZeroOffset = true;
    return d;
}

TEST(ZeroOffset, EachFormWithAndWithoutTheSwitch) {
    struct Run {
        const char* name;
        Dialect dialect;
        const char* ZeroCase::*expected;
    };
    const Run runs[] = {
        {"default",             Dialect::standard(),                &ZeroCase::off   },
        {"default, keep zero",  keeping(Dialect::standard()),       &ZeroCase::on    },
        {"extended",            Dialect::extendedSyntax(),          &ZeroCase::offExt},
        {"extended, keep zero", keeping(Dialect::extendedSyntax()), &ZeroCase::onExt },
    };
    for (const ZeroCase& c : kZeroCases) {
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(c.line) + " (" + run.name + ")");
            // assembleText fails the test when a line's size differs between the passes.
            Result r = assembleText(around(c.line), Switches{true, true, run.dialect});
            EXPECT_EQ(hexBytes(objectBytes(r)), c.*run.expected);
            EXPECT_EQ(r.errcnt, 0);
        }
    }
}

TEST(ZeroOffset, ThePresetLeavesItOff) {
    EXPECT_FALSE(Dialect::extendedSyntax(false).keepZeroOffset);
    EXPECT_FALSE(Dialect::extendedSyntax(true).keepZeroOffset);
}

struct OptCase {
    const char* source;
    Dialect start;
    const char* bytes;
    int errors;
};

TEST(ZeroOffset, OptKeepZeroFromItsLineOn) {
    const Dialect standard = Dialect::standard(), extended = Dialect::extendedSyntax();
    // clang-format off
    const OptCase cases[] = {
        // the lines before it keep the no-offset form, and the default
        // reading stays the default one (";" is no comment)
        {" STA 0,X\n OPT KEEPZERO\n STA 0,X\n LDA #1;c\n", standard, "A7 84 A7 00 86 01", 1},
        {" opt keepzero\n CLR 0,S\n",                     standard, "6F 60",             0},
        // OPT EXTENDED and OPT PRECEDENCE after it keep it
        {" OPT KEEPZERO\n OPT EXTENDED\n STA 0,X;c\n",    standard, "A7 00",             0},
        {" OPT KEEPZERO\n OPT PRECEDENCE\n FDB 2+3*4\n STA 0,X\n",
                                                          standard, "00 0E A7 00",       0},
        // and it keeps what was on: the extended syntax from the start goes on
        {" OPT KEEPZERO\n STA 0,X;c\n",                   extended, "A7 00",             0},
        // a word that only begins like it is another option, ignored
        {" OPT KEEPZEROS\n STA 0,X\n",                    standard, "A7 84",             0},
        // the zero defined above and used after the switch: both passes agree
        {"Z EQU 0\n OPT KEEPZERO\n LDA Z,X\n LDA LATER,X\nLATER EQU 0\n",
                                                          standard, "A6 00 A6 89 00 00", 0},
    };
    // clang-format on
    for (const OptCase& c : cases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source, Switches{true, true, c.start});
        EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
        EXPECT_EQ(r.errcnt, c.errors);
    }
}

// The window shows warnings in its message area only for a run in the
// extended syntax: kept zero offsets alone leave the default dialect's
// message area as it was.
TEST(ZeroOffset, TheWindowsMessagesStayThoseOfTheDefaultDialect) {
    struct Case {
        const char* source;
        bool warningShown;
    };
    const Case cases[] = {
        {" OPT KEEPZERO\n FDB 2+3*4\n",                false},
        {" FDB 2+3*4\n",                               false},
        {" OPT EXTENDED\n FDB 2+3*4\n",                true },
        {" OPT KEEPZERO\n OPT EXTENDED\n FDB 2+3*4\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        MemoryHost host;
        host.listing = host.object = false;
        Engine engine(host);
        engine.warningsInMessages = true;
        TextReader src;
        src.openMemory(c.source);
        engine.srcfile = &src;
        engine.assemble();
        ASSERT_EQ(engine.warnings.size(), 1u);  // the order of evaluation, in either syntax
        bool shown = false;
        for (const std::string& m : host.messages)
            shown = shown || m.find(":warning ") != std::string::npos;
        EXPECT_EQ(shown, c.warningShown);
    }
}

}  // namespace
}  // namespace orvex::test
