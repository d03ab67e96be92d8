// Quotes in data lists.  A Motorola source writes 'A as a character
// constant and puts anything, quotes included, in its comments; the
// extended syntax's 'strings' must never read either as a string.  Each
// line is assembled in the default dialect and in every extended mode the
// project compares (tests/agreement.h): the default dialect and the modes
// that keep its syntax (--6309, --keep-zero-offset) give the `standard`
// outcome, the extended syntax in each of its forms the `extended` one.
#include <gtest/gtest.h>

#include <string>

#include "agreement.h"
#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    const char* bytes;
    Lines errors;
};

struct DataCase {
    const char* source;
    Outcome standard;
    Outcome extended;
};

const Lines kClean;
const Lines kSyntax{"Line 1:error Syntax"};
const Lines kSyntax2{"Line 2:error Syntax"};

// clang-format off
const DataCase kDataLists[] = {
    // ROM sources as they stand: a quote in the comment is no string
    {" FCB $10,$10,$20,$00,$00,$00 ; '",     {"10 10 20 00 00 00", kClean}, {"10 10 20 00 00 00", kClean}},
    {" FCB $01 x'",                          {"01", kClean},          {"01", kClean}},
    {" FCB $2C,$3C ; ',','<'",               {"2C 3C", kClean},       {"2C 3C", kClean}},
    {" FCB 'H,$00,',,$00",                   {"48 00 2C 00", kClean}, {"48 00 2C 00", kClean}},
    // a quote in a comment after a blank, in each data directive
    {" FCB 1 '",                             {"01", kClean},          {"01", kClean}},
    {" FCB 1 \"",                            {"01", kClean},          {"01", kClean}},
    {" FCB 1,2 'AB'",                        {"01 02", kClean},       {"01 02", kClean}},
    {" FDB 1 '",                             {"00 01", kClean},       {"00 01", kClean}},
    {" FDB 1,2 \"AB\"",                      {"00 01 00 02", kClean}, {"00 01 00 02", kClean}},
    {" FCC /AB/ '",                          {"41 42", kClean},       {"41 42", kClean}},
    {" FCC /AB/ ',1'",                       {"41 42", kClean},       {"41 42", kClean}},
    {" FCC 'AB' ',1'",                       {"41 42", kClean},       {"41 42", kClean}},
    // ... and after ";", a comment only in the extended syntax
    {" FCB 1;'",                             {"01", kSyntax},         {"01", kClean}},
    {" FCB 1,2;',3'",                        {"01 02", kSyntax},      {"01 02", kClean}},
    {" FDB 1;\"",                            {"00 01", kSyntax},      {"00 01", kClean}},
    {" FCC /AB/;'",                          {"41 42", kSyntax},      {"41 42", kClean}},
    // 'c followed by each separator: a comma, a blank, the end, an operator
    {" FCB 'A,2",                            {"41 02", kClean},       {"41 02", kClean}},
    {" FCB 'A 'B",                           {"41", kClean},          {"41", kClean}},
    {" FCB 'A",                              {"41", kClean},          {"41", kClean}},
    {" FCB 'A+1,'A-1",                       {"42 40", kClean},       {"42 40", kClean}},
    {" FCB 'A*2,'A/2",                       {"82 20", kClean},       {"82 20", kClean}},
    {" FCB 'a&$5F,'A|$80",                   {"41 C1", kClean},       {"41 C1", kClean}},
    {" FCB '',''",                           {"27 27", kClean},       {"27 27", kClean}},
    {" FCB ',,',",                           {"2C 2C", kClean},       {"2C 2C", kClean}},
    {" FCB ' ,1",                            {"20 01", kClean},       {"20 01", kClean}},
    {" FDB 'A,'B+1",                         {"00 41 00 43", kClean}, {"00 41 00 43", kClean}},
    // the closing quote of the extended syntax
    {" FCB 'A',2",                           {"41", kSyntax},         {"41 02", kClean}},
    {" FCB ''',2",                           {"27", kSyntax},         {"27 02", kClean}},
    {" FCB 'A'+1",                           {"41", kSyntax},         {"42", kClean}},
    // a string exists only where the constant cannot be read
    {" FCB 'MINE',$80",                      {"4D", kSyntax},         {"4D 49 4E 45 80", kClean}},
    {" FCB 'AB'",                            {"41", kSyntax},         {"41 42", kClean}},
    {" FCB 'HI THERE',0",                    {"48", kSyntax},         {"48 49 20 54 48 45 52 45 00", kClean}},
    {" FCB 'AB',0 ; it's",                   {"41", kSyntax},         {"41 42 00", kClean}},
    {" FCB 1,'AB' ; 'x'",                    {"01 41", kSyntax},      {"01 41 42", kClean}},
    // ... and nothing behind the closing quote is looked at
    {" FCB 'AB'CD',1",                       {"41", kSyntax},         {"41", kSyntax}},
    // FCC with a list, as FLEX-era sources write it
    {"EOT EQU 4\n FCC 'MUL',EOT",            {"4D 55 4C", kSyntax2},  {"4D 55 4C 04", kClean}},
    {" FCC \"AB\",13,10",                    {"41 42", kSyntax},      {"41 42 0D 0A", kClean}},
    {" FCC /AB/,/CD/,0",                     {"41 42", kSyntax},      {"41 42 43 44 00", kClean}},
    {" FCC 'AB','CD','E'+1",                 {"41 42", kSyntax},      {"41 42 43 44 46", kClean}},
    {" FCC 'AB',\"C D\"",                    {"41 42", kSyntax},      {"41 42 43 20 44", kClean}},
    {" FCC /AB/,'C,'D",                      {"41 42", kSyntax},      {"41 42 43 44", kClean}},
    {" FCC /AB/,",                           {"41 42", kSyntax},      {"41 42 00", kSyntax}},
    {" FCC /AB/,/CD",                        {"41 42", kSyntax},      {"41 42", kSyntax}},
};
// clang-format on

