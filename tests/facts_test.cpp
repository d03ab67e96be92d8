// The facts a run collects for an editor: each line's address and bytes,
// and where every name is defined and used.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tables.h"
#include "harness.h"
#include "source/files.h"

namespace orvex::test {
namespace {

// The line fact of file line `line` of the main source.
const LineFact* lineAt(const Facts& f, uint32_t line) {
    // The test on macro skips lines that came out of an expansion, and file 0 is the main source.
    // The first match wins, and the result points into f.lines, so it holds only while the Facts
    // lives unchanged. A line without a fact gives nullptr.
    for (const LineFact& l : f.lines)
        if (l.origin.file == 0 && l.origin.macro < 0 && l.origin.line == line) return &l;
    return nullptr;
}

// l.code is an offset into the byte store all lines share. The slice takes kept bytes, not length,
// because a long run stores fewer bytes than it generates.
std::vector<uint8_t> bytesOf(const Facts& f, const LineFact& l) {
    return std::vector<uint8_t>(f.bytes.begin() + l.code, f.bytes.begin() + l.code + l.kept);
}

struct LineCase {
    const char* source;
    uint32_t line;
    uint16_t address;
    const char* bytes;
    int cls;
    int opcColumn, opcLength;
};

// Columns count from 0 and a tab counts as one. In "START LDA #$12" the label fills 0 to 4, so LDA
// stands at 6; the colon of "LABEL:" pushes TFR to 7. BRA L at $1001 gives FD because the next
// instruction is at $1003 and L is 3 bytes back.
TEST(Facts, EachLineHasItsAddressBytesAndMnemonicField) {
    // Bytes worked out from the 6809 opcode map.
    const LineCase cases[] = {
        {" ORG $1000\nSTART LDA #$12\n",    2, 0x1000, "86 12",    kData8,   6, 3},
        {" ORG $1000\n STX $2000\n",        2, 0x1000, "BF 20 00", kStore,   1, 3},
        {" ORG $1000\nL NOP\n BRA L\n",     3, 0x1001, "20 FD",    kBranch,  1, 3},
        {" ORG $10\n LDD 5,X\n",            2, 0x0010, "EC 05",    kData16,  1, 3},
        {" ORG $10\n\tPSHS A,B\tcomment\n", 2, 0x0010, "34 06",    kStack,   1, 4},
        {"LABEL: TFR X,Y\n",                1, 0x0000, "1F 12",    kRegPair, 7, 3},
        {"X EQU 7\n",                       1, 0x0000, "",         kPseudo,  2, 3},
    };
    for (const LineCase& c : cases) {
        // A new Facts for each case: lineAt takes the first match, so a shared one could answer
        // with a line of an earlier source.
        Facts facts;
        Switches sw;
        sw.facts = &facts;
        assembleText(c.source, sw);
        const LineFact* l = lineAt(facts, c.line);
        // This has to end the test, since the checks below dereference l.
        ASSERT_NE(l, nullptr) << c.source;
        EXPECT_EQ(l->address, c.address) << c.source;
        EXPECT_EQ(hexBytes(bytesOf(facts, *l)), c.bytes) << c.source;
        EXPECT_EQ(l->cls, c.cls) << c.source;
        EXPECT_EQ(l->opcColumn, c.opcColumn) << c.source;
        EXPECT_EQ(l->opcLength, c.opcLength) << c.source;
    }
}

TEST(Facts, AFillRunLongerThanTheCodeFieldKeepsItsLength) {
    Facts facts;
    Switches sw;
    sw.facts = &facts;
    sw.dialect = Dialect::extendedSyntax();
    assembleText(" ORG $100\n FILL $AA,200\n", sw);
    const LineFact* l = lineAt(facts, 2);
    ASSERT_NE(l, nullptr);
    // The length is the full run of 200, while the stored bytes stop at the engine's limit.
    // Reading length bytes from the store would run past what this line kept.
    EXPECT_EQ(l->length, 200);
    EXPECT_LE(int(l->kept), Engine::kCodeMax);
}

// A NameUse with its symbol index already turned into text, so that expected uses can be written
// down without knowing the engine's tables.
struct Use {
    uint32_t line;
    int column, length;
    UseKind kind;
    std::string name;  // the symbol's name ("" for a macro call)
};

// The uses a run recorded, with the names of their symbols.
std::vector<Use> usesOf(const char* source, Switches sw,
                        std::vector<std::string>* names = nullptr) {
    Facts facts;
    sw.facts = &facts;
    MemoryHost host;
    // The engine is set up by hand here because symbol indexes can be turned into names only while
    // the engine that made them still exists.
    Engine engine(host);
    // Apart from the facts, these four settings are all that reaches the engine from sw. A test
    // that relies on another switch has to have it passed on here too.
    engine.startDialect = sw.dialect;
    engine.files = sw.files;
    engine.predefined = sw.predefined;
    engine.srcname = sw.name;
    engine.facts = &facts;
    TextReader src;
    src.openMemory(source);
    engine.srcfile = &src;
    TextWriter lst;
    std::string l;
    lst.openMemory(&l);
    engine.lstfile = &lst;
    engine.assemble();
    // A line's operand is read before its label is recorded: in the order of
    // their places instead (the order of recording is no promise).
    std::vector<NameUse> uses = facts.uses;
    std::stable_sort(uses.begin(), uses.end(), [](const NameUse& a, const NameUse& b) {
        if (a.origin.file != b.origin.file) return a.origin.file < b.origin.file;
        if (a.origin.line != b.origin.line) return a.origin.line < b.origin.line;
        return a.column < b.column;
    });
    std::vector<Use> out;
    for (const NameUse& u : uses) {
        // The kind decides which table the index belongs to: macros for a call, symbols for the
        // rest. The wrong table would give an unrelated name or an index out of range.
        std::string name = u.kind == UseKind::kMacroCall ? engine.source.macros[u.symbol].name
                                                         : engine.symbols[u.symbol].name;
        out.push_back(Use{u.origin.line, u.column, u.length, u.kind, name});
        // One entry for each use outside the main source, not one for each file: a file with two
        // uses would be named twice.
        if (names && u.origin.file != 0) names->push_back(engine.fileName(u.origin.file));
    }
    return out;
}

void expectUses(const std::vector<Use>& got, const std::vector<Use>& want, const char* source) {
    // The sizes must agree before got is indexed by want's range. A failure here leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << source;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].line, want[i].line) << source << " use " << i;
        EXPECT_EQ(got[i].column, want[i].column) << source << " use " << i;
        EXPECT_EQ(got[i].length, want[i].length) << source << " use " << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << source << " use " << i;
        EXPECT_EQ(got[i].name, want[i].name) << source << " use " << i;
    }
}

TEST(Facts, DefinitionsAndReferencesOfNames) {
    const char* source = "SIZE EQU 4\n"
                         "START LDX #TABLE+SIZE\n"
                         " BRA START\n"
                         "TABLE RMB SIZE\n";
    expectUses(usesOf(source,
                      {
    }),
               {{1, 0, 4, UseKind::kEqu, "SIZE"},
                {2, 0, 5, UseKind::kLabel, "START"},
                {2, 11, 5, UseKind::kReference, "TABLE"},
                {2, 17, 4, UseKind::kReference, "SIZE"},
                {3, 5, 5, UseKind::kReference, "START"},
                {4, 0, 5, UseKind::kLabel, "TABLE"},
                {4, 10, 4, UseKind::kReference, "SIZE"}},
               source);
}

TEST(Facts, AReferenceIsRecordedOnceWhenTheOtherOrderIsTried) {
    // 2+3*N depends on the order: the expression is read a second time,
    // silently, for the warning.
    const char* source = "N EQU 2\n LDA #2+3*N\n";
    Switches sw;
    sw.dialect = Dialect::extendedSyntax();
    // With N = 2 the value is 8 when * binds first and 10 from left to right, so the second
    // reading does take place. A use recorded by it would make the list three long.
    expectUses(usesOf(source, sw),
               {
                   {1, 0,  1, UseKind::kEqu,       "N"},
                   {2, 10, 1, UseKind::kReference, "N"}
    },
               source);
}

TEST(Facts, SetDefinesAgainAndMinusDDefinesBeforeTheFirstLine) {
    const char* source = "C SET 1\nC SET C+1\n IFDEF DBG\n NOP\n ENDIF\n";
    Switches sw;
    sw.dialect = Dialect::extendedSyntax();
    sw.predefined = {
        {"dbg", 1}
    };
    // The name given as "dbg" is reported in capitals. Having no place in the source, it gets
    // line, column and length 0. The operand of IFDEF counts as a reference.
    expectUses(usesOf(source, sw),
               {
                   {0, 0, 0, UseKind::kDefine,    "DBG"},
                   {1, 0, 1, UseKind::kSet,       "C"  },
                   {2, 0, 1, UseKind::kSet,       "C"  },
                   {2, 6, 1, UseKind::kReference, "C"  },
                   {3, 7, 3, UseKind::kReference, "DBG"}
    },
               source);
}

TEST(Facts, LocalLabelsResolveToTheirOwnScope) {
    const char* source = "A1 NOP\n"
                         "1$ NOP\n"
                         " BRA 1$\n"
                         "B1 NOP\n"
                         "1$ NOP\n"
                         " BRA 1$\n";
    Switches sw;
    sw.dialect = Dialect::extendedSyntax();
    std::vector<Use> uses = usesOf(source, sw);
    ASSERT_EQ(uses.size(), 6u);
    // Each BRA 1$ names the symbol of the 1$ just above it, and the two differ.
    EXPECT_EQ(uses[1].kind, UseKind::kLabel);
    EXPECT_EQ(uses[2].kind, UseKind::kReference);
    // The symbols' names are compared with each other, so the test does not depend on how a local
    // label is stored. Indexes 0 and 3 are A1 and B1.
    EXPECT_EQ(uses[2].name, uses[1].name);
    EXPECT_EQ(uses[4].kind, UseKind::kLabel);
    EXPECT_EQ(uses[5].name, uses[4].name);
    EXPECT_NE(uses[1].name, uses[4].name);
    EXPECT_EQ(uses[5].column, 5);
    // The length is that of 1$ as written in the source, whatever the symbol's stored name is.
    EXPECT_EQ(uses[5].length, 2);
}

TEST(Facts, MacroCallsAreUsesAndTheirExpansionsAreNot) {
    const char* source = "DELAY MACRO\n"
                         "L\\@ DECA\n"
                         " BNE L\\@\n"
                         " ENDM\n"
                         "START DELAY\n";
    Switches sw;
    sw.dialect = Dialect::extendedSyntax();
    expectUses(usesOf(source, sw),
               {
                   {5, 0, 5, UseKind::kLabel,     "START"},
                   {5, 6, 5, UseKind::kMacroCall, "DELAY"}
    },
               source);
}

TEST(Facts, ANameInAMacroBodyIsUsedOnTheBodyLineWhereItStandsAsWritten) {
    // PORT stands at the same columns in the body line and its expansion
    // on line 3; on line 4 the argument XYZ, longer than \1, moves it, and
    // the use is not placed at all rather than placed wrongly.
    const char* source = "PORT EQU 1\n"
                         "PUT MACRO\n"
                         " LDA #PORT\n"
                         " LDB \\1+PORT\n"
                         " ENDM\n"
                         " PUT XYZ\n";
    Switches sw;
    sw.dialect = Dialect::extendedSyntax();
    sw.predefined = {
        {"XYZ", 3}
    };
    expectUses(usesOf(source, sw),
               {
                   {0, 0, 0, UseKind::kDefine,    "XYZ" },
                   {1, 0, 4, UseKind::kEqu,       "PORT"},
                   {3, 6, 4, UseKind::kReference, "PORT"},
                   {6, 1, 3, UseKind::kMacroCall, "PUT" }
    },
               source);
}

TEST(Facts, UsesInAnIncludedFileNameThatFile) {
    MemoryFiles files;
    files.files["defs.inc"] = "PORT EQU $FF00\n";
    const char* source = " INCLUDE defs.inc\n STA PORT\n";
    Switches sw;
    sw.dialect = Dialect::extendedSyntax();
    // sw holds only a pointer, so files must outlive the run.
    sw.files = &files;
    sw.name = "main.asm";
    std::vector<std::string> names;
    std::vector<Use> uses = usesOf(source, sw, &names);
    // In the order of the files: the main source, then defs.inc.
    expectUses(uses,
               {
                   {2, 5, 4, UseKind::kReference, "PORT"},
                   {1, 0, 4, UseKind::kEqu,       "PORT"}
    },
               source);
    // The single entry comes from the EQU line; the use of PORT in the main source adds none.
    EXPECT_EQ(names, std::vector<std::string>{"defs.inc"});
}

}  // namespace
}  // namespace orvex::test
