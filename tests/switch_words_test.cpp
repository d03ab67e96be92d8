// The words of OPT, PRAGMA and *PRAGMA.  In every extended preset each word
// either switches its rule on or is reported by name: an unknown word, or a
// known one that the line does not act on (PRAGMA without --pragma), so
// that a source counting on a rule ORVEX left off never assembles without
// a word.  The default dialect reads OPT's first word only and passes over
// the rest, and any other option, as it always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_fixture.h"
#include "engine/report.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

// What one preset makes of a source: its object bytes and its reports,
// each "LINE code: message", errors and warnings alike.
struct Outcome {
    const char* bytes;
    Lines reports;
};

struct WordCase {
    const char* source;
    Outcome standard;    // no switch
    Outcome extended;    // -x
    Outcome precedence;  // --precedence
    Outcome os9;         // --os9
};

const Lines kNone;

// clang-format off
const WordCase kCases[] = {
    // an unknown word: a warning naming it as written, an error of PRAGMA
    // with --pragma (--os9); *PRAGMA is a directive of --pragma only
    {" PRAGMA autobranchlength\n NOP",
        {"12", {"1 unknown-opcode: Unknown opcode"}},
        {"12", {"1 unknown-word: PRAGMA autobranchlength: an unknown word, passed over"}},
        {"12", {"1 unknown-word: PRAGMA autobranchlength: an unknown word, passed over"}},
        {"12", {"1 unknown-pragma: Unknown pragma: AUTOBRANCHLENGTH"}}},
    {" OPT autobranchlength\n NOP",
        {"12", kNone},
        {"12", {"1 unknown-word: OPT autobranchlength: an unknown word, passed over"}},
        {"12", {"1 unknown-word: OPT autobranchlength: an unknown word, passed over"}},
        {"12", {"1 unknown-word: OPT autobranchlength: an unknown word, passed over"}}},
    {" *PRAGMA autobranchlength\n NOP",
        {"12", {"1 unknown-opcode: Unknown opcode"}},
        {"12", {"1 unknown-opcode: Unknown opcode"}},
        {"12", {"1 unknown-opcode: Unknown opcode"}},
        {"12", {"1 unknown-word: *PRAGMA autobranchlength: an unknown word, passed over"}}},
    // a word longer than any switch's is named whole
    {" OPT averyveryverylongwordindeed\n NOP",
        {"12", kNone},
        {"12", {"1 unknown-word: OPT averyveryverylongwordindeed: an unknown word, passed over"}},
        {"12", {"1 unknown-word: OPT averyveryverylongwordindeed: an unknown word, passed over"}},
        {"12", {"1 unknown-word: OPT averyveryverylongwordindeed: an unknown word, passed over"}}},

    // a known word that the line does not act on: PRAGMA without --pragma
    // leaves the written zero offset off (A7 84); --os9 keeps 0,X anyway
    {" PRAGMA keepzero\n STA 0,X",
        {"A7 84", {"1 unknown-opcode: Unknown opcode"}},
        {"A7 84", {"1 inactive-word: PRAGMA keepzero: passed over without --pragma (OPT KEEPZERO "
                   "switches it on)"}},
        {"A7 84", {"1 inactive-word: PRAGMA keepzero: passed over without --pragma (OPT KEEPZERO "
                   "switches it on)"}},
        {"A7 00", kNone}},
    // ... and names that differ in case stay one name, where --os9 makes them two
    {" PRAGMA case\nA EQU 1\na EQU 2\n FCB A,a",
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"02 02", {"1 inactive-word: PRAGMA case: passed over without --pragma (OPT CASE "
                   "switches it on)",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"02 02", {"1 inactive-word: PRAGMA case: passed over without --pragma (OPT CASE "
                   "switches it on)",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"01 02", kNone}},

    // a known word that acts: no report
    {" OPT keepzero\n STA 0,X",
        {"A7 00", kNone}, {"A7 00", kNone}, {"A7 00", kNone}, {"A7 00", kNone}},
    {" *PRAGMA case\nA EQU 1\na EQU 2\n FCB A,a",
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"01 02", kNone}},
    // OPT with no word names nothing
    {" OPT\n NOP", {"12", kNone}, {"12", kNone}, {"12", kNone}, {"12", kNone}},

    // mixed lists: every word counts in the extended presets (a blank after
    // the comma too); the default dialect reads the first word only
    {" OPT foo,keepzero, bar\n STA 0,X",
        {"A7 84", kNone},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over",
                   "1 unknown-word: OPT bar: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over",
                   "1 unknown-word: OPT bar: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over",
                   "1 unknown-word: OPT bar: an unknown word, passed over"}}},
    {" OPT keepzero,foo\n STA 0,X",
        {"A7 00", kNone},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}}},
    // a first word that switches an extension on makes the rest count
    {" OPT extended,foo,keepzero\n STA 0,X",
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}}},
    // ... and one that switches none on leaves the rest unread
    {" OPT 6309,foo,keepzero\n STA 0,X",
        {"A7 84", kNone},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-word: OPT foo: an unknown word, passed over"}}},
    {" PRAGMA keepzero,nosuch\n STA 0,X",
        {"A7 84", {"1 unknown-opcode: Unknown opcode"}},
        {"A7 84", {"1 inactive-word: PRAGMA keepzero: passed over without --pragma (OPT KEEPZERO "
                   "switches it on)",
                   "1 unknown-word: PRAGMA nosuch: an unknown word, passed over"}},
        {"A7 84", {"1 inactive-word: PRAGMA keepzero: passed over without --pragma (OPT KEEPZERO "
                   "switches it on)",
                   "1 unknown-word: PRAGMA nosuch: an unknown word, passed over"}},
        {"A7 00", {"1 unknown-pragma: Unknown pragma: NOSUCH"}}},
    {" *PRAGMA nosuch,case\nA EQU 1\na EQU 2\n FCB A,a",
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"02 02", {"1 unknown-opcode: Unknown opcode",
                   "3 letter-case: a and A are one symbol: names are case-free (--case or OPT "
                   "CASE tells them apart)"}},
        {"01 02", {"1 unknown-word: *PRAGMA nosuch: an unknown word, passed over"}}},
    // once OPT PRAGMA is in force, PRAGMA acts and an unknown word is an error
    {" OPT pragma\n PRAGMA keepzero\n STA 0,X\n PRAGMA nosuch",
        {"A7 00", {"4 unknown-pragma: Unknown pragma: NOSUCH"}},
        {"A7 00", {"4 unknown-pragma: Unknown pragma: NOSUCH"}},
        {"A7 00", {"4 unknown-pragma: Unknown pragma: NOSUCH"}},
        {"A7 00", {"4 unknown-pragma: Unknown pragma: NOSUCH"}}},
};
// clang-format on