TEST(DataLists, QuotesReadAsTheSourceMeansInEveryMode) {
    for (const DataCase& c : kDataLists) {
        SCOPED_TRACE(c.source);
        auto expect = [&](const Dialect& d, const Outcome& o, const char* name) {
            SCOPED_TRACE(name);
            Result r = assembleText(c.source, Switches{true, true, d});
            EXPECT_EQ(hexBytes(objectBytes(r)), o.bytes);
            EXPECT_EQ(r.errors(), o.errors);
        };
        expect(Dialect::standard(), c.standard, "default dialect");
        for (const agreement::Mode& mode : agreement::modes())
            expect(mode.dialect, mode.dialect.extended() ? c.extended : c.standard, mode.name);
    }
}

// FCC's list is a feature of its own: without it, FCC reads one string.
TEST(DataLists, FccListIsItsOwnFeature) {
    Dialect only;
    only.fccLists = true;
    Result r = assembleText(" FCC 'MUL',4", Switches{true, true, only});
    EXPECT_EQ(hexBytes(objectBytes(r)), "4D 55 4C 04");
    EXPECT_TRUE(r.errors().empty());
    Dialect without = Dialect::extendedSyntax();
    without.fccLists = false;
    r = assembleText(" FCC 'MUL',4", Switches{true, true, without});
    EXPECT_EQ(r.errors(), kSyntax);
}

// The comparison itself: a line that a mode reads otherwise is found, and
// the row that documents it is what keeps it out, also where the label
// field ends at a colon with the mnemonic right behind it, and for a name
// that the 6309's registers take (E1 read as E).
TEST(DataLists, AgreementFindsADifferenceThatNoRowExplains) {
    struct Case {
        const char* source;
        const char* what;  // of line 2 without the rows
    } cases[] = {
        {"E EQU 1\n LDA E,X\n NOP\n", "bytes A6 01 at $0000, --6309 gives A6 87 at $0000"   },
        {"W EQU $10\n:LDA W,U\n",     "bytes A6 C8 10 at $0000, --6309 gives A6 CE at $0000"},
        {"W EQU $10\nL:LDA W,U\n",    "bytes A6 C8 10 at $0000, --6309 gives A6 CE at $0000"},
        {"E1 EQU 1\n LDA E1,X\n",     "an error with --6309"                                },
    };
    const agreement::Mode& sixtyThree = agreement::modes()[3];
    ASSERT_STREQ(sixtyThree.name, "--6309");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        agreement::Outcome withRows = agreement::compare(c.source, {}, sixtyThree);
        EXPECT_TRUE(withRows.compared);
        EXPECT_TRUE(withRows.differences.empty());
        agreement::Outcome noRows = agreement::compare(c.source, {}, sixtyThree, {});
        ASSERT_EQ(noRows.differences.size(), 1u);
        EXPECT_EQ(noRows.differences[0].line, 2u);
        EXPECT_EQ(noRows.differences[0].what, c.what);
    }
}

// A NUL in a line ends what the assembler reads of it, so the check reads
// the line so too: "!" and a NUL is the anonymous label of the extended
// syntax (a documented difference), not a label "!<NUL>x" no row explains.
TEST(DataLists, AgreementReadsALineAsFarAsANul) {
    using namespace std::string_literals;
    const agreement::Mode& extended = agreement::modes()[0];
    ASSERT_STREQ(extended.name, "-x");
    for (const std::string& source :
         {"!\0x\n NOP\n"s, "t strct\n!\0@  BEQ >>ORG $1utc!\n NOP\n"s}) {
        const agreement::Outcome o = agreement::compare(source, {}, extended);
        EXPECT_TRUE(o.differences.empty()) << o.differences.front().what;
    }
}

}  // namespace
}  // namespace orvex::test
