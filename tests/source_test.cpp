// Programs of many files, conditional blocks, macros and local labels, in
// the extended syntax: each case a source (and the files it includes), the
// bytes it assembles to and the reports it gives.  Every run is also
// checked for the same line sizes in both passes by the harness.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "asm_fixture.h"
#include "harness.h"
#include "source/files.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

struct Case {
    const char* what;
    std::string source;
    const char* bytes;  // all S1 data bytes of the run
    Lines errors;
    Files files = {};
    std::vector<Predefined> predefined = {};
};

Result run(const std::string& source, const Files& files = {},
           const std::vector<Predefined>& predefined = {},
           Dialect dialect = Dialect::extendedSyntax()) {
    MemoryFiles memory;
    memory.files = files;
    Switches sw{true, true, dialect};
    sw.files = &memory;
    sw.predefined = predefined;
    return assembleText(source, sw);
}

void check(const Case& c, Dialect dialect = Dialect::extendedSyntax()) {
    SCOPED_TRACE(c.what);
    Result r = run(c.source, c.files, c.predefined, dialect);
    EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
    EXPECT_EQ(r.errors(), c.errors);
    EXPECT_EQ(r.errcnt, int(c.errors.size()));
}

// ---------------------------------------------------------------- INCLUDE

TEST(Include, Table) {
    const Files defs{
        {"defs.inc", "VALUE EQU $42\n FCB 1\n"}
    };
    // clang-format off
    const Case cases[] = {
        {"bare name",     " INCLUDE defs.inc\n LDA #VALUE",   "01 86 42", {}, defs},
        {"double quotes", " INCLUDE \"defs.inc\"\n LDA #VALUE", "01 86 42", {}, defs},
        {"angle quotes",  " INCLUDE <defs.inc>\n LDA #VALUE", "01 86 42", {}, defs},
        {"USE",           " USE defs.inc\n LDA #VALUE",       "01 86 42", {}, defs},
        {"lower case",    " include defs.inc\n LDA #VALUE",   "01 86 42", {}, defs},
        {"comment after", " INCLUDE defs.inc ; the names\n LDA #VALUE", "01 86 42", {}, defs},
        // a symbol of the main source used in the included file, in both passes
        {"names both ways", "LIMIT EQU 7\n INCLUDE a.inc\n FDB HERE", "C6 07 00 00",
            {}, {{"a.inc", "HERE LDB #LIMIT"}}},
        // included twice, not nested: no cycle, but its label is defined twice
        {"twice in a row", " INCLUDE a.inc\n INCLUDE a.inc", "12 12",
            {"Line 1 of a.inc:error Redefined label"}, {{"a.inc", "ONE NOP"}}},
        // the including file's folder first, then the name as given
        {"beside the including file", " INCLUDE sub/a.inc\n INCLUDE b.inc", "01 02",
            {}, {{"sub/a.inc", " INCLUDE b.inc"}, {"sub/b.inc", " FCB 1"}, {"b.inc", " FCB 2"}}},
        {"missing file, the run goes on", " INCLUDE none.inc\n NOP", "12",
            {"Line 1:error Cannot include file: none.inc: no such file"}},
        {"missing inside an included file", " INCLUDE a.inc\n NOP", "01 12",
            {"Line 2 of a.inc:error Cannot include file: gone.inc: no such file"},
            {{"a.inc", " FCB 1\n INCLUDE gone.inc"}}},
        {"unclosed quote", " INCLUDE \"defs.inc\n NOP", "12", {"Line 1:error Syntax"}, defs},
        {"no name", " INCLUDE\n NOP", "12", {"Line 1:error Syntax"}, defs},
        {"includes itself", " INCLUDE self.inc\n FCB 3", "01 02 03",
            {"Line 2 of self.inc:error File includes itself: self.inc"},
            {{"self.inc", " FCB 1\n INCLUDE self.inc\n FCB 2"}}},
        {"cycle through two files", " INCLUDE a.inc\n FCB 4", "01 02 03 04",
            {"Line 2 of b.inc:error File includes itself: a.inc"},
            {{"a.inc", " FCB 1\n INCLUDE b.inc"}, {"b.inc", " FCB 2\n INCLUDE a.inc\n FCB 3"}}},
        // a report in an included file names it with its own line; the main
        // source's numbers go on where they were
        {"reports name the file", " INCLUDE a.inc\n LDB #NONE", "12 86 00 C6 00",
            {"Line 2 of a.inc:error Undefined label", "Line 2:error Undefined label"},
            {{"a.inc", " NOP\n LDA #NONE"}}},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

// The main source cannot include itself either: it is the bottom of the stack.
TEST(Include, MainSourceIncludesItself) {
    MemoryFiles memory;
    const char* text = " FCB 1\n INCLUDE main.asm\n FCB 2";
    memory.files = {
        {"main.asm", text}
    };
    Switches sw{true, true, Dialect::extendedSyntax()};
    sw.files = &memory;
    sw.name = "main.asm";
    Result r = assembleText(text, sw);
    EXPECT_EQ(hexBytes(objectBytes(r)), "01 02");
    EXPECT_EQ(r.errors(), Lines{"Line 2:error File includes itself: main.asm"});
}

// Beside the including file means beside the main source too.
TEST(Include, BesideTheMainSource) {
    MemoryFiles memory;
    memory.files = {
        {"src/a.inc", " FCB 1"},
        {"a.inc",     " FCB 2"}
    };
    Switches sw{true, true, Dialect::extendedSyntax()};
    sw.files = &memory;
    sw.name = "src/main.asm";
    Result r = assembleText(" INCLUDE a.inc", sw);
    EXPECT_EQ(hexBytes(objectBytes(r)), "01");
    EXPECT_EQ(r.errcnt, 0);
}

// A chain of files each including the next stops at 32 levels below the
// main source with one report on the INCLUDE that would go deeper.
TEST(Include, DepthLimit) {
    Files chain;
    for (int n = 1; n <= 40; ++n)
        chain["f" + std::to_string(n) + ".inc"] =
            " FCB " + std::to_string(n) + "\n INCLUDE f" + std::to_string(n + 1) + ".inc";
    Result r = run(" INCLUDE f1.inc\n FCB $FF", chain);
    std::string expected;
    for (int n = 1; n <= 32; ++n) expected += hexBytes({uint8_t(n)}) + " ";
    EXPECT_EQ(hexBytes(objectBytes(r)), expected + "FF");
    EXPECT_EQ(r.errors(), Lines{"Line 2 of f32.inc:error Includes nested too deep: f33.inc"});
}

// Without a set of files (a front end that gives none) every INCLUDE fails
// cleanly.
TEST(Include, NoFileSource) {
    Result r =
        assembleText(" INCLUDE a.inc\n NOP", Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(hexBytes(objectBytes(r)), "12");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Cannot include file: a.inc: no such file"});
}

// ---------------------------------------------------------------- conditions

std::string block(const std::string& condition) {
    return " " + condition + "\n FCB 1\n ELSE\n FCB 2\n ENDIF\n FCB 3";
}

TEST(Conditions, EachKind) {
    struct Kind {
        const char* line;
        bool taken;
    };
    // clang-format off
    const Kind kinds[] = {
        {"IF 1", true},       {"IF 0", false},     {"IF $8000", true},
        {"IFNE 2", true},     {"IFNE 0", false},
        {"IFEQ 0", true},     {"IFEQ 1", false},
        // IFGT and its kin read the value as signed
        {"IFGT 1", true},     {"IFGT 0", false},   {"IFGT -1", false},  {"IFGT $8000", false},
        {"IFGE 0", true},     {"IFGE -1", false},  {"IFGE $7FFF", true},
        {"IFLT -1", true},    {"IFLT 0", false},   {"IFLT $FFFF", true}, {"IFLT $8000", true},
        {"IFLE 0", true},     {"IFLE 1", false},   {"IFLE -5", true},
        // comparisons give 1 or 0 and bind more loosely than any operator
        {"IF 2+3=5", true},   {"IF 2+3==5", true}, {"IF 2+3=6", false},
        {"IF 1!=2", true},    {"IF 1<>1", false},  {"IF 2<>1", true},
        {"IF 3<4", true},     {"IF 4<3", false},   {"IF 4>3", true},    {"IF 3>3", false},
        {"IF 3<=3", true},    {"IF 4<=3", false},  {"IF 3>=3", true},   {"IF 3>=4", false},
        {"IF 1<<2=4", true},  {"IF 8>>1=4", true}, {"IF 1<<2<4", false},
        {"IFEQ 2+2=4", false}, {"IFNE 2*3=6", true},
        {"if 1", true},       {"ifeq 1", false},
    };
    // clang-format on
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.line);
        Result r = run(block(k.line));
        EXPECT_EQ(hexBytes(objectBytes(r)), k.taken ? "01 03" : "02 03");
        EXPECT_EQ(r.errcnt, 0);
        EXPECT_EQ(r.errors(), Lines{});
    }
}

TEST(Conditions, Table) {
    const std::vector<Predefined> debug{
        {"DEBUG", 1}
    };
    // clang-format off
    const Case cases[] = {
        {"name before the comparison", "VERSION EQU 10\n IF VERSION<11\n FCB 1\n ENDIF", "01", {}},
        {"sum before the comparison", "VERSION EQU 10\n IF VERSION+1<11\n FCB 1\n ENDIF", "", {}},
        {"ENDC closes", " IF 0\n FCB 1\n ENDC\n FCB 2", "02", {}},
        {"no ELSE, false", " IF 0\n FCB 1\n ENDIF\n FCB 2", "02", {}},
        {"nested, inner false", " IF 1\n IF 0\n FCB 1\n ELSE\n FCB 2\n ENDIF\n ELSE\n FCB 3\n ENDIF",
            "02", {}},
        // a block inside a false block is never taken, not even by its ELSE
        {"nested, outer false", " IF 0\n IF 1\n FCB 1\n ELSE\n FCB 2\n ENDIF\n ELSE\n FCB 3\n ENDIF",
            "03", {}},
        {"nested, outer false, inner false",
            " IF 0\n IF 0\n FCB 1\n ELSE\n FCB 2\n ENDIF\n FCB 4\n ENDIF\n FCB 5", "05", {}},
        // lines of a false block define nothing
        {"label in a false block", " IF 0\nSKIP NOP\n ENDIF\n FDB SKIP", "00 00",
            {"Line 4:error Undefined label"}},
        {"bad lines in a false block", " IF 0\n LDA #NONE\n BOGUS 1,2\n ENDIF\n NOP", "12", {}},
        {"ELSE without IF", " ELSE\n FCB 1", "01", {"Line 1:error ELSE without IF"}},
        {"ENDIF without IF", " ENDIF\n FCB 1", "01", {"Line 1:error ENDIF without IF"}},
        {"ENDC without IF", " ENDC\n FCB 1", "01", {"Line 1:error ENDIF without IF"}},
        {"ENDIF once too often", " IF 1\n FCB 1\n ENDIF\n ENDIF", "01",
            {"Line 4:error ENDIF without IF"}},
        {"second ELSE", " IF 0\n FCB 1\n ELSE\n FCB 2\n ELSE\n FCB 3\n ENDIF", "02 03",
            {"Line 5:error ELSE without IF"}},
        {"IF open at the end", " IF 1\n FCB 1", "01", {"Line 1:error IF without ENDIF"}},
        {"false IF open at the end", " FCB 1\n IF 0\n FCB 2", "01",
            {"Line 2:error IF without ENDIF"}},
        {"two open at the end, innermost first", " IF 1\n IF 0\n FCB 2", "",
            {"Line 2:error IF without ENDIF", "Line 1:error IF without ENDIF"}},
        // a block may not run out of the file that opened it
        {"IF open at the end of an included file", " INCLUDE a.inc\n FCB 3\n ENDIF", "01 02 03",
            {"Line 2 of a.inc:error IF without ENDIF", "Line 3:error ENDIF without IF"},
            {{"a.inc", " FCB 1\n IF 1\n FCB 2"}}},
        {"IF open at the end of an expansion", "M MACRO\n IF 1\n ENDM\n M\n FCB 1\n ENDIF", "01",
            {"Line 4, in macro M line 2:error IF without ENDIF", "Line 6:error ENDIF without IF"}},
        // ELSE and ENDIF of an included file or an expansion reach only
        // the blocks opened inside it
        {"ENDIF in an included file", " IF 1\n INCLUDE a.inc\n FCB 2\n ENDIF\n FCB 3", "02 03",
            {"Line 1 of a.inc:error ENDIF without IF"}, {{"a.inc", " ENDIF"}}},
        {"ELSE in an included file", " IF 1\n INCLUDE a.inc\n FCB 2\n ELSE\n FCB 3\n ENDIF",
            "02", {"Line 1 of a.inc:error ELSE without IF"}, {{"a.inc", " ELSE"}}},
        {"ENDIF in an expansion", "M MACRO\n ENDIF\n ENDM\n IF 1\n M\n FCB 1\n ENDIF\n FCB 2",
            "01 02", {"Line 5, in macro M line 2:error ENDIF without IF"}},
        {"ELSE in an expansion", "M MACRO\n ELSE\n ENDM\n IF 1\n M\n FCB 1\n ELSE\n FCB 2\n ENDIF",
            "01", {"Line 5, in macro M line 2:error ELSE without IF"}},
        {"INCLUDE in a false block", " IF 0\n INCLUDE none.inc\n ENDIF\n FCB 1", "01", {}},
        {"INCLUDE in a taken block", " IF 1\n INCLUDE a.inc\n ENDIF", "01", {},
            {{"a.inc", " FCB 1"}}},
        {"SET values counted before the IF", "V SET 1\nV SET V+1\n IF V=2\n FCB 1\n ENDIF", "01",
            {}},
        // a condition must have one value in both passes
        {"forward reference", " IF LATER\n FCB 1\n ENDIF\nLATER EQU 1\n FCB 2", "02",
            {"Line 1:error Condition uses a forward reference"}},
        {"forward reference, left of a comparison",
            " IF LATER=1\n FCB 1\n ELSE\n FCB 2\n ENDIF\nLATER EQU 1", "02",
            {"Line 1:error Condition uses a forward reference"}},
        {"forward reference, right of a comparison",
            " IF 1=LATER\n FCB 1\n ELSE\n FCB 2\n ENDIF\nLATER EQU 1", "02",
            {"Line 1:error Condition uses a forward reference"}},
        {"forward reference in IFEQ", " IFEQ LATER\n FCB 1\n ENDIF\nLATER EQU 0", "",
            {"Line 1:error Condition uses a forward reference"}},
        // the branch after the block shows that the block took no room in either pass
        {"forward reference, false in both passes",
            " BRA OVER\n IF LATER\n FCB 1,2,3\n ENDIF\nOVER NOP\nLATER EQU 1", "20 00 12",
            {"Line 2:error Condition uses a forward reference"}},
        {"undefined name", " IF NONE\n FCB 1\n ELSE\n FCB 2\n ENDIF", "02",
            {"Line 1:error Undefined label"}},
        {"no condition checked in a false block", " IF 0\n IF NONE\n FCB 1\n ENDIF\n ENDIF", "",
            {}},
        // IFDEF: defined on an earlier line, by -D, or a macro; a name
        // defined further down counts as undefined in both passes
        {"IFDEF of -D", block("IFDEF DEBUG"), "01 03", {}, {}, debug},
        {"IFDEF without -D", block("IFDEF DEBUG"), "02 03", {}},
        {"IFD of -D", block("IFD DEBUG"), "01 03", {}, {}, debug},
        {"IFNDEF of -D", block("IFNDEF DEBUG"), "02 03", {}, {}, debug},
        {"IFNDEF without -D", block("IFNDEF DEBUG"), "01 03", {}},
        {"IFND without -D", block("IFND DEBUG"), "01 03", {}},
        {"IFDEF of -D in lower case", block("IFDEF debug"), "01 03", {}, {}, debug},
        {"IFDEF of an earlier EQU", "SIZE EQU 4\n" + block("IFDEF SIZE"), "01 03", {}},
        {"IFDEF of an earlier label", "HERE NOP\n" + block("IFDEF HERE"), "12 01 03", {}},
        {"IFDEF of a later label", block("IFDEF LATER") + "\nLATER NOP", "02 03 12", {}},
        {"IFNDEF of a later label", block("IFNDEF LATER") + "\nLATER NOP", "01 03 12", {}},
        {"IFDEF of a macro", "M MACRO\n NOP\n ENDM\n" + block("IFDEF M"), "01 03", {}},
        {"IFDEF without a name", " IFDEF\n FCB 1\n ENDIF", "", {"Line 1:error Syntax"}},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

// -D names are defined before the first line: never a forward reference.
TEST(Conditions, PredefinedNames) {
    const std::vector<Predefined> names{
        {"WIDTH", 40  },
        {"PORT",  0x40}
    };
    // clang-format off
    const Case cases[] = {
        {"immediate", " LDA #WIDTH", "86 28", {}, {}, names},
        {"in a condition", " IF WIDTH>32\n FCB 1\n ENDIF", "01", {}, {}, names},
        {"in IFGT", " IFGT WIDTH-41\n FCB 1\n ENDIF", "", {}, {}, names},
        // a forward reference would be given the extended mode (B6 00 40)
        {"direct page operand", " LDA PORT", "96 40", {}, {}, names},
        {"as an ORG", " ORG PORT\n FDB *", "00 40", {}, {}, names},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

// Blocks nest without limit; the stack is data, so 10,000 levels cost no stack.
TEST(Conditions, TenThousandLevels) {
    constexpr int kDepth = 10000;
    std::string taken, skipped, open;
    for (int i = 0; i < kDepth; ++i) {
        taken += " IF 1\n";
        skipped += i == 0 ? " IF 0\n" : " IF 1\n";
        open += " IF 1\n";
    }
    taken += " FCB 1\n";
    skipped += " FCB 1\n";
    open += " FCB 1\n";
    for (int i = 0; i < kDepth; ++i) {
        taken += " ENDIF\n";
        skipped += " ENDIF\n";
    }
    taken += " FCB 2\n";
    skipped += " FCB 2\n";

    Result r = run(taken);
    EXPECT_EQ(hexBytes(objectBytes(r)), "01 02");
    EXPECT_EQ(r.errcnt, 0);

    r = run(skipped);
    EXPECT_EQ(hexBytes(objectBytes(r)), "02");
    EXPECT_EQ(r.errcnt, 0);

    // left open: one report each, innermost first
    r = run(open);
    EXPECT_EQ(hexBytes(objectBytes(r)), "01");
    ASSERT_EQ(r.errcnt, kDepth);
    Lines errors = r.errors();
    ASSERT_EQ(errors.size(), std::size_t(kDepth));
    EXPECT_EQ(errors.front(), "Line 10000:error IF without ENDIF");
    EXPECT_EQ(errors.back(), "Line 1:error IF without ENDIF");
}

// ---------------------------------------------------------------- macros

TEST(Macros, Table) {
    const std::string load = "LOAD MACRO\n LDA #\\1\n LDB #\\2\n ENDM\n";
    const std::string count = "COUNT MACRO\n FCB \\0\n ENDM\n";
    const std::string wait = "WAIT MACRO\nL\\@ DECB\n BNE L\\@\n ENDM\n";
    const std::string bytes = "BYTES MACRO\n FCB \\1\n ENDM\n";
    // clang-format off
    const Case cases[] = {
        {"parameters", load + " LOAD 1,2", "86 01 C6 02", {}},
        {"parameters as expressions", load + " LOAD 1+1,$10", "86 02 C6 10", {}},
        {"called twice", load + " LOAD 1,2\n LOAD 3,4", "86 01 C6 02 86 03 C6 04", {}},
        {"lower-case call", load + " load 5,6", "86 05 C6 06", {}},
        {"comment after the arguments", load + " LOAD 1,2 the pair", "86 01 C6 02", {}},
        {"a missing argument is empty", "JOIN MACRO\n FCB \\1\\2\n ENDM\n JOIN 1\n JOIN 1,2\n JOIN ,3",
            "01 0C 03", {}},
        {"ninth parameter", "NINE MACRO\n FCB \\9,\\1\n ENDM\n NINE 1,2,3,4,5,6,7,8,9", "09 01", {}},
        // the numbers of a run start at 1, in both passes
        {"first expansion's number", "U MACRO\nL\\@ FDB L\\@\n FCB \\@\n ENDM\n ORG $10\n U\n U",
            "00 10 01 00 13 02", {}},
        {"argument count", count + " COUNT\n COUNT A\n COUNT 1,2,3", "00 01 03", {}},
        // each expansion gets its own number: no label is defined twice
        {"unique labels", wait + " WAIT\n WAIT", "5A 26 FD 5A 26 FD", {}},
        // <...> holds commas and loses its brackets; "..." keeps its quotes
        {"<...> argument", bytes + " BYTES <1,2>", "01 02", {}},
        {"<...> among others", "PAIR MACRO\n FCB \\1\n FCB \\2\n ENDM\n PAIR <1,2>,3", "01 02 03", {}},
        {"\"...\" argument", "TEXT MACRO\n FCC \\1\n ENDM\n TEXT \"A,B\"", "41 2C 42", {}},
        {"\"...\" with a blank", "TEXT MACRO\n FCC \\1\n ENDM\n TEXT \"A B\"", "41 20 42", {}},
        {"macro calls macro",
            bytes + "TWICE MACRO\n BYTES \\1\n BYTES \\2\n ENDM\n TWICE 5,6", "05 06", {}},
        {"arguments optional by \\0",
            "BYTE MACRO\n IFEQ \\0\n FCB 0\n ELSE\n FCB \\1\n ENDIF\n ENDM\n BYTE\n BYTE 7",
            "00 07", {}},
        // recursion that ends: a condition inside the body
        {"counted recursion", "DOWN MACRO\n IFGT \\1\n FCB \\1\n DOWN \\1-1\n ENDIF\n ENDM\n DOWN 3",
            "03 02 01", {}},
        {"label on the call line", load + "HERE LOAD 1,2\n FDB HERE", "86 01 C6 02 00 00", {}},
        {"defined later than the call", " LATER\nLATER MACRO\n NOP\n ENDM\n LATER", "12",
            {"Line 1:error Unknown opcode"}},
        {"a later definition replaces", "M MACRO\n FCB 1\n ENDM\nM MACRO\n FCB 2\n ENDM\n M", "02", {}},
        {"definition inside a definition",
            "OUTER MACRO\nINNER MACRO\n FCB 1\n ENDM\n FCB 2\n ENDM\n OUTER\n INNER", "02 01", {}},
        {"definition in a false block", " IF 0\nM MACRO\n NOP\n ENDM\n ENDIF\n M", "",
            {"Line 6:error Unknown opcode"}},
        {"MACRO without ENDM", " FCB 1\nM MACRO\n FCB 2\n NOP", "01",
            {"Line 2:error MACRO without ENDM"}},
        {"MACRO without ENDM in an included file", " INCLUDE a.inc\n FCB 3", "03",
            {"Line 1 of a.inc:error MACRO without ENDM"}, {{"a.inc", "M MACRO\n FCB 2"}}},
        {"ENDM without MACRO", " ENDM\n FCB 1", "01", {"Line 1:error ENDM without MACRO"}},
        {"MACRO without a name", " MACRO\n FCB 1\n ENDM\n FCB 2", "02",
            {"Line 1:error Bad macro name"}},
        // a mnemonic is found first: such a macro could never be called
        {"named like a mnemonic", "LDA MACRO\n NOP\n ENDM\n LDA #1", "86 01",
            {"Line 1:error Bad macro name"}},
        {"named like a directive", "FCB MACRO\n NOP\n ENDM\n FCB 1", "01",
            {"Line 1:error Bad macro name"}},
        {"macro, then a label of the name", "FOO MACRO\n NOP\n ENDM\nFOO FCB 1", "01",
            {"Line 4:error Name is both a macro and a label"}},
        {"label, then a macro of the name", "FOO FCB 1\nFOO MACRO\n NOP\n ENDM", "01",
            {"Line 2:error Name is both a macro and a label"}},
        // a report in an expansion names the calling line and the body line
        {"error in an expansion", "M MACRO\n NOP\n LDA #\\1\n ENDM\n FCB 9\n M NONE", "09 12 86 00",
            {"Line 6, in macro M line 3:error Undefined label"}},
        {"error in a nested expansion",
            "IN MACRO\n LDB #\\1\n ENDM\nOUT MACRO\n IN \\1\n ENDM\n OUT NONE", "C6 00",
            {"Line 7, in macro IN line 2:error Undefined label"}},
        {"error in a macro of an included file", " INCLUDE m.inc\n NOP\n M NONE", "12 86 00",
            {"Line 3, in macro M line 2 of m.inc:error Undefined label"},
            {{"m.inc", "M MACRO\n LDA #\\1\n ENDM"}}},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

// Arguments in '...' (kept as written, ";" and "," inside belong to them),
// "\," for a comma, and blanks after a separating comma: with the whole
// extended syntax, and with macros alone, which keeps the plain reading.
TEST(Macros, QuotedArgumentsAndEscapedCommas) {
    struct QuoteCase {
        const char* what;
        const char* source;
        const char* preset;  // bytes with the extended syntax
        Lines presetErrors;
        const char* plain;  // bytes with macros alone
        Lines plainErrors;
    };
    Dialect plain;
    plain.macros = true;
    // clang-format off
    const QuoteCase cases[] = {
        // macros alone cut the argument at ";": a wrong string without a word
        {"';' inside '...'", "W MACRO\n FCB \\1\n FCC \\2\n ENDM\n W 7,'(;CODE)'",
            "07 28 3B 43 4F 44 45 29", {}, "07 28", {}},
        {"',' inside '...'", "P MACRO\n FCB \\0\n ENDM\n P 'A,B'", "01", {}, "02", {}},
        {"'...' among others", "P MACRO\n FCB \\0,\\3\n ENDM\n P 'A,B',2,3", "03 03", {},
            "04 02", {}},  // 'A and B' are two arguments
        {"\\, inside \"...\"", "W MACRO\n FCB \\1\n FCC \\2\n ENDM\n W 1,\"\\,\"",
            "01 2C", {}, "01 5C 2C", {}},
        {"\\, outside quotes", "B MACRO\n FCB \\1\n ENDM\n B 1\\,2", "01 02", {},
            "01", {"Line 4, in macro B line 2:error Syntax"}},
        {"blank after a comma", "L MACRO\n FCB \\1,\\2\n ENDM\n L 1, 2", "01 02", {},
            "01 00", {"Line 4, in macro L line 2:error Syntax"}},
        {"blank elsewhere ends the list", "L MACRO\n FCB \\0\n ENDM\n L 1,2 3,4", "02", {}, "02", {}},
        // a character constant without its closing quote stays one
        {"'A", "C MACRO\n LDA #\\1\n ENDM\n C 'A", "86 41", {}, "86 41", {}},
        {"'A'", "C MACRO\n LDA #\\1\n ENDM\n C 'A'", "86 41", {},
            "86 41", {"Line 4, in macro C line 2:error Syntax"}},
    };
    // clang-format on
    for (const QuoteCase& c : cases) {
        check({c.what, c.source, c.preset, c.presetErrors});
        check({c.what, c.source, c.plain, c.plainErrors}, plain);
    }
}

// Runaway recursion stops at 64 expansions deep with one report.
TEST(Macros, RecursionLimit) {
    Result r = run("R MACRO\n FCB 1\n R\n ENDM\n R\n FCB 2");
    EXPECT_EQ(hexBytes(objectBytes(r)), hexBytes(std::vector<uint8_t>(64, 1)) + " 02");
    EXPECT_EQ(r.errors(), Lines{"Line 5, in macro R line 3:error Macros nested too deep"});
}

// Two macros calling each other are stopped the same way.
TEST(Macros, MutualRecursionLimit) {
    Result r = run("A MACRO\n FCB 1\n B\n ENDM\nB MACRO\n FCB 2\n A\n ENDM\n A");
    std::vector<uint8_t> expected;
    for (int i = 0; i < 64; ++i) expected.push_back(i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(hexBytes(objectBytes(r)), hexBytes(expected));
    EXPECT_EQ(r.errors(), Lines{"Line 9, in macro B line 7:error Macros nested too deep"});
}

// A macro that calls itself twice nests only 64 deep but would give 2^64
// lines: the lines of expansions are limited too.  Every FCB line that is
// assembled stands for one byte, so the object shows how far it went.
TEST(Macros, ExpansionLinesLimit) {
    Result r = run("T MACRO\n FCB 1\n T\n T\n ENDM\n T\n FCB 2");
    std::vector<uint8_t> bytes = objectBytes(r);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), 2);  // the line after the call is still assembled
    // A third of the expanded lines are FCB 1: about 100,000 / 3 of them, no more.
    EXPECT_GT(bytes.size(), 30000u);
    EXPECT_LT(bytes.size(), 34000u);
    int tooLong = 0;
    for (const std::string& e : r.errors())
        if (e.find("error Macro expansions too long") != std::string::npos) ++tooLong;
    EXPECT_GE(tooLong, 1);
}

// ---------------------------------------------------------------- local labels

TEST(LocalLabels, Table) {
    // clang-format off
    const Case cases[] = {
        // @0 C6 03, @2 5A, @3 26 FD (back to 2), @5 39; the same again from @6
        {"same name in two routines",
            "FIRST LDB #3\n1$ DECB\n BNE 1$\n RTS\nSECOND LDB #4\n1$ DECB\n BNE 1$\n RTS",
            "C6 03 5A 26 FD 39 C6 04 5A 26 FD 39", {}},
        // @0 20 01 to @3
        {"used before its line", "START BRA 2$\n NOP\n2$ RTS", "20 01 12 39", {}},
        {"two digits", "START BRA 99$\n99$ RTS", "20 00 39", {}},
        {"before any label", "1$ NOP\n BRA 1$", "12 20 FD", {}},
        {"as data", " ORG $1000\nSTART NOP\n1$ FDB 1$", "12 10 01", {}},
        {"from another scope", "ONE NOP\n1$ NOP\nTWO FDB 1$", "12 12 00 00",
            {"Line 3:error Undefined label"}},
        {"ahead in another scope", "ONE FDB 1$\nTWO NOP\n1$ NOP", "00 00 12 12",
            {"Line 1:error Undefined label"}},
        {"twice in one scope", "ONE NOP\n1$ NOP\n1$ NOP", "12 12 12",
            {"Line 3:error Redefined label"}},
        // labels of EQU and SET lines do not start a scope: @2 20 FD to @1
        {"EQU between", "ONE NOP\n1$ NOP\nK EQU 5\nV SET 1\n BRA 1$", "12 12 20 FD", {}},
        // nor do the labels an expansion defines: @3 20 FC to @1
        {"macro label between", "M MACRO\nIN\\@ NOP\n ENDM\nONE NOP\n1$ NOP\n M\n BRA 1$",
            "12 12 12 20 FC", {}},
        // a label on the calling line is an ordinary label of the source
        {"label on a call", "M MACRO\n NOP\n ENDM\nONE NOP\n1$ NOP\nTWO M\n FDB 1$",
            "12 12 12 00 00", {"Line 7:error Undefined label"}},
        // an included file's ordinary labels start scopes like any other
        {"scope across an include", "ONE NOP\n1$ NOP\n INCLUDE a.inc\n FDB 1$", "12 12 12 00 00",
            {"Line 4:error Undefined label"}, {{"a.inc", "TWO NOP"}}},
    };
    // clang-format on
    for (const Case& c : cases) check(c);
}

// ---------------------------------------------------------------- listing

// The listing line a source line with `bytes` at `addr` gives: number,
// mark, address, the hex field of 12 characters, the text.
std::string listed(int line, char mark, const char* addr, const char* bytes, const char* text) {
    char number[8];
    std::snprintf(number, sizeof number, "%05d", line);
    std::string hex = bytes;
    hex.resize(12, ' ');
    return std::string(number) + mark + addr + " " + hex + " " + text;
}

// A line listed without address or bytes: in a false block ("-"), or of a
// macro definition.
std::string plain(int line, char mark, const char* text) {
    char number[8];
    std::snprintf(number, sizeof number, "%05d", line);
    return std::string(number) + mark + std::string(18, ' ') + text;
}

// Index of `text` in the listing, failing the test when it is not there.
std::size_t lineOf(const Lines& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return i;
    ADD_FAILURE() << "no listing line \"" << text << "\"";
    return lines.size();
}

TEST(SourceListing, FalseBlockLines) {
    Result r = run(" IF 0\n NOP\n ELSE\n CLRA\n ENDIF\n RTS");
    Lines lines = r.listingLines();
    std::size_t skipped = lineOf(lines, plain(2, '-', " NOP"));
    EXPECT_EQ(lineOf(lines, listed(4, ' ', "0000", "4F", " CLRA")), skipped + 2);
    EXPECT_EQ(lineOf(lines, listed(6, ' ', "0001", "39", " RTS")), skipped + 4);
    EXPECT_EQ(hexBytes(objectBytes(r)), "4F 39");
}

TEST(SourceListing, ExpansionLines) {
    Result r = run(" ORG $100\nM MACRO\n NOP\n LDA #\\1\n ENDM\n M 5\n RTS");
    Lines lines = r.listingLines();
    // the definition's lines are listed as they are, without address
    std::size_t body = lineOf(lines, plain(3, ' ', " NOP"));
    EXPECT_EQ(lineOf(lines, plain(4, ' ', " LDA #\\1")), body + 1);
    // each expanded line under the calling line's number, marked "+"
    std::size_t first = lineOf(lines, listed(6, '+', "0100", "12", " NOP"));
    EXPECT_EQ(lineOf(lines, listed(6, '+', "0101", "8605", " LDA #5")), first + 1);
    EXPECT_EQ(lineOf(lines, listed(7, ' ', "0103", "39", " RTS")), first + 2);
}

TEST(SourceListing, IncludedFileLines) {
    Result r = run(" NOP\n INCLUDE a.inc\n RTS", {
                                                     {"a.inc", "* the routine\n CLRA\n CLRB"}
    });
    Lines lines = r.listingLines();
    // the included lines carry the file's own numbers; a line marks its end
    std::size_t first = lineOf(lines, listed(2, ' ', "0001", "4F", " CLRA"));
    EXPECT_EQ(lineOf(lines, listed(3, ' ', "0002", "5F", " CLRB")), first + 1);
    EXPECT_EQ(lineOf(lines, "      * end of a.inc"), first + 2);
    EXPECT_EQ(lineOf(lines, listed(3, ' ', "0003", "39", " RTS")), first + 3);
}

// ---------------------------------------------------------------- dialects

// In the default dialect none of the new directives exists: the lines are
// unknown opcodes as before, and a "1$" stays whatever it was.
TEST(SourceDialects, FeaturesOffByDefault) {
    // clang-format off
    const Case cases[] = {
        {"INCLUDE", " INCLUDE a.inc\n NOP", "12", {"Line 1:error Unknown opcode"},
            {{"a.inc", " FCB 1"}}},
        {"USE", " USE a.inc\n NOP", "12", {"Line 1:error Unknown opcode"}, {{"a.inc", " FCB 1"}}},
        // both branches are assembled
        {"IF", " IF 0\n FCB 1\n ELSE\n FCB 2\n ENDIF", "01 02",
            {"Line 1:error Unknown opcode", "Line 3:error Unknown opcode",
             "Line 5:error Unknown opcode"}},
        {"IFDEF", " IFDEF X\n FCB 1\n ENDC", "01",
            {"Line 1:error Unknown opcode", "Line 3:error Unknown opcode"}},
        {"MACRO", "M MACRO\n NOP\n ENDM\n M", "12",
            {"Line 1:error Unknown opcode", "Line 3:error Unknown opcode",
             "Line 4:error Unknown opcode"}},
    };
    // clang-format on
    for (const Case& c : cases) check(c, Dialect::standard());
}

// Each feature works on its own, and OPT EXTENDED switches all of them on.
TEST(SourceDialects, EachFeatureAlone) {
    auto only = [](bool Dialect::*feature) {
        Dialect d;
        d.*feature = true;
        return d;
    };
    check({"includes", " INCLUDE a.inc", "01", {}, {{"a.inc", " FCB 1"}}},
          only(&Dialect::includes));
    check({"conditionals", " IF 0\n FCB 1\n ELSE\n FCB 2\n ENDIF", "02", {}},
          only(&Dialect::conditionals));
    check({"macros", "M MACRO\n FCB \\1\n ENDM\n M 3", "03", {}}, only(&Dialect::macros));
    check({"local labels", "ONE NOP\n1$ BRA 1$", "12 20 FE", {}}, only(&Dialect::localLabels));
    check({"OPT EXTENDED",
           " OPT EXTENDED\n IF 0\n FCB 1\n ENDIF\n INCLUDE a.inc",
           "02",
           {},
           {{"a.inc", " FCB 2"}}},
          Dialect::standard());
}

}  // namespace
}  // namespace orvex::test
