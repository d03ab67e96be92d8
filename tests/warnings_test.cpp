// Warnings: lines that assemble without an error but perhaps not as meant.
// Each case runs in one dialect and gives its warnings (line and text), and
// the bytes and reports it gives anyway; a warning must never show up in the
// message area, the error count, the listing or the object file.
#include <gtest/gtest.h>

#include <string>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

enum Which { kDefault, kExtended, kPrecedence, kCase };

struct WarningCase {
    Which dialect;
    const char* source;
    Lines warnings;  // "LINE: TEXT"
    const char* bytes;
    Lines errors;
};

Dialect dialectOf(Which w) {
    if (w == kDefault) return Dialect::standard();
    Dialect d = Dialect::extendedSyntax(w == kPrecedence);
    d.caseSensitive = w == kCase;
    return d;
}

const char* kFoldLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 characters

// clang-format off
const WarningCase kCases[] = {
    // the value depends on the order of evaluation: both values shown
    {kDefault, " FDB 2+3*4",
        {"1: 2+3*4 depends on the order of evaluation: left to right gives $0014, "
         "operator precedence $000E; left to right is in force"}, "00 14", {}},
    {kExtended, " FDB 2+3*4",
        {"1: 2+3*4 depends on the order of evaluation: left to right gives $0014, "
         "operator precedence $000E; left to right is in force"}, "00 14", {}},
    {kPrecedence, " FDB 2+3*4",
        {"1: 2+3*4 depends on the order of evaluation: left to right gives $0014, "
         "operator precedence $000E; precedence is in force"}, "00 0E", {}},
    {kDefault, "BASE EQU $10\nN EQU 2\n LDA #BASE+N*3",
        {"3: BASE+N*3 depends on the order of evaluation: left to right gives $0036, "
         "operator precedence $0016; left to right is in force"}, "86 36", {}},
    {kPrecedence, " FDB 1|1^1",
        {"1: 1|1^1 depends on the order of evaluation: left to right gives $0000, "
         "operator precedence $0001; precedence is in force"}, "00 01", {}},
    // the second evaluation leaves the line as it was: "*" after it is right
    // (and, in a later item, warned of)
    {kDefault, " ORG $10\n FDB 2+3*4,*",
        {"2: 2+3*4 depends on the order of evaluation: left to right gives $0014, "
         "operator precedence $000E; left to right is in force",
         "2: * in a later item is that item's address $0012, not the statement's $0010"},
        "00 14 00 12", {}},
    {kDefault, " LDA #2+6/3",
        {"1: 2+6/3 depends on the order of evaluation: left to right gives $0002, "
         "operator precedence $0004; left to right is in force"}, "86 02", {}},
    // & binds tighter than |: the default dialect's reader counts them as one level
    {kDefault, " LDA #3|4&1",
        {"1: 3|4&1 depends on the order of evaluation: left to right gives $0001, "
         "operator precedence $0003; left to right is in force"}, "86 01", {}},
    {kExtended, " LDA #3|4&1",
        {"1: 3|4&1 depends on the order of evaluation: left to right gives $0001, "
         "operator precedence $0003; left to right is in force"}, "86 01", {}},
    {kPrecedence, " LDA #3|4&1",
        {"1: 3|4&1 depends on the order of evaluation: left to right gives $0001, "
         "operator precedence $0003; precedence is in force"}, "86 03", {}},
    {kDefault, " FDB 1&3|4", {}, "00 05", {}},
    {kDefault, " FDB 12&4|1", {}, "00 05", {}},
    {kDefault, " FDB 6|1|8&12",
        {"1: 6|1|8&12 depends on the order of evaluation: left to right gives $000C, "
         "operator precedence $000F; left to right is in force"}, "00 0C", {}},
    // the same value either way, or one level only: no warning
    {kDefault,    " FDB 2*3+4", {}, "00 0A", {}},
    {kDefault,    " FDB 4*2+1-3", {}, "00 06", {}},
    {kDefault,    " FDB 10-4-3", {}, "00 03", {}},
    {kExtended,   " FDB ~1+1", {}, "FF FF", {}},
    {kPrecedence, " FDB (2+3)*4", {}, "00 14", {}},
    {kPrecedence, " FDB 1<<4>>2", {}, "00 04", {}},

    // two long names fold into one symbol
    {kDefault, "FN_READ_MEM EQU 1\nFN_READ_RG EQU 2\n FCB FN_READ_MEM",
        {"2: FN_READ_RG and FN_READ_MEM are one symbol FN_READ_: names are significant to 8 "
         "characters"}, "02", {}},
    {kDefault, "LONGNAME1 EQU 1\n FCB LONGNAME2",
        {"2: LONGNAME2 and LONGNAME1 are one symbol LONGNAME: names are significant to 8 "
         "characters"}, "01", {}},
    {kExtended, "FN_READ_MEM EQU 1\nFN_READ_RG EQU 2\n FCB FN_READ_MEM", {}, "01", {}},
    // one spelling used again, in any case, is no fold (but two spellings of one name)
    {kDefault, "FN_READ_MEM EQU 1\n FCB FN_READ_MEM,fn_read_mem",
        {"2: fn_read_mem and FN_READ_MEM are one symbol: names are case-free (--case or OPT "
         "CASE tells them apart)"}, "01 01", {}},

    // two spellings of one name that differ in case: once for each pair
    {kDefault, "Recal EQU $F2E6\n JSR recal\n JSR RECAL\n JSR recal\n JSR Recal",
        {"2: recal and Recal are one symbol: names are case-free (--case or OPT CASE tells "
         "them apart)",
         "3: RECAL and Recal are one symbol: names are case-free (--case or OPT CASE tells "
         "them apart)"}, "BD F2 E6 BD F2 E6 BD F2 E6 BD F2 E6", {}},
    {kExtended, "Recal EQU $F2E6\n JSR recal",
        {"2: recal and Recal are one symbol: names are case-free (--case or OPT CASE tells "
         "them apart)"}, "BD F2 E6", {}},
    {kCase, "Recal EQU $F2E6\n JSR Recal", {}, "BD F2 E6", {}},
    // the label field, and a use before the definition, compare with the
    // line that created the name
    {kDefault, "loop NOP\nLOOP NOP",
        {"2: LOOP and loop are one symbol: names are case-free (--case or OPT CASE tells "
         "them apart)"}, "12 12", {"Line 2:error Redefined label"}},
    {kDefault, " BRA Later\nLATER NOP",
        {"1: Later and LATER are one symbol: names are case-free (--case or OPT CASE tells "
         "them apart)"}, "20 00 12", {}},
    // one spelling throughout: no warning
    {kDefault, "loop NOP\n BRA loop\n FDB loop", {}, "12 20 FD 00 00", {}},
    // a long name in the extended syntax, whole; in the default dialect only
    // its significant characters count
    {kExtended, "Fn_Read_Memory EQU 1\n FCB FN_READ_MEMORY,Fn_Read_Memory",
        {"2: FN_READ_MEMORY and Fn_Read_Memory are one symbol: names are case-free (--case or "
         "OPT CASE tells them apart)"}, "01 01", {}},
    {kExtended, "Fn_Read_Memory EQU 1\n FCB Fn_Read_MEMORY",
        {"2: Fn_Read_MEMORY and Fn_Read_Memory are one symbol: names are case-free (--case or "
         "OPT CASE tells them apart)"}, "01", {}},
    {kDefault, "FN_READ_MEM EQU 1\n FCB FN_READ_mem", {}, "01", {}},
    {kDefault, "Fn_Read_Mem EQU 1\n FCB FN_READ_MEM",
        {"2: FN_READ_MEM and Fn_Read_Mem are one symbol: names are case-free (--case or "
         "OPT CASE tells them apart)"}, "01", {}},

    // text glued to a value operand
    {kDefault, "I EQU 10H\n FCB I",
        {"1: 10H is read as 10; the rest is comment"}, "0A", {}},
    {kExtended, "I EQU 10H\n FCB I", {}, "10", {}},
    {kExtended, "I EQU 10Q\n FCB I",
        {"1: 10Q is read as 10; the rest is comment"}, "0A", {}},
    {kDefault, " ORG $100X\n NOP",
        {"1: $100X is read as $100; the rest is comment"}, "12", {}},
    {kDefault, " RMB 4;x\nHERE FDB HERE",
        {"1: 4;x is read as 4; the rest is comment"}, "00 04", {}},
    {kExtended, " RMB 4;x\nHERE FDB HERE", {}, "00 04", {}},
    {kDefault, " SETDP 1+1,Z",
        {"1: 1+1,Z is read as 1+1; the rest is comment"}, "", {}},
    {kDefault, "I EQU 10 comment\n FCB I", {}, "0A", {}},

    // a name that begins like a register, read as the register
    {kDefault, "D64IRQ EQU $1234\n JMP D64IRQ",
        {"2: D64IRQ is read as the register D, not as a name"}, "0E",
        {"Line 2:error Syntax", "Line 2:error Syntax"}},
    {kDefault, "X_OUT EQU $2000\n JSR X_OUT",
        {"2: X_OUT is read as the register X, not as a name"}, "AD 84",
        {"Line 2:error Syntax"}},
    // the name is shown whole as written, in lower case too
    {kDefault, "D64IRQ EQU $1234\n jmp d64irq",
        {"2: d64irq is read as the register D, not as a name"}, "0E",
        {"Line 2:error Syntax", "Line 2:error Syntax"}},
    {kDefault, "X.OUT EQU $2000\n JMP X.OUT",
        {"2: X.OUT is read as the register X, not as a name"}, "6E 84",
        {"Line 2:error Syntax"}},
    {kExtended, "D64IRQ EQU $1234\n JMP D64IRQ", {}, "7E 12 34", {}},
    {kExtended, "X.OUT EQU $2000\n JMP X.OUT", {}, "7E 20 00", {}},
    {kExtended, "X_OUT EQU $2000\n JSR X_OUT", {}, "BD 20 00", {}},
    // "*" in a later item of a data list: the item's address in the default dialect
    {kDefault, " ORG $100\n FDB *,*",
        {"2: * in a later item is that item's address $0102, not the statement's $0100"},
        "01 00 01 02", {}},
    {kDefault, " ORG $100\n FCB 1,2,*,*",
        {"2: * in a later item is that item's address $0102, not the statement's $0100"},
        "01 02 02 03", {}},
    {kDefault, " ORG $100\n FDB *,1\n FCB 2*3,4", {}, "01 00 00 01 06 04", {}},
    {kExtended, " ORG $100\n FDB *,*", {}, "01 00 01 00", {}},
    // EXG and TFR between an 8- and a 16-bit register
    {kExtended, " EXG B,X\n TFR Y,DP",
        {"1: register sizes differ: B has 8 bits, X 16",
         "2: register sizes differ: Y has 16 bits, DP 8"}, "1E 91 1F 2B", {}},
    // each register of either size in both places: the sizes as the message says
    {kExtended, " EXG X,A\n TFR A,X",
        {"1: register sizes differ: X has 16 bits, A 8",
         "2: register sizes differ: A has 8 bits, X 16"}, "1E 18 1F 81", {}},
    {kExtended, " EXG B,Y\n TFR Y,B",
        {"1: register sizes differ: B has 8 bits, Y 16",
         "2: register sizes differ: Y has 16 bits, B 8"}, "1E 92 1F 29", {}},
    {kExtended, " EXG CC,U\n TFR U,CC",
        {"1: register sizes differ: CC has 8 bits, U 16",
         "2: register sizes differ: U has 16 bits, CC 8"}, "1E A3 1F 3A", {}},
    {kExtended, " EXG DP,S\n TFR S,DP",
        {"1: register sizes differ: DP has 8 bits, S 16",
         "2: register sizes differ: S has 16 bits, DP 8"}, "1E B4 1F 4B", {}},
    {kExtended, " EXG D,A\n TFR B,D",
        {"1: register sizes differ: D has 16 bits, A 8",
         "2: register sizes differ: B has 8 bits, D 16"}, "1E 08 1F 90", {}},
    {kExtended, " TFR PC,B\n EXG CC,PC",
        {"1: register sizes differ: PC has 16 bits, B 8",
         "2: register sizes differ: CC has 8 bits, PC 16"}, "1F 59 1E A5", {}},
    {kDefault, " EXG B,X", {}, "1E", {"Line 1:error Register size mismatch"}},
    {kExtended, " EXG A,B\n TFR X,Y", {}, "1E 89 1F 12", {}},
    // registers that are registers
    {kDefault, " LDA ,X\n LDD D,X\n PSHS D,X\n LDA B,Y\n TFR A,B", {},
        "A6 84 EC 8B 34 16 A6 A5 1F 89", {}},
    {kExtended, " LDA ,X\n LDD D,X\n PSHS D,X\n LDA B,Y\n TFR A,B", {},
        "A6 84 EC 8B 34 16 A6 A5 1F 89", {}},
};
// clang-format on

