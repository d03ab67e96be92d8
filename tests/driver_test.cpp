// The two-pass driver, the field scanner and error reporting, seen through
// the listing and the message area.
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"
#include "output/srecord.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

// --- fields of a line ----------------------------------------------------

struct FieldCase {
    const char* line;
    const char* bytes;    // of the line, in hexadecimal
    const char* errors;   // the report lines, joined by "|"
    const char* symbols;  // names the symbol table lists, joined by " "
};

// A listing line of a source line: line number, address, the 12-character
// hex field, the source text from column 25.
std::string srcLine(int n, const char* addr, const std::string& hex, const std::string& text) {
    char num[16];
    std::snprintf(num, sizeof num, "%05d", n);
    return std::string(num) + " " + addr + " " + hex + std::string(12 - hex.size(), ' ') + " " +
           text;
}

std::string join(const Lines& lines, const char* sep) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : sep) + l;
    return s;
}

Lines symbolNames(const Result& r) {
    // Entries are "VVVV A NAME    " in rows of four after "SYMBOL TABLE".
    Lines names;
    Lines lines = r.listingLines();
    bool inTable = false;
    for (const std::string& l : lines) {
        if (l == "SYMBOL TABLE") inTable = true;
        if (!inTable || l.size() < 15 || l.rfind("Total", 0) == 0 || l == "SYMBOL TABLE") continue;
        for (std::size_t at = 0; at + 15 <= l.size(); at += 18) {
            std::string name = l.substr(at + 7, 8);
            name.erase(name.find_last_not_of(' ') + 1);
            names.push_back(name);
        }
    }
    return names;
}

// clang-format off
const FieldCase kFieldCases[] = {
    // line                 bytes     errors                          symbols
    {"LOOP",                "",       "",                             "LOOP"},
    {"loop nop",            "12",     "",                             "LOOP"},
    {"LOOP:NOP",            "12",     "",                             "LOOP"},
    {":NOP",                "12",     "",                             ""},
    {"LOOP:: NOP",          "",       "Line 1:error Unknown opcode",  "LOOP"},
    {" NOP;COMMENT",        "",       "Line 1:error Unknown opcode",  ""},
    {" NOP ;COMMENT",       "12",     "",                             ""},
    {"\tNOP",               "12",     "",                             ""},
    {" LdA #1",             "86 01",  "",                             ""},
    {" *",                  "",       "Line 1:error Unknown opcode",  ""},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234 NOP", "12", "",                  "ABCDEFGH"},
    {" abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "", "Line 1:error Unknown opcode", ""},
    {" ldaa #1",            "",       "Line 1:error Unknown opcode",  ""},
    {" psha anything at all", "34 02", "",                            ""},
    {" END",                "",       "",                             ""},
    {" End",                "",       "",                             ""},
};
// clang-format on

TEST(Fields, LabelMnemonicAndOperandFields) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.line);
        Result r = assembleText(std::string(c.line) + "\n");
        EXPECT_EQ(hexBytes(r.lastCode), c.bytes);
        EXPECT_EQ(join(r.errors(), "|"), c.errors);
        EXPECT_EQ(join(symbolNames(r), " "), c.symbols);
    }
}

TEST(Fields, NamesAreCutToEightCharactersAndFoldedToUpperCase) {
    Result r = assembleText("COUNTER12 EQU 1\nCOUNTER1 EQU 2\nloop EQU 3\n FCB counter1,LOOP\n");
    EXPECT_EQ(hexBytes(r.lastCode), "02 03");
    EXPECT_EQ(join(symbolNames(r), " "), "COUNTER1 LOOP");
    EXPECT_EQ(r.errcnt, 0);
}

// --- the driver ------------------------------------------------------------

TEST(Driver, EmptySourceGivesOnlyTheTotals) {
    Result r = assembleText("");
    EXPECT_EQ(r.listing, "Total errors=0\r\n");
    EXPECT_EQ(r.object, "S9030000FC\r\n");
    EXPECT_EQ(r.messages, Lines{"Total errors=0"});
}

