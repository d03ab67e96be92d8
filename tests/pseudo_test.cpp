// Pseudo-operations: origin, data, symbol values, reserved space, direct page.
#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* source;  // the last line is the one whose bytes are checked
    const char* bytes;
    Lines errors;
    int loc;  // location counter after the source, or -1 when it does not matter
};

// clang-format off
const Case kCases[] = {
    // ORG
    {"START ORG $1000\n FDB START,*\n",      "10 00 10 02", {}, 0x1004},
    {" ORG\n NOP\n",                         "12", {"Line 1:error Syntax"}, 1},
    {" ORG LATER\nLATER EQU 2\n",            "", {"Line 1:error Forward reference label"}, -1},

    // FCC
    {" FCC /ABC/",                           "41 42 43", {}, 3},
    {" FCC 'A B'",                           "41 20 42", {}, 3},
    {" FCC /AB",                             "41 42", {}, 2},
    {" FCC /AB/X",                           "41 42", {"Line 1:error Syntax"}, 2},
    {" FCC //",                              "", {}, 0},
    {" FCC",                                 "", {"Line 1:error Syntax"}, 0},
    {" FCC /a\tb/ comment",                  "61 09 62", {}, 3},
    {" FCC ABCA",                            "42 43", {}, 2},  // any delimiter
    // an open string on a line shorter than the one before ends with its own line
    {" FCC /ABCDEFGHIJ/\n FCC /XY",          "58 59", {}, 12},

    // FCB and FDB
    {" FCB 1,2,3",                           "01 02 03", {}, 3},
    {" FCB $1234",                           "34", {}, 1},
    {" FCB -1",                              "FF", {}, 1},
    {" ORG $1000\n FCB *,*",                 "00 01", {}, 0x1002},
    {" ORG $1000\n FDB *,*",                 "10 00 10 02", {}, 0x1004},
    {" FCB",                                 "00", {"Line 1:error Syntax"}, 1},
    {" FDB",                                 "00 00", {"Line 1:error Syntax"}, 2},
    {" FCB 1,",                              "01 00", {"Line 1:error Syntax"}, 2},
    {" FCB 1;2",                             "01", {"Line 1:error Syntax"}, 1},
    {" FDB $1234 comment",                   "12 34", {}, 2},
    {" FDB +$10",                            "00 10", {}, 2},
    {" FDB 300*300",                         "5F 90", {}, 2},  // 90000, cut to 16 bits
    {" FDB '\xE9",                           "00 E9", {}, 2},  // not sign-extended
    {" FCB '\xE9",                           "E9", {}, 1},

    // EQU and SET
    {"X EQU *\n FDB X",                      "00 00", {}, 2},
    {" ORG $40\nX EQU *+2\n FDB X",          "00 42", {}, 0x42},
    {" EQU 5",                               "", {"Line 1:error No label for EQU or SET"}, 0},
    {" SET 5",                               "", {"Line 1:error No label for EQU or SET"}, 0},
    {"V SET 1\nV SET V*3\nV SET V+1\n FCB V", "04", {}, 1},

    // RMB
    {" ORG $100\nBUF RMB 10\n FDB BUF,*",    "01 00 01 0C", {}, 0x10E},
    {" RMB N\nN EQU 4\n NOP",                "12", {"Line 1:error Forward reference label"}, -1},
    // a comment line after RMB reserves nothing more
    {" ORG $100\n RMB 10\n* note\n FDB *",   "01 0A", {}, 0x10C},

    // SETDP
    {" SETDP $12\n LDA $1234",               "96 34", {}, 2},
    // a later SETDP does not reach back: LDA stays extended in pass 2 too
    {" LDA $1234\n SETDP $12\n FDB *",       "00 03", {}, 5},
    {" SETDP $100\n LDA $0034",              "96 34", {"Line 1:error Value out of range"}, 2},
    // pass 1 still had page 0 here: the report warns that the line may move
    {" SETDP P\nP EQU $12\n LDA $1234",      "96 34", {"Line 1:error Forward reference label"}, -1},

    // read and ignored
    {" PAG anything\n TTL A title\n NAM x\n SPC 3\n OPT l\n END START\n NOP", "12", {}, 1},
};
// clang-format on

TEST(Pseudo, TableOfBytesErrorsAndLocation) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        EXPECT_EQ(hexBytes(r.lastCode), c.bytes);
        EXPECT_EQ(r.errors(), c.errors);
        if (c.loc >= 0) {
            EXPECT_EQ(r.lastLoc, c.loc);
        }
    }
}

TEST(Pseudo, FcbAndFdbHoldAtMost64Bytes) {
    std::string fcb = " FCB 0";
    for (int i = 1; i < 65; ++i) fcb += "," + std::to_string(i);
    Result r = assembleText(fcb + "\nNEXT EQU *\n FDB NEXT\n");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Syntax"});
    EXPECT_EQ(hexBytes(r.lastCode), "00 40");  // 64 bytes placed, the 65th dropped

    std::string fdb = " FDB 0";
    for (int i = 1; i < 33; ++i) fdb += "," + std::to_string(i);
    r = assembleText(fdb + "\nNEXT EQU *\n FDB NEXT\n");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Syntax"});
    EXPECT_EQ(hexBytes(r.lastCode), "00 40");
}