TEST(Warnings, TableOfWarningsBytesAndReports) {
    for (const WarningCase& c : kCases) {
        SCOPED_TRACE(c.source);
        SCOPED_TRACE(c.dialect == kDefault      ? "default"
                     : c.dialect == kExtended   ? "-x"
                     : c.dialect == kPrecedence ? "--precedence"
                                                : "-x --case");
        Result r = assembleText(c.source, Switches{true, true, dialectOf(c.dialect)});
        Lines got;
        for (const Warning& w : r.warnings) got.push_back(std::to_string(w.line) + ": " + w.text);
        EXPECT_EQ(got, c.warnings);
        EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
        // Warnings are neither reports nor counted, nor in any output.
        EXPECT_EQ(r.errors(), c.errors);
        EXPECT_EQ(r.errcnt, int(c.errors.size()));
        ASSERT_FALSE(r.messages.empty());
        EXPECT_EQ(r.messages.back(), "Total errors=" + std::to_string(c.errors.size()));
        for (const Warning& w : r.warnings) {
            for (const std::string& m : r.messages) EXPECT_EQ(m.find(w.text), std::string::npos);
            EXPECT_EQ(r.listing.find(w.text), std::string::npos);
            EXPECT_EQ(r.object.find("warning"), std::string::npos);
        }
        EXPECT_EQ(r.listing.find("warning"), std::string::npos);
    }
}