TEST(Driver, LinesAfterEndAreAssembled) {
    Result r = assembleText(" ORG $100\n END\n NOP\nAFTER RTS\n");
    EXPECT_EQ(r.object, "S10501001239AE\r\nS9030000FC\r\n");
    EXPECT_EQ(join(symbolNames(r), " "), "AFTER");
}

TEST(Driver, CommentLineMovesNothing) {
    Result r = assembleText(" ORG $10\n*LABEL NOP\n NOP\n");
    Lines l = r.listingLines();
    EXPECT_EQ(l[1], "00002" + std::string(19, ' ') + "*LABEL NOP");
    EXPECT_EQ(l[2], srcLine(3, "0010", "12", " NOP"));
    EXPECT_TRUE(symbolNames(r).empty());
}

TEST(Driver, LabelWithoutMnemonicTakesTheAddress) {
    Result r = assembleText(" ORG $20\nHERE\n NOP\n FDB HERE\n");
    EXPECT_EQ(hexBytes(r.lastCode), "00 20");
    EXPECT_EQ(r.listingLines()[1], srcLine(2, "0020", "", "HERE"));
}

TEST(Driver, RedefinitionIsReportedOnTheSecondOrdinaryLineOnly) {
    Result r = assembleText(" ORG $100\n*\nLOOP NOP\n*\n*\n*\n*\n*\nLOOP NOP\n FDB LOOP\n");
    EXPECT_EQ(r.errors(), Lines{"Line 9:error Redefined label"});
    EXPECT_EQ(hexBytes(r.lastCode), "01 00");  // the first definition's value
}

TEST(Driver, OrdinaryLabelLaterDefinedByEqu) {
    Result r = assembleText("X NOP\nX EQU 5\n FCB X\n");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Redefined label"});
    EXPECT_EQ(hexBytes(r.lastCode), "05");
}

TEST(Driver, RepeatedEquAndSetAreNoRedefinition) {
    Result r = assembleText("A1 EQU 1\nA1 EQU 2\nS SET 1\n FCB S\nS SET S+1\n FCB S,A1\n");
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(r.lastCode), "02 02");
}

TEST(Driver, OverlongLineIsCutTo255Characters) {
    std::string line = " FCC /" + std::string(300, 'A');
    Result r = assembleText(line + "\n NOP\n");
    Lines l = r.listingLines();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[1].substr(24), line.substr(0, 255));
    // 249 characters of string: the first 64 bytes stay, reported once.
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Value out of range"});
}

TEST(Driver, LongFccKeepsItsSizeInBothPasses) {
    std::string s = " FCC /" + std::string(70, 'B') + "/\nNEXT NOP\n FDB NEXT\n";
    Result r = assembleText(s);
    EXPECT_EQ(hexBytes(r.lastCode), "00 40");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Value out of range"});
}

TEST(Driver, AssemblingTwiceGivesTheSameResult) {
    MemoryHost host;
    Engine engine(host);
    const char* source = "A EQU 1\nBB NOP\n LDA BB\n FCB UNDEF\n";
    std::string first[2], second[2];
    for (std::string* out : {first, second}) {
        TextReader src;
        src.openMemory(source);
        TextWriter lst, obj;
        lst.openMemory(&out[0]);
        obj.openMemory(&out[1]);
        engine.srcfile = &src;
        engine.lstfile = &lst;
        engine.assemble();
        writeSrecords(engine.object, obj);
        lst.close();
        obj.close();
    }
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    ASSERT_EQ(host.messages.size(), 6u);
    EXPECT_EQ(Lines(host.messages.begin(), host.messages.begin() + 3),
              Lines(host.messages.begin() + 3, host.messages.end()));
    EXPECT_EQ(host.messages[0], "Line 4:error Undefined label");
}

