// Expressions evaluated directly on an engine whose state is set by hand:
// location counter $1000, current line 10, LABEL ($1010) defined on line 5,
// LATER ($2000) defined on line 20.
#include <cstring>

#include <gtest/gtest.h>

#include "harness.h"

namespace orvex::test {
namespace {

class Expression : public ::testing::Test {
  protected:
    MemoryHost host;
    Engine engine{host};

    void SetUp() override {
        host.listing = false;
        host.object = false;
        engine.pass = 2;
        engine.loc = 0x1000;
        engine.lineno = 10;
        define("LABEL", 0x1010, 5);
        define("LATER", 0x2000, 20);
    }
    void define(const char* name, uint16_t value, uint32_t line) {
        int slot = engine.symbols.freeSlot();
        engine.symbols.namecpy(slot, name);
        engine.symbols[slot].val = value;
        engine.symbols[slot].line = line;
    }
    uint16_t eval(const char* text) {
        std::strcpy(engine.linebuf, text);
        engine.pos = 0;
        return engine.expr();
    }
};

struct Case {
    const char* text;
    uint16_t value;
    uint32_t maxref;
    int pos;  // where the expression stopped
    int reports;
};

constexpr uint32_t FWD = kForwardMark;

// clang-format off
const Case kCases[] = {
    // text          value   maxref pos reports
    {"2+3*4",        0x0014, 0,     5,  0},  // no precedence: (2+3)*4
    {"10-2-3",       0x0005, 0,     6,  0},
    {"-1",           0xFFFF, 0,     2,  0},
    {"-6/2",         0x7FFD, 0,     4,  0},  // FFFA / 2, unsigned
    {"10/3",         0x0003, 0,     4,  0},
    {"$FF&%1010",    0x000A, 0,     9,  0},
    {"$ff|$100",     0x01FF, 0,     8,  0},
    {"'A+1",         0x0042, 0,     4,  0},
    {"'a",           0x0061, 0,     2,  0},  // no case change in a character constant
    {"''",           0x0027, 0,     2,  0},
    {"'",            0x0020, 0,     1,  0},  // at the end of the line: a blank
    {"*+3",          0x1003, 0,     3,  0},
    {"**2",          0x2000, 0,     3,  0},  // location counter times 2
    {"$12345",       0x2345, 0,     6,  0},
    {"70000",        0x1170, 0,     5,  0},
    {"LABEL+2",      0x1012, 5,     7,  0},
    {"label+2",      0x1012, 5,     7,  0},
    {"LATER-LABEL",  0x0FF0, 20,    11, 0},
    {"UNDEF+5",      0x0005, FWD,   7,  1},
    {"1 + 2",        0x0001, 0,     1,  0},  // a blank ends the expression
    {"'A'",          0x0041, 0,     2,  0},  // the closing quote is left to the caller
    {"3*-1",         0x0000, 0,     3,  1},  // a sign only at the start
    {"",             0x0000, 0,     0,  1},  // empty: Syntax, pos stays on the end
    {"$",            0x0000, 0,     1,  0},
    {"%",            0x0000, 0,     1,  0},
    {"12AB",         0x000C, 0,     2,  0},
    {"%102",         0x0002, 0,     3,  0},
    {"$1G",          0x0001, 0,     2,  0},
    {"65535+1",      0x0000, 0,     7,  0},
    {"-$8000",       0x8000, 0,     6,  0},
    {"LABEL1234",    0x0000, FWD,   9,  1},  // looked up as LABEL123: all 9 read
    {"LATER+UNDEF+LABEL", 0x3010, FWD, 17, 1},  // the mark stays once set
    {"A$B",          0x0000, FWD,   3,  1},  // "$" belongs to an identifier
    {"._",           0x0000, FWD,   2,  1},
    {"#5",           0x0000, 0,     1,  1},  // "#" cannot begin a term; 5 is no operator
    {"5,X",          0x0005, 0,     1,  0},
    {"LABEL&$FF|$0F00", 0x0F10, 5,  15, 0},
    {"+5",           0x0005, 0,     2,  0},  // a leading plus, like a leading minus
    {"+$10",         0x0010, 0,     4,  0},
    {"300*300",      0x5F90, 0,     7,  0},  // 90000 keeps its low 16 bits, unreported
    {"'\xE9",        0x00E9, 0,     2,  0},  // a character of $80 and above is not sign-extended
    {"'\x80+1",      0x0081, 0,     4,  0},
};
// clang-format on

TEST_F(Expression, TableOfValuesMaxrefAndStopPosition) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        int before = engine.errcnt;
        EXPECT_EQ(eval(c.text), c.value);
        EXPECT_EQ(engine.maxref, c.maxref);
        EXPECT_EQ(engine.pos, c.pos);
        EXPECT_EQ(engine.errcnt - before, c.reports);
    }
}

TEST_F(Expression, ForwardReferenceIsMarkedInBothPasses) {
    // Pass 2: LATER is in the table with a later line.
    eval("LATER-LABEL");
    EXPECT_TRUE(engine.forward());
    eval("LABEL+2");
    EXPECT_FALSE(engine.forward());
    // Pass 1: LATER is not yet defined and counts as 0, unreported.
    engine.symbols.clear();
    define("LABEL", 0x1010, 5);
    engine.pass = 1;
    EXPECT_EQ(eval("LATER-LABEL"), 0xEFF0);
    EXPECT_EQ(engine.maxref, kForwardMark);
    EXPECT_TRUE(engine.forward());
    EXPECT_EQ(engine.errcnt, 0);
}

TEST_F(Expression, UndefinedNameAddsNoSymbol) {
    int before = engine.symbols.size();
    eval("NOSUCH");
    EXPECT_EQ(engine.symbols.size(), before);
    EXPECT_EQ(engine.symbols.freeSlot(), before);
}

TEST_F(Expression, ZeroDivisorAbandonsPass2AndNamesTheLine) {
    try {
        eval("5/0");
        FAIL() << "no exception";
    } catch (const ZeroDivisor& e) {
        EXPECT_EQ(e.line(), 10u);
        EXPECT_NE(std::string(e.what()).find("10"), std::string::npos);
    }
    // A divisor that is zero only because its symbol comes later: pass 1 goes on.
    engine.pass = 1;
    EXPECT_EQ(eval("100/NOTYET"), 0);
}

TEST(ZeroDivisorRun, ForwardDivisorAssemblesCorrectly) {
    Result r = assembleText(" FDB 100/FOUR\nFOUR EQU 4\n LDA #10/FOUR\n");
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(r.lastCode), "86 02");
    EXPECT_EQ(r.object, "S10700000019860257\r\nS9030000FC\r\n");  // 100/4 = $0019
}

TEST(ZeroDivisorRun, RealZeroDivisorStopsBeforeAnyTotal) {
    MemoryHost host;
    Engine engine(host);
    TextReader src;
    src.openMemory(" NOP\n LDA #1/0\n NOP\n");
    std::string listing;
    TextWriter lst;
    lst.openMemory(&listing);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    EXPECT_THROW(engine.assemble(), ZeroDivisor);
    lst.close();
    EXPECT_EQ(listing.find("Total errors"), std::string::npos);
    // The object holds the bytes of the lines before the abandoned one, and no entry.
    EXPECT_EQ(engine.object.bytesInOrder(), std::vector<uint8_t>{0x12});
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace orvex::test