// A list that fills the 64 bytes exactly is whole; one byte more is
// reported.  NEXT shows where the location counter went on.
TEST(Pseudo, DataListsThatFillTheLineExactly) {
    struct Fill {
        bool extended;
        const char* directive;
        int items;
        Lines errors;
        const char* next;
    };
    const Lines kNone;
    // clang-format off
    const Fill cases[] = {
        {false, "FCB", 64, kNone, "00 40"},
        {false, "FDB", 32, kNone, "00 40"},
        {false, "FCB", 65, {"Line 1:error Syntax"}, "00 40"},
        {false, "FDB", 33, {"Line 1:error Syntax"}, "00 40"},
        {true,  "FCB", 64, kNone, "00 40"},
        {true,  "FDB", 32, kNone, "00 40"},
        {true,  "FCB", 65, {"Line 1:error Value out of range"}, "00 40"},
        {true,  "FDB", 33, {"Line 1:error Value out of range"}, "00 40"},
    };
    // clang-format on
    for (const Fill& c : cases) {
        std::string line = std::string(" ") + c.directive + " 1";
        for (int i = 1; i < c.items; ++i) line += ",1";
        SCOPED_TRACE(line);
        Dialect d = c.extended ? Dialect::extendedSyntax() : Dialect::standard();
        Result r = assembleText(line + "\nNEXT EQU *\n FDB NEXT\n", Switches{true, true, d});
        EXPECT_EQ(r.errors(), c.errors);
        EXPECT_EQ(hexBytes(r.lastCode), c.next);
    }
    // A string of the extended syntax fills the line the same way.
    Result r = assembleText(" FCB \"" + std::string(64, 'A') + "\"\nNEXT EQU *\n FDB NEXT\n",
                            Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(r.lastCode), "00 40");
    r = assembleText(" FCB \"" + std::string(65, 'A') + "\"\nNEXT EQU *\n FDB NEXT\n",
                     Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Value out of range"});
    EXPECT_EQ(hexBytes(r.lastCode), "00 40");
}

// FCN's zero byte counts against the line's 64 bytes: 63 characters and
// the zero fill it; with 64 the zero is dropped and reported, as with FCC.
TEST(Pseudo, FcnZeroByteWithinTheLine) {
    struct Fcn {
        int length;
        Lines errors;
        const char* next;  // the address after the line
    };
    const Fcn cases[] = {
        {63, {},                                  "00 40"},
        {64, {"Line 1:error Value out of range"}, "00 40"},
    };
    for (const Fcn& c : cases) {
        SCOPED_TRACE(c.length);
        Result r = assembleText(" FCN /" + std::string(std::size_t(c.length), 'A') +
                                    "/\nNEXT EQU *\n FDB NEXT\n",
                                Switches{true, true, Dialect::extendedSyntax()});
        EXPECT_EQ(r.errors(), c.errors);
        EXPECT_EQ(hexBytes(r.lastCode), c.next);
        std::vector<uint8_t> expected(std::size_t(c.length), 0x41);
        if (c.length < 64) expected.push_back(0);
        expected.push_back(0x00);  // FDB NEXT
        expected.push_back(0x40);
        EXPECT_EQ(hexBytes(objectBytes(r)), hexBytes(expected));
    }
}

TEST(Pseudo, EquWithForwardReferenceGetsItsValueAndForcesLongForms) {
    // EQF rests on a forward reference: every use takes the long form, and
    // an ORG that uses it is reported.  Line 1 uses EQF before pass 2 has
    // defined it, while it still has pass 1's value 0: reported.
    Result r = assembleText(" LDA EQF,X\nEQF EQU LATER\nLATER EQU 3\n LDA EQF,X\n");
    EXPECT_EQ(hexBytes(r.lastCode), "A6 89 00 03");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Forward reference label: EQF"});
    r = assembleText("EQF EQU LATER\nLATER EQU 3\n ORG EQF\n NOP\n");
    EXPECT_EQ(r.errors(), Lines{"Line 3:error Forward reference label"});
    EXPECT_EQ(r.object, "S104000312E6\r\nS9030000FC\r\n");
}

TEST(Pseudo, OrgLabelTakesTheNewOrigin) {
    Result r = assembleText(" NOP\nHERE ORG $2000\n FDB HERE\n");
    EXPECT_EQ(hexBytes(r.lastCode), "20 00");
    // In the listing an ORG line shows the new origin.
    EXPECT_EQ(r.listingLines()[1].substr(0, 10), "00002 2000");
}

}  // namespace
}  // namespace orvex::test