// Labels that name themselves, or get another value after they are used:
// the run encodes what pass 2 knows and reports what parts the passes; the
// size check then keeps no mismatch.
TEST(PassAgreement, SelfReferencesAndLateRedefinitions) {
    struct Case {
        const char* source;
        const char* bytes;  // the whole object code
        Lines errors;
    };
    const Case cases[] = {
  // ZP is 0 on line 1 in both passes: ASL stays direct; the empty EQU is a syntax fault
        {"ZP EQU ZP\n ASL ZP\nZP EQU\n",  "08 00",       {"Line 3:error Syntax"}         },
 // pass 1 made LDA HERE direct (HERE was 0); the ORG label then moved HERE to $0190,
  // so pass 2 takes the extended form and reports the redefinition
        {"HERE LDA HERE\nHERE ORG 400\n", "B6 01 90",    {"Line 2:error Redefined label"}},
 // C SET C+2 starts from 0 in both passes: C is 2
        {"C SET C+2\n LDA C\n LDA C,X\n", "96 02 A6 02", {}                              },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
        EXPECT_EQ(r.errors(), c.errors);
        EXPECT_TRUE(r.sizeMismatches.empty());
    }
}

// An EQU or SET that names its own label sees the same value in both
// passes, so the lines after it keep their addresses.
TEST(PassAgreement, SelfReferencingDefinitionsKeepAddresses) {
    struct Case {
        const char* source;
        const char* lastBytes;
        uint16_t endLoc;
    };
    const Case cases[] = {
  // ASL ZP is direct in both passes: L1 stays at 0002, the end at 0006
        {"ZP EQU ZP\n ASL ZP\nL1 NOP\nZP EQU 0\n LDX #L1\n", "8E 00 02", 0x0006},
        {" ORG $FE\nC SET C+2\n LDA C\n FCB C\n",            "00",       0x0102},
        {"C SET 1\nC SET C+2\n LDA C\n FCB C\n",             "03",       0x0003}, // a counter counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        EXPECT_EQ(hexBytes(r.lastCode), c.lastBytes);
        EXPECT_EQ(r.lastLoc, c.endLoc);
        EXPECT_EQ(r.errcnt, 0);
    }
}

// --- forward chains --------------------------------------------------------

// A value that a line uses before its final definition, through names that
// are themselves defined by forward references.  The default dialect keeps
// its two-pass bytes and reports the line that used a value not yet known;
// the extended syntax reads the source again until the values settle.  The
// number of passes shows that only a chain costs more than two.
struct ChainOutcome {
    const char* bytes;  // all S1 data bytes
    Lines errors;
    int passes;
};

struct ChainCase {
    const char* source;
    ChainOutcome standard;
    ChainOutcome extended;
};

Lines forwardOn(int line, const char* name) {
    return {"Line " + std::to_string(line) + ":error Forward reference label: " + name};
}