Lines reportsOf(const Result& r) {
    Lines out;
    for (const Report& rep : r.reports)
        if (rep.severity != Severity::kNote)
            out.push_back(std::to_string(rep.origin.line) + " " + std::string(reportCodeName(rep)) +
                          ": " + rep.message);
    return out;
}

TEST(SwitchWords, EachWordActsOrIsReportedInEveryExtendedPreset) {
    struct Preset {
        const char* name;
        Dialect dialect;
        const Outcome WordCase::*outcome;
    };
    const Preset presets[] = {
        {"default",      Dialect::standard(),            &WordCase::standard  },
        {"-x",           Dialect::extendedSyntax(false), &WordCase::extended  },
        {"--precedence", Dialect::extendedSyntax(true),  &WordCase::precedence},
        {"--os9",        Dialect{}.withOs9Rules(),       &WordCase::os9       },
    };
    for (const WordCase& c : kCases) {
        SCOPED_TRACE(c.source);
        for (const Preset& p : presets) {
            SCOPED_TRACE(p.name);
            const Outcome& want = c.*p.outcome;
            const Result r = assembleText(c.source, Switches{true, true, p.dialect});
            EXPECT_EQ(hexBytes(objectBytes(r)), want.bytes);
            EXPECT_EQ(reportsOf(r), want.reports);
            // A warning is never an error.
            int errors = 0;
            for (const Report& rep : r.reports) errors += rep.severity == Severity::kError;
            EXPECT_EQ(r.errcnt, errors);
        }
    }
}

// The report points at the word, so that an editor marks it and not the line.
TEST(SwitchWords, TheReportMarksTheWord) {
    const Result r = assembleText(" OPT keepzero,autobranchlength  the rest\n",
                                  Switches{true, true, Dialect::extendedSyntax()});
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0].first, 14);
    EXPECT_EQ(r.reports[0].last, 30);
    EXPECT_EQ(r.reports[0].source.substr(14, 16), "autobranchlength");
}

// In the extended syntax the message area lists the warning among the
// errors, as it lists every warning; the default dialect's stays as it was.
TEST(SwitchWords, ListedInTheMessagesOfTheExtendedSyntaxOnly) {
    const char* source = " OPT foo\n NOP\n";
    Switches sw{true, true, Dialect::extendedSyntax()};
    sw.listWarnings = true;
    EXPECT_EQ(assembleText(source, sw).messages,
              (Lines{"Line 1:warning OPT foo: an unknown word, passed over",
                     "00001 0000               OPT foo", "Total errors=0"}));
    sw.dialect = Dialect::standard();
    EXPECT_EQ(assembleText(source, sw).messages, (Lines{"Total errors=0"}));
}

}  // namespace
}  // namespace orvex::test
