// Several sources assembled as one program: one location counter, one
// symbol table, one listing, one object and one error count, each source
// keeping its own name and line numbers in the reports and the listing.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"
#include "source/files.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// Assembles `order` (names in `files`) as one program in `dialect`.
Result joinRun(const Files& files, const std::vector<std::string>& order,
               Dialect dialect = Dialect::standard()) {
    static MemoryFiles memory;
    memory.files = files;
    Switches sw{true, true, dialect};
    sw.files = &memory;
    sw.name = order.front();
    sw.joined.assign(order.begin() + 1, order.end());
    return assembleText(files.at(order.front()), sw);
}

struct JoinCase {
    const char* what;
    Files files;
    std::vector<std::string> order;
    bool extended;
    const char* bytes;
    Lines errors;
};

// clang-format off
const JoinCase kJoinCases[] = {
    {"the example: a name of the first source in the second",
     {{"syms.asm", "START EQU $A000\n"}, {"main.asm", " ORG START\n JMP START\n"}},
     {"syms.asm", "main.asm"}, false, "7E A0 00", {}},
    {"in the order given, one location counter",
     {{"a.asm", " ORG $10\n FCB 1\n"}, {"b.asm", " FCB 2\nB FDB B\n"}, {"c.asm", " FCB 3\n"}},
     {"a.asm", "b.asm", "c.asm"}, false, "01 02 00 12 03", {}},
    {"the other order",
     {{"a.asm", " ORG $10\n FCB 1\n"}, {"b.asm", " FCB 2\nB FDB B\n"}, {"c.asm", " FCB 3\n"}},
     {"c.asm", "b.asm", "a.asm"}, false, "03 02 00 02 01", {}},
    {"a forward reference into a later source",
     {{"a.asm", " ORG $100\n JMP LATER\n"}, {"b.asm", "LATER NOP\n"}},
     {"a.asm", "b.asm"}, false, "7E 01 03 12", {}},
    {"errors of the second source carry its name and line",
     {{"a.asm", " FCB 1\n"}, {"b.asm", " FCB 2\n LDA UNDEF\n"}},
     {"a.asm", "b.asm"}, false, "01 02 B6 00 00", {"Line 2 of b.asm:error Undefined label"}},
    {"errors in both, one count",
     {{"a.asm", " BADOP\n"}, {"b.asm", " FCB 2\n BADOP\n"}},
     {"a.asm", "b.asm"}, false, "02",
     {"Line 1:error Unknown opcode", "Line 2 of b.asm:error Unknown opcode"}},
    {"one symbol table: a name defined in both is redefined",
     {{"a.asm", "X NOP\n"}, {"b.asm", "X NOP\n"}},
     {"a.asm", "b.asm"}, false, "12 12", {"Line 1 of b.asm:error Redefined label"}},
    {"an OPT line holds across the following sources",
     {{"a.asm", " OPT EXTENDED\n"}, {"b.asm", " LDA #1;comment\n"}},
     {"a.asm", "b.asm"}, false, "86 01", {}},
    {"and not before its line",
     {{"a.asm", " LDA #1;comment\n"}, {"b.asm", " OPT EXTENDED\n LDA #1;comment\n"}},
     {"a.asm", "b.asm"}, false, "86 01 86 01", {"Line 1:error Syntax"}},
    {"the starting dialect holds for all",
     {{"a.asm", " FCB 1;one\n"}, {"b.asm", " FCB 2;two\n"}},
     {"a.asm", "b.asm"}, true, "01 02", {}},
    {"an empty source between two",
     {{"a.asm", " FCB 1\n"}, {"e.asm", ""}, {"b.asm", " FCB 2\n"}},
     {"a.asm", "e.asm", "b.asm"}, false, "01 02", {}},
    {"a block left open ends with its source",
     {{"a.asm", " IF 1\n FCB 1\n"}, {"b.asm", " FCB 2\n ENDIF\n"}},
     {"a.asm", "b.asm"}, true, "01 02",
     {"Line 1:error IF without ENDIF", "Line 2 of b.asm:error ENDIF without IF"}},
    {"a macro definition left open ends with its source",
     {{"a.asm", "M MACRO\n NOP\n"}, {"b.asm", " FCB 1\n"}},
     {"a.asm", "b.asm"}, true, "01", {"Line 1:error MACRO without ENDM"}},
    {"a macro defined in one source is called in the next",
     {{"a.asm", "TWO MACRO\n FCB 2,\\1\n ENDM\n"}, {"b.asm", " TWO 7\n"}},
     {"a.asm", "b.asm"}, true, "02 07", {}},
};
// clang-format on