// clang-format off
const ChainCase kChains[] = {
    // B is 0 in pass 1 (C unknown), so A is $0000-4 there; settled, $2000-4
    {"A SET B-4\nB EQU C\nC EQU $2000\n FDB A\n",
        {"FF FC", forwardOn(1, "B"), 3}, {"1F FC", {}, 4}},
    // the usual shape: an end address defined from a buffer further down;
    // LDX # is 3 bytes, so BUF is $0003 and BUFEND $0003+100 = $0067 (pass 1: $0064)
    {" LDX #BUFEND\nBUFEND EQU BUF+100\nBUF RMB 100\n",
        {"8E 00 64", forwardOn(1, "BUFEND"), 3}, {"8E 00 67", {}, 4}},
    // a chain of three links in the order that needs one pass per link
    {"A EQU B+1\nB EQU C\nC EQU 7\n FDB A\n",
        {"00 01", forwardOn(1, "B"), 3}, {"00 08", {}, 4}},
    // (pass 2 of the default dialect gives A its pass-1 value 0 itself: the
    // line that took a wrong value is the one that used B)
    {" FDB A\nA EQU B\nB EQU C\nC EQU 5\n",
        {"00 00", forwardOn(2, "B"), 3}, {"00 05", {}, 5}},
    // a forward reference whose value pass 1 already had right: no chain
    {"A EQU B\nB EQU 5\n FDB A\n",             {"00 05", {}, 2}, {"00 05", {}, 2}},
    {"B EQU C\nC EQU 7\n FDB B\n",             {"00 07", {}, 2}, {"00 07", {}, 2}},
    {" BRA L\n NOP\nL NOP\n",                  {"20 01 12 12", {}, 2}, {"20 01 12 12", {}, 2}},
    // a forward value used only after its definition line
    {"A EQU B+1\nB EQU 3\n FDB A\n",           {"00 04", {}, 2}, {"00 04", {}, 2}},
    // SET: a use before the first SET sees the last SET of the pass before
    {" FDB X\nX SET 1\nX SET 2\n",             {"00 02", {}, 2}, {"00 02", {}, 2}},
    {" FDB X\nX SET Y\nY EQU 2\n",
        {"00 00", forwardOn(1, "X"), 3}, {"00 02", {}, 4}},
    {" FDB X\nX SET 5\nX SET Y\nY EQU 1\n",
        {"00 00", forwardOn(1, "X"), 3}, {"00 01", {}, 4}},
    // a counter read after each SET is no chain
    {"X SET 1\n FDB X\nX SET X+1\n FDB X\n",   {"00 01 00 02", {}, 2}, {"00 01 00 02", {}, 2}},
    // the forward value takes the long form in every pass: the size stays 4
    {" LDA V,X\nV EQU W\nW EQU 4\n NOP\n",
        {"A6 89 00 00 12", forwardOn(1, "V"), 3}, {"A6 89 00 04 12", {}, 4}},
    // whether pass 1 runs again is decided by the names used early
    // themselves: AGS and BGS, unrelated to XV, give the same result
    {" FDB AGS\nXV LDA XV\nXV EQU AGS\nAGS EQU 5\n",
        {"00 05 B6 00 00", {"Line 2:error Redefined label"}, 2},
        {"00 05 B6 00 00", {"Line 2:error Redefined label"}, 2}},
    {" FDB BGS\nXV LDA XV\nXV EQU BGS\nBGS EQU 5\n",
        {"00 05 B6 00 00", {"Line 2:error Redefined label"}, 2},
        {"00 05 B6 00 00", {"Line 2:error Redefined label"}, 2}},
    // two lines use the value early, each is reported once
    {" FDB A\n FDB A+1\nA EQU B\nB EQU 6\n",
        {"00 00 00 01", {"Line 1:error Forward reference label: A",
                         "Line 2:error Forward reference label: A"}, 3},
        {"00 06 00 07", {}, 4}},
};
// clang-format on

TEST(ForwardChains, DefaultReportsTheExtendedSyntaxSettles) {
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        EXPECT_EQ(hexBytes(objectBytes(r)), c.standard.bytes);
        EXPECT_EQ(r.errors(), c.standard.errors);
        EXPECT_EQ(r.passes, c.standard.passes);
        Dialect chains;
        chains.forwardChains = true;
        for (const Dialect& d :
             {chains, Dialect::extendedSyntax(), Dialect::extendedSyntax(true)}) {
            r = assembleText(c.source, Switches{true, true, d});
            EXPECT_EQ(hexBytes(objectBytes(r)), c.extended.bytes);
            EXPECT_EQ(r.errors(), c.extended.errors);
            EXPECT_EQ(r.passes, c.extended.passes);
        }
    }
}

// A chain that never settles (each pass adds one) is reported where it is
// used, after the bounded number of passes; the default dialect reports it
// after its one extra pass, with the two-pass bytes (A = 1+1).
TEST(ForwardChains, AChainThatDoesNotSettleIsReported) {
    const char* source = "A EQU B+1\nB EQU A\n FDB A\n";
    Result r = assembleText(source, Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.errors(), forwardOn(1, "B"));
    EXPECT_EQ(r.passes, Engine::kMaxRounds + 1);
    // Each pass adds one to A and B, from 1 in the first: pass 2 gives kMaxRounds + 1.
    uint16_t a = uint16_t(Engine::kMaxRounds + 1);
    EXPECT_EQ(hexBytes(objectBytes(r)), hexBytes({uint8_t(a >> 8), uint8_t(a)}));
    r = assembleText(source);
    EXPECT_EQ(r.errors(), forwardOn(1, "B"));
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 02");
    EXPECT_EQ(r.passes, 3);
}

