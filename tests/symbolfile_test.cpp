// The symbols file: every label, EQU and -D name as NAME EQU $VVVV, sorted
// by name, after a comment line; SET names, local labels and macro names
// left out.  It reads back as a source in the dialect that wrote it, also
// where a name spells a directive or an instruction.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm_fixture.h"
#include "harness.h"
#include "source/files.h"

namespace orvex::test {
namespace {

// A file as the writer gives it: "* test", then the lines, each with CR LF.
std::string symbolText(const std::vector<std::string>& lines) {
    std::string s = "* test\r\n";
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

Switches in(const Dialect& d) { return Switches{true, true, d}; }

struct Named {
    const char* name;
    Dialect dialect;
};

const Named kDialects[] = {
    {"default",  Dialect::standard()      },
    {"extended", Dialect::extendedSyntax()},
};

struct ContentCase {
    const char* what;
    const char* source;
    bool extended;
    std::vector<Predefined> defines;
    std::vector<std::string> lines;  // the file after its comment line
};

// clang-format off
const ContentCase kContent[] = {
    {"labels, EQU and -D names, sorted",
     "ZED EQU 1\nALPHA NOP\nLOOP BRA ALPHA\nMID EQU $1234\n", false, {{"VER", 20}},
     {"ALPHA EQU $0000", "LOOP EQU $0001", "MID EQU $1234", "VER EQU $0014", "ZED EQU $0001"}},
    {"SET names are left out, also one that counts on",
     "N SET 1\nN SET N+1\nK EQU N\n", false, {},
     {"K EQU $0002"}},
    {"local labels and macro names are left out",
     "START NOP\n1$ NOP\n BRA 1$\nPUSH MACRO\n NOP\n ENDM\n PUSH\nNEXT NOP\n2$ BRA 2$\n", true, {},
     {"NEXT EQU $0005", "START EQU $0000"}},
    {"bytes in order: . before digits before letters before _",
     "A_B EQU 1\nAB EQU 2\nA1 EQU 3\nA.B EQU 4\n", true, {},
     {"A.B EQU $0004", "A1 EQU $0003", "AB EQU $0002", "A_B EQU $0001"}},
    {"a name keeps the characters its dialect keeps",
     "LONGNAME9 EQU 5\n", false, {},
     {"LONGNAME EQU $0005"}},
    {"the same name in the extended syntax",
     "LONGNAME9 EQU 5\n", true, {},
     {"LONGNAME9 EQU $0005"}},
    {"a value resting on a forward reference has its final value",
     " ORG $FFFE\nFWD EQU LATER+1\nLATER NOP\n", false, {},
     {"FWD EQU $FFFF", "LATER EQU $FFFE"}},
    {"a program with no names gives the comment line only",
     " NOP\n", false, {},
     {}},
};
// clang-format on

TEST(SymbolFile, Content) {
    for (const ContentCase& c : kContent) {
        SCOPED_TRACE(c.what);
        Switches sw = in(c.extended ? Dialect::extendedSyntax() : Dialect::standard());
        sw.predefined = c.defines;
        Result r = assembleText(c.source, sw);
        EXPECT_EQ(r.errcnt, 0) << ::testing::PrintToString(r.messages);
        EXPECT_EQ(r.symbols, symbolText(c.lines));
    }
}

// Names that are directives or instructions elsewhere on a line: in the
// first column they are labels, and the file that names them reads back.
const char* const kDirectiveNames =
    "ELSE EQU $C0D5\nSET EQU $A7A5\nSWI EQU $0100\nEND EQU $A000\nIF EQU 1\nENDIF EQU 2\n"
    "MACRO EQU 3\nENDM EQU 4\nINCLUDE EQU 5\nOPT EQU 6\nORG EQU 7\nEQU EQU 8\nFCB EQU 9\n";

TEST(SymbolFile, NamesThatAreDirectivesReadBack) {
    const std::string expected = symbolText(
        {"ELSE EQU $C0D5", "END EQU $A000", "ENDIF EQU $0002", "ENDM EQU $0004", "EQU EQU $0008",
         "FCB EQU $0009", "IF EQU $0001", "INCLUDE EQU $0005", "MACRO EQU $0003", "OPT EQU $0006",
         "ORG EQU $0007", "SET EQU $A7A5", "SWI EQU $0100"});
    const char* use =
        " ORG $1000\n FDB ELSE,SET,SWI,END\n FDB IF,ENDIF,MACRO,ENDM\n FDB INCLUDE,OPT,ORG,EQU\n"
        " LDX #SWI\n JMP END\n";
    for (const Named& d : kDialects) {
        SCOPED_TRACE(d.name);
        Result written = assembleText(kDirectiveNames, in(d.dialect));
        ASSERT_EQ(written.errcnt, 0) << ::testing::PrintToString(written.messages);
        EXPECT_EQ(written.symbols, expected);

        // the file first, then a source that uses its names
        static MemoryFiles memory;
        memory.files = {
            {"syms.asm", written.symbols},
            {"use.asm",  use            }
        };
        Switches sw = in(d.dialect);
        sw.files = &memory;
        sw.name = "syms.asm";
        sw.joined = {"use.asm"};
        Result r = assembleText(written.symbols, sw);
        EXPECT_EQ(r.errcnt, 0) << ::testing::PrintToString(r.messages);
        EXPECT_EQ(hexBytes(objectBytes(r)),
                  "C0 D5 A7 A5 01 00 A0 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 "
                  "8E 01 00 7E A0 00");
        // and read alone it writes itself again
        EXPECT_EQ(assembleText(written.symbols, in(d.dialect)).symbols, expected);
    }
}

// A name in the label column stays a label where the extended syntax only
// follows the directives: in a false block and in a macro's body.
TEST(SymbolFile, LabelColumnInBlocksAndMacros) {
    struct Case {
        const char* source;
        const char* bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {" IFDEF NOPE\nELSE EQU 1\nENDIF EQU 2\nIF EQU 3\n FCB 1\n ENDIF\n FCB 2\n", "02",    {}                                   },
        {"ELSE EQU $C0D5\n IF ELSE\nENDIF EQU 2\n FCB 1\n ENDIF\n FDB ENDIF\n",
         "01 00 02",                                                                          {"ELSE EQU $C0D5", "ENDIF EQU $0002"}},
        {"M MACRO\nENDM EQU 4\n FCB 1\n ENDM\n M\n FCB ENDM\n",                      "01 04", {"ENDM EQU $0004"}                   },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source, in(Dialect::extendedSyntax()));
        EXPECT_EQ(r.errcnt, 0) << ::testing::PrintToString(r.messages);
        EXPECT_EQ(hexBytes(objectBytes(r)), c.bytes);
        EXPECT_EQ(r.symbols, symbolText(c.lines));
    }
}

// Written and read back, the file gives every name the value it had: the
// file of the file is the file itself, in each dialect.
TEST(SymbolFile, ReadBackKeepsEveryValue) {
    const char* program =
        " ORG $C000\nRESET LDS #$7F00\n LDX #TABLE\nLOOP LDA ,X+\n BNE LOOP\n JMP [VEC]\n"
        "VEC FDB RESET\nTABLE FCB 1,2,0\nBUF RMB 16\nEND_ EQU *\nSIZE EQU END_-RESET\n";
    for (const Named& d : kDialects) {
        SCOPED_TRACE(d.name);
        Switches sw = in(d.dialect);
        sw.predefined = {
            {"VER", 20}
        };
        Result r = assembleText(program, sw);
        ASSERT_EQ(r.errcnt, 0) << ::testing::PrintToString(r.messages);
        // Hand-assembled: LDS # 4 bytes, LDX # 3, LDA ,X+ 2, BNE 2, JMP [ext] 4.
        EXPECT_EQ(r.symbols, symbolText({"BUF EQU $C014", "END_ EQU $C024", "LOOP EQU $C007",
                                         "RESET EQU $C000", "SIZE EQU $0024", "TABLE EQU $C011",
                                         "VEC EQU $C00F", "VER EQU $0014"}));
        Result back = assembleText(r.symbols, in(d.dialect));
        EXPECT_EQ(back.errcnt, 0);
        EXPECT_EQ(back.symbols, r.symbols);
    }
}

}  // namespace
}  // namespace orvex::test