TEST(Warnings, CarryTheirSourceLine) {
    Result r = assembleText(" NOP\nI EQU 10H  the value\n");
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].line, 2u);
    EXPECT_EQ(r.warnings[0].source, "I EQU 10H  the value");
}

TEST(Warnings, FoldAtThirtyTwoCharactersInTheExtendedSyntax) {
    std::string a = std::string(kFoldLong) + "A", b = std::string(kFoldLong) + "B";
    Result r = assembleText(a + " EQU 1\n" + b + " EQU 2\n FCB " + a + "\n",
                            Switches{true, true, Dialect::extendedSyntax()});
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].line, 2u);
    EXPECT_EQ(r.warnings[0].text, b + " and " + a + " are one symbol " + kFoldLong +
                                      ": names are significant to 32 characters");
    EXPECT_EQ(hexBytes(objectBytes(r)), "02");
    EXPECT_EQ(r.errcnt, 0);
}

// Each warning is given once, though pass 2 may read the operand more than once.
TEST(Warnings, OncePerLineAndOnlyInPassTwo) {
    Result r = assembleText("D64IRQ EQU 1\n JMP D64IRQ\n JMP D64IRQ\n");
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0].line, 2u);
    EXPECT_EQ(r.warnings[1].line, 3u);
}

// Where the error list shows warnings (the window, orvex-asm -e), a run in
// the extended syntax lists each among the errors in line order, with the
// line's echo after its reports; the default dialect's list stays without.
TEST(Warnings, ListedAmongTheErrorsInTheExtendedSyntax) {
    const char* source = " ORG $100\n FOO\n FDB 2+3*4\n FOO\n";
    const std::string order = "2+3*4 depends on the order of evaluation: left to right gives "
                              "$0014, operator precedence $000E; left to right is in force";
    struct Case {
        Dialect dialect;
        Lines messages;
    };
    const Case cases[] = {
        {Dialect::standard(),
         {"Line 2:error Unknown opcode", "00002 0100               FOO",
          "Line 4:error Unknown opcode", "00004 0102               FOO", "Total errors=2"}},
        {Dialect::extendedSyntax(),
         {"Line 2:error Unknown opcode", "00002 0100               FOO", "Line 3:warning " + order,
          "00003 0100 0014          FDB 2+3*4", "Line 4:error Unknown opcode",
          "00004 0102               FOO", "Total errors=2"}                               },
    };
    for (const Case& c : cases) {
        Switches sw{true, true, c.dialect};
        sw.listWarnings = true;
        Result r = assembleText(source, sw);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.errcnt, 2);  // warnings are not counted
        EXPECT_EQ(r.listing.find("warning"), std::string::npos);
    }
}

}  // namespace
}  // namespace orvex::test