TEST(Join, Table) {
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.what);
        Result r =
            joinRun(c.files, c.order, c.extended ? Dialect::extendedSyntax() : Dialect::standard());
        EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
        EXPECT_EQ(r.errors(), c.errors);
        EXPECT_EQ(r.errcnt, int(c.errors.size()));
        // one total, at the end of the listing and of the messages
        ASSERT_FALSE(r.messages.empty());
        EXPECT_EQ(r.messages.back(), "Total errors=" + std::to_string(c.errors.size()));
    }
}

// Each source's lines carry its own numbers, and the listing marks where
// one source ends, as it marks an included file's end.
TEST(Join, ListingNumbersEachSourceOnItsOwn) {
    Result r = joinRun(
        {
            {"a.asm", " ORG $20\n FCB 1\n"      },
            {"b.asm", "* b\n FCB 2\n LDA NONE\n"}
    },
        {"a.asm", "b.asm"});
    Lines lines = r.listingLines();
    ASSERT_GE(lines.size(), 7u);
    // "%5.5d" number, blank, address, 12-character hex field, blank, source
    Lines expected{
        "00001 0020               ORG $20",
        "00002 0020 01            FCB 1",
        "      * end of a.asm",
        "00001                   * b",
        "00002 0021 02            FCB 2",
        "Line 3 of b.asm:error Undefined label",
        "00003 0022 B60000        LDA NONE",
    };
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7), expected);
    EXPECT_EQ(lines.back(), "Total errors=1");
    // the echo in the message area names the file too
    EXPECT_NE(
        std::find(r.messages.begin(), r.messages.end(), "b.asm:00003 0022 B60000        LDA NONE"),
        r.messages.end())
        << ::testing::PrintToString(r.messages);
}

// INCLUDE looks beside the source that holds it, each source its own folder.
TEST(Join, IncludeLooksBesideItsOwnSource) {
    Files files{
        {"one/a.asm", " INCLUDE x.inc\n"},
        {"two/b.asm", " INCLUDE x.inc\n"},
        {"one/x.inc", " FCB 1\n"        },
        {"two/x.inc", " FCB 2\n"        },
        {"x.inc",     " FCB 3\n"        },
    };
    Result r = joinRun(files, {"one/a.asm", "two/b.asm"}, Dialect::extendedSyntax());
    EXPECT_EQ(hexBytes(objectBytes(r)), "01 02");
    EXPECT_EQ(r.errcnt, 0);
}

// The source layer reads every joined file in both passes, and lists the
// names it read: the make rule of --depend comes from it.
TEST(Join, EveryFileReadIsNamed) {
    static MemoryFiles memory;
    memory.files = {
        {"a.asm", " FCB 1\n"        },
        {"b.asm", " INCLUDE i.inc\n"},
        {"i.inc", " FCB 2\n"        },
        {"c.asm", " FCB 3\n"        }
    };
    TextReader main;
    main.openMemory(memory.files["a.asm"]);
    Source source;
    source.start(&main, "a.asm", &memory, {"b.asm", "c.asm"});
    char buf[TextReader::kMaxLine + 1];
    std::string include;
    Lines seen;
    for (Source::Next n; (n = source.next(buf)) != Source::kDone;) {
        if (n != Source::kLine) continue;
        seen.push_back(source.files()[std::size_t(source.origin().file)] + ":" +
                       std::to_string(source.origin().line) + ":" + buf);
        if (std::string(buf) == " INCLUDE i.inc") {
            std::string detail;
            ASSERT_EQ(source.include("i.inc", detail), Source::kIncluded);
        }
    }
    EXPECT_EQ(seen, (Lines{"a.asm:1: FCB 1", "b.asm:1: INCLUDE i.inc", "i.inc:1: FCB 2",
                           "c.asm:1: FCB 3"}));
    EXPECT_EQ(source.files(), (Lines{"a.asm", "b.asm", "i.inc", "c.asm"}));
}

// A joined source that cannot be read ends the run as an unreadable main
// source does: with an IoError that names it.
TEST(Join, MissingSourceEndsTheRun) {
    MemoryFiles memory;
    memory.files = {
        {"a.asm", " FCB 1\n"}
    };
    MemoryHost host;
    Engine engine(host);
    TextReader main;
    main.openMemory(memory.files["a.asm"]);
    std::string listing;
    TextWriter lst;
    lst.openMemory(&listing);
    engine.srcfile = &main;
    engine.lstfile = &lst;
    engine.files = &memory;
    engine.srcname = "a.asm";
    engine.joined = {"gone.asm"};
    try {
        engine.assemble();
        FAIL() << "assembled without gone.asm";
    } catch (const IoError& e) {
        EXPECT_EQ(e.file(), "gone.asm");
    }
}

}  // namespace
}  // namespace orvex::test
