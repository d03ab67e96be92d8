// Reports as records: every error code and warning kind gives one record
// with its origin, the columns of the fault, the message and the name tools
// know it by, and the message area's line rendered from it is the one it
// always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "asm_fixture.h"
#include "harness.h"
#include "source/files.h"

namespace orvex::test {
namespace {

using Files = std::map<std::string, std::string>;

// kModules: --os9 --modules-only writing the modules (-f os9), bytes outside them a fault.
// kModuleFile: --os9 writing a module file with the bytes outside modules.
enum Which { kDefault, kExtended, kModules, kModuleFile };

// One row of the table: a source to assemble, how to pick out the report it is about, and what
// that report must hold. Severity and code are matched together, because code holds a number from
// either of two enumerations and does not tell alone which one it belongs to. Other reports that
// the same source gives are not compared.
struct RecordCase {
    const char* what;
    Which dialect;
    std::string source;
    Files files;
    Severity severity;
    unsigned code;       // ErrorCode or WarningKind
    const char* option;  // its name for tools: "option" in orvex-asm's JSON, the LSP's code
    // origin
    const char* file;  // "" for the main source
    // In an expansion this is the line of the outermost call. In the row where R calls itself,
    // line is 5, the call in the main text, while bodyLine is 3, the call inside the body.
    uint32_t line;
    const char* macro;  // "" outside an expansion
    // Outside an expansion the rows give 0, and that 0 is compared as well.
    int bodyLine;       // -1: not known beforehand; then the body line's text is checked
    // the fault
    const char* spanText;  // the columns' text; "" for a report without its line
    // The report itself counts from 0, so this is its first plus 1. A tab counts as one column: in
    // "\tLDB\t#$1FF" the tabs are columns 1 and 5, LDB fills 2 to 4 and the operand starts at 6.
    int column;            // from 1; 0 for a report without its line
    const char* message;
    // An empty text only switches off the search for the line; it does not by itself demand that
    // the line is absent. For warnings the end of the loop makes that demand separately.
    const char* shown;  // the message area's line; "" when not shown there
};

// Puts the modules-only rule on top of the OS-9 rules. kModuleFile takes the OS-9 rules without
// it, which lets its row write a module as plain FCB data; under kModules a statement outside a
// module is a fault of its own.
Dialect strictModules() {
    Dialect d = Dialect{}.withOs9Rules();
    d.modulesOnly = true;
    return d;
}

// Assembles one row with the dialect and file set it asks for. The file set lives on this
// function's stack and the switches hold only its address, so it has to be declared before the
// call and stay alive until the assembly is done.
Result run(const RecordCase& c) {
    MemoryFiles memory;
    // The row's own files are the whole file set, so a row with {} has nothing to include. The
    // "include" row depends on that to get its "no such file".
    memory.files = c.files;
    Switches sw{true, true,
                c.dialect == kDefault      ? Dialect::standard()
                : c.dialect == kModules    ? strictModules()
                : c.dialect == kModuleFile ? Dialect{}.withOs9Rules()
                                           : Dialect::extendedSyntax()};
    // Module output is tied to the two OS-9 dialects. The other two run without it, so their
    // sources need no MOD and EMOD around the code.
    sw.moduleOutput = c.dialect == kModules || c.dialect == kModuleFile;
    sw.files = &memory;
    return assembleText(c.source, sw);
}

// Line `n` (from 1) of a text.
std::string lineOf(const std::string& text, uint32_t n) {
    std::size_t start = 0;
    // Each turn moves start just past the next newline, so n = 1 skips the loop and gives the
    // first line. The text must have at least n lines: a failed find plus 1 wraps to 0 and would
    // start over from the top.
    for (uint32_t i = 1; i < n; ++i) start = text.find('\n', start) + 1;
    // On a last line without a newline find gives npos, and npos - start is still longer than the
    // rest, so substr cuts at the end of the text. For "A\nB" and n = 2, start is 2 and the result
    // is "B".
    return text.substr(start, text.find('\n', start) - start);
}

// Forty files, each including the next: the nesting limit stops the chain.
Files includeChain() {
    Files chain;
    for (int n = 1; n <= 40; ++n)
        chain["f" + std::to_string(n) + ".inc"] =
            " FCB " + std::to_string(n) + "\n INCLUDE f" + std::to_string(n + 1) + ".inc";
    return chain;
}

// Short names that keep the rows of the table narrow; the two coverage checks below the table use
// them too.
constexpr Severity E = Severity::kError;
constexpr Severity W = Severity::kWarning;

// Runs the table row by row, after checking that it covers the codes. The sources are built to hit
// one fault each, some by arithmetic. In the row on unsettled sizes the code starts at $0D, after
// the 13-byte header. With LDA V in two bytes X is $0F and V is $100, too big for the short form;
// with three bytes X is $10 and V is $FF, which fits the short form again. Neither size agrees
// with itself, so the operand is reported.
TEST(Reports, EachCodeItsOriginSpanMessageAndLine) {
    // clang-format off
    const RecordCase cases[] = {
        // " LDA #1;x": the operand runs from column 6 to the end
        {"syntax", kDefault, " LDA #1;x", {}, E, kErrSyntax, "syntax",
            "", 1, "", 0, "#1;x", 6, "Syntax", "Line 1:error Syntax"},
        {"redefined label: the label", kDefault, "X NOP\nX NOP", {}, E, kErrRedefined,
            "redefined-label", "", 2, "", 0, "X", 1, "Redefined label",
            "Line 2:error Redefined label"},
        {"no label: the mnemonic", kDefault, " EQU 5", {}, E, kErrNoLabel, "no-label",
            "", 1, "", 0, "EQU", 2, "No label for EQU or SET", "Line 1:error No label for EQU or SET"},
        {"undefined: the name inside the expression", kDefault, " LDA #1+NONE*2", {}, E, kErrUndefined,
            "undefined-label", "", 1, "", 0, "NONE", 9, "Undefined label",
            "Line 1:error Undefined label"},
        {"range: the operand", kDefault, " LDA #300", {}, E, kErrRange, "out-of-range",
            "", 1, "", 0, "#300", 6, "Value out of range", "Line 1:error Value out of range"},
        {"forward ORG", kDefault, " ORG LATER\nLATER NOP", {}, E, kErrForward, "forward-reference",
            "", 1, "", 0, "LATER", 6, "Forward reference label", "Line 1:error Forward reference label"},
        {"a value used before its final definition: the operand", kDefault,
            "A SET B-4\nB EQU C\nC EQU $2000", {}, E, kErrForward, "forward-reference",
            "", 1, "", 0, "B-4", 7,
            "Forward reference label: B", "Line 1:error Forward reference label: B"},
        {"unknown opcode: the mnemonic", kDefault, "X FOO 1", {}, E, kErrUnknownOpcode,
            "unknown-opcode", "", 1, "", 0, "FOO", 3, "Unknown opcode",
            "Line 1:error Unknown opcode"},
        {"register size", kDefault, " TFR A,X", {}, E, kErrRegSize, "register-size",
            "", 1, "", 0, "A,X", 6, "Register size mismatch", "Line 1:error Register size mismatch"},
        // a tab before the operand: columns count bytes
        {"tabs", kDefault, "\tLDB\t#$1FF", {}, E, kErrRange, "out-of-range",
            "", 1, "", 0, "#$1FF", 6, "Value out of range", "Line 1:error Value out of range"},
        {"include: the file name", kExtended, " INCLUDE x.inc", {}, E, kErrInclude,
            "include-failed", "", 1, "", 0, "x.inc", 10, "Cannot include file: x.inc: no such file",
            "Line 1:error Cannot include file: x.inc: no such file"},
        {"include cycle: in the included file", kExtended, " INCLUDE a.inc", {{"a.inc", " INCLUDE a.inc"}},
            E, kErrIncludeCycle, "include-cycle", "a.inc", 1, "", 0, "a.inc", 10,
            "File includes itself: a.inc",
            "Line 1 of a.inc:error File includes itself: a.inc"},
        {"include depth", kExtended, " INCLUDE f1.inc", includeChain(), E, kErrIncludeDepth,
            "include-depth", "f32.inc", 2, "", 0, "f33.inc", 10,
            "Includes nested too deep: f33.inc",
            "Line 2 of f32.inc:error Includes nested too deep: f33.inc"},
        {"error in an included file", kExtended, " INCLUDE d.inc", {{"d.inc", " NOP\n LDB BAD"}},
            E, kErrUndefined, "undefined-label", "d.inc", 2, "", 0, "BAD", 6, "Undefined label",
            "Line 2 of d.inc:error Undefined label"},
        {"condition on a forward name", kExtended, " IF LATER\n ENDIF\nLATER EQU 1", {}, E,
            kErrConditionForward, "condition-forward", "", 1, "", 0, "LATER", 5,
            "Condition uses a forward reference",
            "Line 1:error Condition uses a forward reference"},
        {"ELSE without IF", kExtended, " NOP\n ELSE", {}, E, kErrElse, "else-without-if",
            "", 2, "", 0, "ELSE", 2, "ELSE without IF", "Line 2:error ELSE without IF"},
        {"ENDIF without IF", kExtended, " ENDIF", {}, E, kErrEndif, "endif-without-if",
            "", 1, "", 0, "ENDIF", 2, "ENDIF without IF", "Line 1:error ENDIF without IF"},
        // found at the end of the file: about the IF line, whose text is gone
        {"IF left open", kExtended, " NOP\n IF 1\n NOP", {}, E, kErrIfOpen, "if-without-endif",
            "", 2, "", 0, "", 0, "IF without ENDIF", "Line 2:error IF without ENDIF"},
        {"MACRO left open", kExtended, "M MACRO\n NOP", {}, E, kErrMacroOpen, "macro-without-endm",
            "", 1, "", 0, "", 0, "MACRO without ENDM", "Line 1:error MACRO without ENDM"},
        {"ENDM without MACRO", kExtended, " ENDM", {}, E, kErrEndm, "endm-without-macro",
            "", 1, "", 0, "ENDM", 2, "ENDM without MACRO", "Line 1:error ENDM without MACRO"},
        {"error in an expansion: the argument in the body line", kExtended,
            "M MACRO\n LDA #\\1\n ENDM\n M NONE", {}, E, kErrUndefined, "undefined-label",
            "", 4, "M", 2, "NONE", 7, "Undefined label", "Line 4, in macro M line 2:error Undefined label"},
        {"macros nested too deep: the call", kExtended, "R MACRO\n FCB 1\n R\n ENDM\n R\n FCB 2", {},
            E, kErrMacroDepth, "macro-depth", "", 5, "R", 3, "R", 2, "Macros nested too deep",
            "Line 5, in macro R line 3:error Macros nested too deep"},
        {"macro name as a label", kExtended, "M MACRO\n ENDM\nM NOP", {}, E, kErrMacroLabel,
            "macro-label", "", 3, "", 0, "M", 1, "Name is both a macro and a label",
            "Line 3:error Name is both a macro and a label"},
        {"a mnemonic as a macro's name", kExtended, "LDA MACRO\n ENDM", {}, E, kErrMacroName,
            "macro-name", "", 1, "", 0, "LDA", 1, "Bad macro name", "Line 1:error Bad macro name"},
        {"a macro without a name: the mnemonic", kExtended, " MACRO\n ENDM", {}, E, kErrMacroName,
            "macro-name", "", 1, "", 0, "MACRO", 2, "Bad macro name", "Line 1:error Bad macro name"},
        // which of the two calls runs out is the engine's business; its text is checked
        {"expansions too long: the call", kExtended, "T MACRO\n FCB 1\n T\n T\n ENDM\n T\n FCB 2", {},
            E, kErrMacroLines, "macro-too-long", "", 6, "T", -1, "T", 2,
            "Macro expansions too long", ""},
        // OS-9 sources
        {"MOD with five operands: the operand", kModules, " MOD E,N,$11,$81,N\nN FCS /A/\n EMOD\nE EQU *",
            {}, E, kErrModOperands, "mod-operands", "", 1, "", 0, "E,N,$11,$81,N", 6,
            "MOD needs six operands", "Line 1:error MOD needs six operands"},
        {"EMOD without MOD: the mnemonic", kModules, " EMOD", {}, E, kErrEmod, "emod-without-mod",
            "", 1, "", 0, "EMOD", 2, "EMOD without MOD", "Line 1:error EMOD without MOD"},
        // found at the end of the source: about the MOD line
        {"MOD left open", kModules, " MOD E,N,$11,$81,N,0\nN FCS /A/\nE EQU *", {}, E, kErrModOpen,
            "mod-without-emod", "", 1, "", 0, "", 0, "MOD without EMOD",
            "Line 1:error MOD without EMOD"},
        {"code outside a module: the mnemonic", kModules, " NOP", {}, E, kErrOutsideModule,
            "outside-module", "", 1, "", 0, "NOP", 2, "Code outside a module",
            "Line 1:error Code outside a module"},
        {"unknown pragma: the operand", kModules, " PRAGMA NOSUCH", {}, E, kErrPragma,
            "unknown-pragma", "", 1, "", 0, "NOSUCH", 9, "Unknown pragma: NOSUCH",
            "Line 1:error Unknown pragma: NOSUCH"},
        {"STRUCT left open", kModules, "T STRUCT\nF RMB 1", {}, E, kErrStructOpen,
            "struct-without-endstruct", "", 1, "", 0, "", 0, "STRUCT without ENDSTRUCT",
            "Line 1:error STRUCT without ENDSTRUCT"},
        {"ENDSTRUCT without STRUCT: the mnemonic", kModules, " ENDSTRUCT", {}, E, kErrEndstruct,
            "endstruct-without-struct", "", 1, "", 0, "ENDSTRUCT", 2, "ENDSTRUCT without STRUCT",
            "Line 1:error ENDSTRUCT without STRUCT"},
        {"sizes that do not settle: the operand", kModules,
            " MOD E,N,$11,$81,N,0\nN LDA V\nX EQU *\nV EQU $10F-X\n EMOD\nE EQU *", {}, E,
            kErrUnsettled, "unsettled-size", "", 2, "", 0, "V", 7, "Size does not settle",
            "Line 2:error Size does not settle"},
        // warnings: in the records, never in the message area
        {"folded names: the second name", kDefault, "ABCDEFGHX EQU 1\nABCDEFGHY EQU 2", {}, W,
            unsigned(WarningKind::kFoldedName), "folded-name", "", 2, "", 0, "ABCDEFGHY", 1,
            "ABCDEFGHY and ABCDEFGHX are one symbol ABCDEFGH: names are significant to 8 characters", ""},
        {"glued text: the whole operand", kDefault, "I EQU 10H", {}, W,
            unsigned(WarningKind::kGluedText), "glued-text", "", 1, "", 0, "10H", 7,
            "10H is read as 10; the rest is comment", ""},
        {"order of evaluation: the expression", kDefault, " FDB 2+3*4,1", {}, W,
            unsigned(WarningKind::kEvaluationOrder), "evaluation-order", "", 1, "", 0, "2+3*4", 6,
            "2+3*4 depends on the order of evaluation: left to right gives $0014, operator "
            "precedence $000E; left to right is in force", ""},
        {"register-like name: the name", kDefault, " JMP D64IRQ", {}, W,
            unsigned(WarningKind::kRegisterName), "register-name", "", 1, "", 0, "D64IRQ", 6,
            "D64IRQ is read as the register D, not as a name", ""},
        {"* in a later item: the star", kDefault, " ORG $100\n FDB *,*", {}, W,
            unsigned(WarningKind::kStarInList), "star-in-list", "", 2, "", 0, "*", 8,
            "* in a later item is that item's address $0102, not the statement's $0100", ""},
        {"registers of two sizes: the operand", kExtended, " EXG B,X ; swap", {}, W,
            unsigned(WarningKind::kRegisterSizes), "register-sizes", "", 1, "", 0, "B,X", 6,
            "register sizes differ: B has 8 bits, X 16", ""},
        {"letter case: the name as written", kDefault, "Recal EQU 1\n FCB 2,recal", {}, W,
            unsigned(WarningKind::kLetterCase), "letter-case", "", 2, "", 0, "recal", 8,
            "recal and Recal are one symbol: names are case-free (--case or OPT CASE tells them "
            "apart)", ""},
        {"letter case: the label field", kDefault, "Recal EQU 1\nrecal SET 2", {}, W,
            unsigned(WarningKind::kLetterCase), "letter-case", "", 2, "", 0, "recal", 1,
            "recal and Recal are one symbol: names are case-free (--case or OPT CASE tells them "
            "apart)", ""},
        {"unknown switch word: the word", kExtended, " OPT keepzero,nol", {}, W,
            unsigned(WarningKind::kUnknownWord), "unknown-word", "", 1, "", 0, "nol", 15,
            "OPT nol: an unknown word, passed over", ""},
        {"switch word not acted on: the word", kExtended, " PRAGMA bangor", {}, W,
            unsigned(WarningKind::kInactiveWord), "inactive-word", "", 1, "", 0, "bangor", 9,
            "PRAGMA bangor: passed over without --pragma (OPT BANGOR switches it on)", ""},
        {"a module written as data: the line", kModuleFile, " FCB $87,$CD,0,13,0,0,$11,$81,$00", {},
            W, unsigned(WarningKind::kDataModule), "data-module", "", 1, "", 0,
            " FCB $87,$CD,0,13,0,0,$11,$81,$00", 1,
            "the module written as data from line 1 has the header parity $00, not $28: it would "
            "not load", ""},
    };
    // clang-format on
    // Each code's name is part of the format editors read: every error code
    // and warning kind has a row.
    for (unsigned code = 0; code < kErrorCodes; ++code)
        EXPECT_TRUE(
            std::any_of(std::begin(cases), std::end(cases),
                        [&](const RecordCase& c) { return c.severity == E && c.code == code; }))
            << "no row for error code " << code;
    // Kinds are walked as numbers, so this relies on kFoldedName being the first kind, kDataModule
    // the last, and no gaps between them. A kind added after kDataModule escapes the check until
    // lastKind is moved.
    const unsigned firstKind = unsigned(WarningKind::kFoldedName),
                   lastKind = unsigned(WarningKind::kDataModule);
    for (unsigned kind = firstKind; kind <= lastKind; ++kind)
        EXPECT_TRUE(
            std::any_of(std::begin(cases), std::end(cases),
                        [&](const RecordCase& c) { return c.severity == W && c.code == kind; }))
            << "no row for warning kind " << kind;
    for (const RecordCase& c : cases) {
        // Adds the row's description to a failure below, since the checks are shared by the whole
        // table and their line numbers do not tell the rows apart.
        SCOPED_TRACE(c.what);
        const Result r = run(c);
        // Takes the first report that has both the row's severity and its code. A source may give
        // further reports, and those are passed over here. The pointer refers into r.reports, so r
        // has to stay unchanged while it is in use.
        const Report* found = nullptr;
        for (const Report& rep : r.reports)
            if (rep.severity == c.severity && rep.code == c.code) {
                found = &rep;
                break;
            }
        // Must be fatal because the next line dereferences the pointer. It ends the whole test, so
        // rows after a missing report are not run.
        ASSERT_NE(found, nullptr);
        const Report& rep = *found;
        EXPECT_EQ(rep.file, c.file);
        EXPECT_EQ(rep.origin.line, c.line);
        EXPECT_EQ(rep.macro, c.macro);
        // The origin's macro is a number that is negative outside an expansion, while rep.macro is
        // the name. This keeps the two in step: a name exactly when the number is not negative.
        EXPECT_EQ(rep.origin.macro >= 0, *c.macro != '\0');
        if (c.bodyLine >= 0) {
            EXPECT_EQ(rep.origin.bodyLine, uint32_t(c.bodyLine));
        } else {
            EXPECT_EQ(lineOf(c.source, rep.origin.bodyLine), rep.source);
        }
        // Some messages carry computed values, so they check the arithmetic too. 2+3*4 is 20
        // ($0014) from left to right and 14 ($000E) by precedence. In FDB *,* at $100 the first
        // item takes two bytes, which puts the second at $0102. For the module written as data,
        // the first eight bytes XOR to $D7, whose complement is the $28 in the message.
        EXPECT_EQ(rep.message, c.message);
        EXPECT_EQ(reportCodeName(rep), std::string_view(c.option));
        // These two checks have to come before the substr below and be fatal: with first past last
        // the length would wrap to a huge number, and with first past the end of the text substr
        // throws.
        ASSERT_LE(rep.first, rep.last);
        ASSERT_LE(rep.last, rep.source.size());
        EXPECT_EQ(rep.source.substr(rep.first, rep.last - rep.first), c.spanText);
        // A column of 0 marks a report made after its line was gone, such as an IF still open at
        // the end of the file. It must carry no source text at all, and with the bounds above its
        // span is then empty as well.
        if (c.column == 0) {
            EXPECT_EQ(rep.source, "");
        } else {
            EXPECT_EQ(rep.first + 1, c.column);
        }
        // The same line must stand in both outputs, character for character. Only its presence is
        // checked, not its place among the other lines.
        if (*c.shown != '\0') {
            // the report's own line in the message area and in the listing
            const std::vector<std::string> errors = r.errors();
            EXPECT_NE(std::find(errors.begin(), errors.end(), c.shown), errors.end());
            const std::vector<std::string> listing = r.listingLines();
            EXPECT_NE(std::find(listing.begin(), listing.end(), c.shown), listing.end());
        }
        // Looks through the whole message area of a warning row, not only its error lines, so that
        // a warning printed in some other form is noticed too.
        if (c.severity == Severity::kWarning) {
            for (const std::string& m : r.messages) EXPECT_EQ(m.find("warning"), std::string::npos);
        }
    }
}

// Whatever the run, the records and the message area agree: one record per
// counted error, in the order of the message area's reports, each handed to
// the host as it was made, each span inside its line.
TEST(Reports, AgreeWithTheMessageAreaAndTheHost) {
    // Each text mixes several faults, so that order and count have something to go wrong on:
    // faults in and out of expansions, an IF left open, a file that cannot be included, stray
    // closing words, and tabs in front of the operand.
    const char* const sources[] = {
        " LDA #300\nX NOP\nX FOO\n LDA NONE\n FDB 2+3*4",
        "M MACRO\n LDA #\\1\n ENDM\n M NONE\n M 1\n M $1FF\n IF 1",
        " INCLUDE a.inc\n ELSE\n ENDIF\n ENDM\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123456 EQU 1",
        "\t\tLDA\t\t#NONE\t; comment\nLABEL:\tLDB ,Q\n FCC /A B C/ X\n",
    };
    for (const char* source : sources) {
        // Both dialects get the same texts. They may find different faults in them, but the
        // agreement checked below has to hold either way, so no particular report is expected
        // here.
        for (Dialect d : {Dialect::standard(), Dialect::extendedSyntax()}) {
            SCOPED_TRACE(source);
            // The file set stays empty, so the INCLUDE of a.inc has no file to find. Like the
            // switches it is made anew for each run.
            MemoryFiles none;
            Switches sw{true, true, d};
            sw.files = &none;
            const Result r = assembleText(source, sw);
            std::vector<std::string> fromRecords;
            int errors = 0;
            for (const Report& rep : r.reports) {
                // The bounds are checked before warnings are skipped, so they cover reports of
                // both severities.
                EXPECT_LE(rep.first, rep.last);
                EXPECT_LE(rep.last, rep.source.size());
                // Warnings do not appear in the message area, so they would have no partner in the
                // comparison below.
                if (rep.severity != Severity::kError) continue;
                ++errors;
                fromRecords.push_back(rep.message);
            }
            EXPECT_EQ(errors, r.errcnt);
            std::vector<std::string> fromMessages;
            for (const std::string& m : r.errors())
                fromMessages.push_back(m.substr(m.find(":error ") + 7));
            // Compares the vectors element by element, so a swapped pair fails as well as a
            // missing or doubled report.
            EXPECT_EQ(fromRecords, fromMessages);
            // Fatal, because the loop below indexes both lists by the same i. The lists hold
            // warnings too, not just the errors counted above.
            ASSERT_EQ(r.reported.size(), r.reports.size());
            for (std::size_t i = 0; i < r.reports.size(); ++i) {
                EXPECT_EQ(r.reported[i].message, r.reports[i].message);
                // The order value has to match besides the message, since two reports may have the
                // same text and could otherwise change places unnoticed.
                EXPECT_EQ(r.reported[i].order, r.reports[i].order);
            }
        }
    }
}

// Tools tell reports apart by their code's name: every error code and
// warning kind has one of its own.
TEST(Reports, EachCodeHasANameOfItsOwn) {
    // Shared by errors and warnings, so an error code and a warning kind cannot have the same name
    // either. The views are kept after the Report they came from is gone, so the names must
    // outlive it.
    std::vector<std::string_view> seen;
    // Fills in only the severity and the code; the name has to follow from these two, without a
    // message or an origin.
    auto take = [&](Severity severity, unsigned code) {
        Report r;
        r.severity = severity;
        r.code = code;
        const std::string_view name = reportCodeName(r);
        EXPECT_FALSE(name.empty()) << code;
        // The bare severity words are refused because they would not tell one code from another.
        EXPECT_NE(name, "error") << code;
        EXPECT_NE(name, "warning") << code;
        // The search has to come before the push_back, or the name would find itself.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
        seen.push_back(name);
    };
    for (unsigned code = 0; code < kErrorCodes; ++code) take(Severity::kError, code);
    // The kinds are listed by hand here, unlike in the table test, which walks them as a range. A
    // new kind has to be added to this list too.
    for (WarningKind k :
         {WarningKind::kFoldedName, WarningKind::kGluedText, WarningKind::kEvaluationOrder,
          WarningKind::kRegisterName, WarningKind::kStarInList, WarningKind::kRegisterSizes,
          WarningKind::kLetterCase, WarningKind::kUnknownWord, WarningKind::kInactiveWord,
          WarningKind::kDataModule})
        take(Severity::kWarning, unsigned(k));
}

// A source without faults makes no records.
TEST(Reports, NoneForACleanSource) {
    // The loop back to START and the store to $20 use a label and a plain address in ordinary
    // ways, so neither an error nor a warning is due.
    const Result r = assembleText(" ORG $1000\nSTART LDA #1\n STA $20\n BRA START\n END");
    EXPECT_EQ(r.errcnt, 0);
    // errcnt counts errors alone, so the records are checked separately to rule out warnings as
    // well.
    EXPECT_TRUE(r.reports.empty());
    EXPECT_TRUE(r.reported.empty());
}

}  // namespace
}  // namespace orvex::test