// A source that switches to the extended syntax part way: its lines settle
// their chains, and a line read before the switch that used a wrong value
// is still reported.
TEST(ForwardChains, LinesBeforeOptExtendedAreReported) {
    Result r = assembleText(" FDB A\n OPT EXTENDED\n FDB B\nA EQU C\nB EQU C\nC EQU 7\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 07 00 07");
    EXPECT_EQ(r.errors(), forwardOn(1, "A"));
    // Only lines before the switch took a wrong value: the two-pass bytes stay.
    r = assembleText(" FDB A\n OPT EXTENDED\n FDB C\nA EQU C\nC EQU 7\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 00 00 07");
    EXPECT_EQ(r.errors(), forwardOn(1, "A"));
    EXPECT_EQ(r.passes, 3);
}

// Macros, local labels and conditionals are read afresh in every pass: a
// chain through macro expansions settles, a listing is written once, and
// the extra passes report nothing themselves.
TEST(ForwardChains, ExpansionsSettleAndTheListingIsWrittenOnce) {
    const char* source = "DEF MACRO\n\\1 EQU \\2\n ENDM\n FDB A\n DEF A,B\n DEF B,C\n"
                         "C EQU 9\n FDB Q\n";
    Result r = assembleText(source, Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 09 00 00");
    EXPECT_EQ(r.errors(), Lines{"Line 8:error Undefined label"});
    EXPECT_GT(r.passes, 2);
    Lines lines = r.listingLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("00004 ", 0) == 0; }),
              1);
    // A name defined by -D and later by a forward SET: used early, it is a chain too.
    Switches sw{true, true, Dialect::standard()};
    sw.predefined = {
        {"X", 5}
    };
    r = assembleText(" FDB X\nX SET Y\nY EQU 2\n", sw);
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 00");
    EXPECT_EQ(r.errors(), forwardOn(1, "X"));
    sw.dialect = Dialect::extendedSyntax();
    r = assembleText(" FDB X\nX SET Y\nY EQU 2\n", sw);
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 02");
    EXPECT_EQ(r.errcnt, 0);
}

// --- the symbol table ------------------------------------------------------

// Far more names than the table's first index holds: every one must still be
// found, with its own value, after the index has grown.
TEST(Symbols, ThreeHundredLabelsAreAllFound) {
    const int count = 300;
    std::string src;
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "LABEL%03d EQU %d\n", i, 1000 + 3 * i);
        src += line;
    }
    std::vector<uint8_t> expect;
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, " FDB LABEL%03d\n", i);
        src += line;
        int value = 1000 + 3 * i;
        expect.push_back(uint8_t(value >> 8));
        expect.push_back(uint8_t(value));
    }
    Result r = assembleText(src);
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(r)), hexBytes(expect));
    EXPECT_NE(r.listing.find("\r\nTotal symbol=300\r\n"), std::string::npos);
}

// --- line ends -------------------------------------------------------------

struct LineEndCase {
    const char* name;
    std::string text;
};

TEST(LineEnds, CrLfCrAndLfEachEndALine) {
    const LineEndCase cases[] = {
        {"CR LF",                   " NOP\r\n RTS\r\n SWI\r\n"                 },
        {"LF",                      " NOP\n RTS\n SWI\n"                       },
        {"CR",                      " NOP\r RTS\r SWI\r"                       },
        {"mixed",                   " NOP\r\n RTS\n SWI\r"                     },
        {"no end on the last line", " NOP\n RTS\n SWI"                         },
        {"Ctrl-Z ends the text",    std::string(" NOP\n RTS\n SWI\n\x1A NEG\n")},
        {"Ctrl-Z inside a line",    std::string(" NOP\n RTS\n SWI\x1A NEG\n")  },
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = assembleText(c.text);
        EXPECT_EQ(r.object, "S106000012393F6F\r\nS9030000FC\r\n");
        Lines l = r.listingLines();
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[2], srcLine(3, "0002", "3F", " SWI"));
    }
}

TEST(LineEnds, EmptyLinesBetweenLineEndsCount) {
    Result r = assembleText("\r\n\n\r NOP\n");
    EXPECT_EQ(r.listingLines()[3], srcLine(4, "0000", "12", " NOP"));
}

// --- error reporting -------------------------------------------------------

TEST(Errors, TwoFaultsGiveTwoMessagesAndOneEcho) {
    Result r = assembleText(" ORG $1000\n*\n*\n*\n*\n*\nX NOP\nX LDA UNDEF,Y]\n");
    EXPECT_EQ(r.messages, (Lines{
                              "Line 8:error Redefined label",
                              "Line 8:error Undefined label",
                              "Line 8:error Syntax",
                              srcLine(8, "1001", "A6A90000", "X LDA UNDEF,Y]"),
                              "Total errors=3",
                          }));
    EXPECT_EQ(r.errcnt, 3);
}

TEST(Errors, UnknownOpcodeEchoHasABlankHexField) {
    Result r = assembleText(" ORG $100E\n*\n*\n*\n*\n*\n*\n        FOO\n");
    EXPECT_EQ(r.messages, (Lines{
                              "Line 8:error Unknown opcode",
                              srcLine(8, "100E", "", "        FOO"),
                              "Total errors=1",
                          }));
}

TEST(Errors, EquWithoutLabelEchoesTheAddressNotTheValue) {
    Result r = assembleText(" ORG $200\n EQU 5\n");
    EXPECT_EQ(r.messages, (Lines{
                              "Line 2:error No label for EQU or SET",
                              srcLine(2, "0200", "", " EQU 5"),
                              "Total errors=1",
                          }));
    EXPECT_EQ(r.listingLines()[2],
              "00002" + std::string(6, ' ') + "0005" + std::string(9, ' ') + " EQU 5");
}

TEST(Errors, MessagesDoNotDependOnTheListingSwitch) {
    const char* source = " LDA #300\n BRA FAR\n FCC\n ORG $4000\nFAR NOP\n";
    Result on = assembleText(source);
    Result off = assembleText(source, {.listing = false, .object = true});
    EXPECT_EQ(on.messages, off.messages);
    EXPECT_TRUE(off.listing.empty());
    EXPECT_EQ(on.errcnt, 3);
    // In the listing each report stands before its line.
    Lines l = on.listingLines();
    EXPECT_EQ(l[0], "Line 1:error Value out of range");
    EXPECT_EQ(l[1], srcLine(1, "0000", "862C", " LDA #300"));
}

TEST(Errors, ObjectSwitchOffTouchesNoObjectFile) {
    Result r = assembleText(" NOP\n", {.listing = true, .object = false});
    EXPECT_TRUE(r.object.empty());
    EXPECT_EQ(r.listingLines()[0], srcLine(1, "0000", "12", " NOP"));
}

// --- sources over 65,535 lines ---------------------------------------------

TEST(LongSource, LineNumbersAndForwardReferencesStayRightPastLine65535) {
    std::string src = " ORG $100\n";
    for (int i = 0; i < 70000; ++i) src += "*\n";
    // Line 70002 refers to a label of line 70004: a forward reference, so the
    // long form in both passes; line 70005 refers back: the short form.
    src += " LDA FAR\n";
    src += " LDA NEAR\n";
    src += "FAR NOP\n";
    src += "NEAR EQU $20\n";
    src += " LDA NEAR\n";
    src += " LDB UNDEFINED\n";
    Result r = assembleText(src);
    Lines l = r.listingLines();
    EXPECT_EQ(l[70001], srcLine(70002, "0100", "B60106", " LDA FAR"));
    EXPECT_EQ(l[70002], srcLine(70003, "0103", "B60020", " LDA NEAR"));
    EXPECT_EQ(l[70005], srcLine(70006, "0107", "9620", " LDA NEAR"));
    EXPECT_EQ(r.errors(), Lines{"Line 70007:error Undefined label"});
}

}  // namespace
}  // namespace orvex::test
