// The extended syntax, one feature at a time: each example line in the
// default dialect, with only its own feature switched on, and with the whole
// extended preset.  The default column pins down that no extension leaks
// into the default reading; the "alone" column that each feature needs no
// other to work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "asm_fixture.h"
#include "harness.h"

namespace orvex::test {
namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    const char* bytes;  // all S1 data bytes of the run
    Lines errors;
};

struct FeatureCase {
    bool Dialect::*feature;
    const char* source;
    Outcome standard;  // the default dialect
    Outcome alone;     // only `feature` on
    Outcome preset;    // Dialect::extendedSyntax() without precedence
};

const Lines kNone;
const Lines kSyntax{"Line 1:error Syntax"};
const Lines kSyntax2{"Line 1:error Syntax", "Line 1:error Syntax"};
const Lines kRange{"Line 1:error Value out of range"};
const Lines kUnknown{"Line 1:error Unknown opcode"};

Dialect only(bool Dialect::*feature) {
    Dialect d;
    d.*feature = true;
    return d;
}

void expectOutcome(const Result& r, const Outcome& o, const char* dialect) {
    SCOPED_TRACE(dialect);
    EXPECT_EQ(hexBytes(objectBytes(r)), o.bytes);
    EXPECT_EQ(r.errors(), o.errors);
    EXPECT_EQ(r.errcnt, int(o.errors.size()));
}

// clang-format off
const FeatureCase kFeatures[] = {
    // ";" comments
    {&Dialect::semicolonComments, " LDA #1;load",
        {"86 01", kSyntax}, {"86 01", kNone}, {"86 01", kNone}},
    {&Dialect::semicolonComments, "   ; a comment line\n NOP",
        {"12", kUnknown}, {"12", kNone}, {"12", kNone}},
    {&Dialect::semicolonComments, "; in the first column\n NOP",
        {"12", kUnknown}, {"12", kNone}, {"12", kNone}},
    {&Dialect::semicolonComments, "HERE;comment\n FDB HERE",
        {"00 00", reportsOn(2, {"Undefined label"})}, {"00 00", kNone}, {"00 00", kNone}},
    // inside a string or a character constant ";" is a character
    {&Dialect::semicolonComments, " FCC /A;B/",
        {"41 3B 42", kNone}, {"41 3B 42", kNone}, {"41 3B 42", kNone}},
    {&Dialect::semicolonComments, " LDA #';",
        {"86 3B", kNone}, {"86 3B", kNone}, {"86 3B", kNone}},

    // character constants with a closing quote
    {&Dialect::closingQuote, " LDA #'A'",
        {"86 41", kSyntax}, {"86 41", kNone}, {"86 41", kNone}},
    {&Dialect::closingQuote, " LDA #'''",
        {"86 27", kSyntax}, {"86 27", kNone}, {"86 27", kNone}},
    {&Dialect::closingQuote, " LDA #''",
        {"86 27", kNone}, {"86 27", kNone}, {"86 27", kNone}},
    {&Dialect::closingQuote, " FDB 'A'+1",
        {"00 41", kSyntax}, {"00 42", kNone}, {"00 42", kNone}},

    // 8-bit values from -128 to 255
    {&Dialect::signedBytes, " LDB #-1",
        {"C6 FF", kRange}, {"C6 FF", kNone}, {"C6 FF", kNone}},
    {&Dialect::signedBytes, " CMPA #-128",
        {"81 80", kRange}, {"81 80", kNone}, {"81 80", kNone}},
    {&Dialect::signedBytes, " LDA #-129",
        {"86 7F", kRange}, {"86 7F", kRange}, {"86 7F", kRange}},
    {&Dialect::signedBytes, " LDA #256",
        {"86 00", kRange}, {"86 00", kRange}, {"86 00", kRange}},
    {&Dialect::signedBytes, " ANDCC #-2",
        {"1C FE", kRange}, {"1C FE", kNone}, {"1C FE", kNone}},
    {&Dialect::signedBytes, " FCB -2",
        {"FE", kNone}, {"FE", kNone}, {"FE", kNone}},

    // data directives and strings in FCB/FDB
    {&Dialect::dataDirectives, " FCB 3,\"BYE\",0",
        {"03 00", kSyntax2}, {"03 42 59 45 00", kNone}, {"03 42 59 45 00", kNone}},
    {&Dialect::dataDirectives, " FDB \"AB\",$1234",
        {"00 00", kSyntax2}, {"00 41 00 42 12 34", kNone}, {"00 41 00 42 12 34", kNone}},
    {&Dialect::dataDirectives, " FCB \"AB",
        {"00", kSyntax2}, {"41 42", kSyntax}, {"41 42", kSyntax}},
    {&Dialect::dataDirectives, " FCS \"OK\"",
        {"", kUnknown}, {"4F CB", kNone}, {"4F CB", kNone}},
    {&Dialect::dataDirectives, " FCS /HELLO/",
        {"", kUnknown}, {"48 45 4C 4C CF", kNone}, {"48 45 4C 4C CF", kNone}},
    // a last character of $80 or above keeps its bit 7 set
    {&Dialect::dataDirectives, " FCS /A\xC1/",
        {"", kUnknown}, {"41 C1", kNone}, {"41 C1", kNone}},
    {&Dialect::dataDirectives, " FCS /\xFF/",
        {"", kUnknown}, {"FF", kNone}, {"FF", kNone}},
    {&Dialect::dataDirectives, " FCS /OPEN",
        {"", kUnknown}, {"4F 50 45 4E", kSyntax}, {"4F 50 45 4E", kSyntax}},
    {&Dialect::dataDirectives, " FILL $FF,4",
        {"", kUnknown}, {"FF FF FF FF", kNone}, {"FF FF FF FF", kNone}},
    {&Dialect::dataDirectives, " FILL -1,2",
        {"", kUnknown}, {"FF FF", kNone}, {"FF FF", kNone}},
    {&Dialect::dataDirectives, " FILL 7",
        {"", kUnknown}, {"", kSyntax}, {"", kSyntax}},
    {&Dialect::dataDirectives, " ZMB 3",
        {"", kUnknown}, {"00 00 00", kNone}, {"00 00 00", kNone}},
    {&Dialect::dataDirectives, " BSZ 3",
        {"", kUnknown}, {"00 00 00", kNone}, {"00 00 00", kNone}},
    {&Dialect::dataDirectives, " RZB 3",
        {"", kUnknown}, {"00 00 00", kNone}, {"00 00 00", kNone}},
    {&Dialect::dataDirectives, " DB 1,2\n DW $1234",
        {"", {"Line 1:error Unknown opcode", "Line 2:error Unknown opcode"}},
        {"01 02 12 34", kNone}, {"01 02 12 34", kNone}},
    // the location counter moves on by the run
    {&Dialect::dataDirectives, " ORG $100\n ZMB 5\nHERE FDB HERE",
        {"01 00", {"Line 2:error Unknown opcode"}},
        {"00 00 00 00 00 01 05", kNone}, {"00 00 00 00 00 01 05", kNone}},

    // names of 32 characters
    {&Dialect::longNames, "FN_READ_MEM EQU 1\nFN_READ_RG EQU 2\n FCB FN_READ_MEM,FN_READ_RG",
        {"02 02", kNone}, {"01 02", kNone}, {"01 02", kNone}},
    {&Dialect::longNames, "FN_READ_MEM EQU 1\n FCB fn_read_mem",
        {"01", kNone}, {"01", kNone}, {"01", kNone}},
    {&Dialect::longNames,
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234A EQU 1\nABCDEFGHIJKLMNOPQRSTUVWXYZ01234B EQU 2\n"
        " FCB ABCDEFGHIJKLMNOPQRSTUVWXYZ01234A",
        {"02", kNone}, {"01", kNone}, {"01", kNone}},
    // the 33rd character is no longer significant
    {&Dialect::longNames,
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345A EQU 1\nABCDEFGHIJKLMNOPQRSTUVWXYZ012345B EQU 2\n"
        " FCB ABCDEFGHIJKLMNOPQRSTUVWXYZ012345A",
        {"02", kNone}, {"02", kNone}, {"02", kNone}},

    // 6800 mnemonics, each one 6809 instruction
    {&Dialect::mnemonics6800, " CPX #$1234", {"", kUnknown}, {"8C 12 34", kNone}, {"8C 12 34", kNone}},
    {&Dialect::mnemonics6800, " CPX $1234",  {"", kUnknown}, {"BC 12 34", kNone}, {"BC 12 34", kNone}},
    {&Dialect::mnemonics6800, " CPX $12",    {"", kUnknown}, {"9C 12", kNone},    {"9C 12", kNone}},
    {&Dialect::mnemonics6800, " LDAA #1",    {"", kUnknown}, {"86 01", kNone},    {"86 01", kNone}},
    {&Dialect::mnemonics6800, " LDAB 2,X",   {"", kUnknown}, {"E6 02", kNone},    {"E6 02", kNone}},
    {&Dialect::mnemonics6800, " STAA $1234", {"", kUnknown}, {"B7 12 34", kNone}, {"B7 12 34", kNone}},
    {&Dialect::mnemonics6800, " STAB ,X",    {"", kUnknown}, {"E7 84", kNone},    {"E7 84", kNone}},
    {&Dialect::mnemonics6800, " ORAA #$0F",  {"", kUnknown}, {"8A 0F", kNone},    {"8A 0F", kNone}},
    {&Dialect::mnemonics6800, " ORAB $20",   {"", kUnknown}, {"DA 20", kNone},    {"DA 20", kNone}},
    {&Dialect::mnemonics6800, " INX",        {"", kUnknown}, {"30 01", kNone},    {"30 01", kNone}},
    {&Dialect::mnemonics6800, " DEX",        {"", kUnknown}, {"30 1F", kNone},    {"30 1F", kNone}},
    {&Dialect::mnemonics6800, " INS",        {"", kUnknown}, {"32 61", kNone},    {"32 61", kNone}},
    {&Dialect::mnemonics6800, " DES",        {"", kUnknown}, {"32 7F", kNone},    {"32 7F", kNone}},
    {&Dialect::mnemonics6800, " CLC",        {"", kUnknown}, {"1C FE", kNone},    {"1C FE", kNone}},
    {&Dialect::mnemonics6800, " SEC",        {"", kUnknown}, {"1A 01", kNone},    {"1A 01", kNone}},
    {&Dialect::mnemonics6800, " CLI",        {"", kUnknown}, {"1C EF", kNone},    {"1C EF", kNone}},
    {&Dialect::mnemonics6800, " SEI",        {"", kUnknown}, {"1A 10", kNone},    {"1A 10", kNone}},
    {&Dialect::mnemonics6800, " CLV",        {"", kUnknown}, {"1C FD", kNone},    {"1C FD", kNone}},
    {&Dialect::mnemonics6800, " SEV",        {"", kUnknown}, {"1A 02", kNone},    {"1A 02", kNone}},
    {&Dialect::mnemonics6800, " TAP",        {"", kUnknown}, {"1F 8A", kNone},    {"1F 8A", kNone}},
    {&Dialect::mnemonics6800, " TPA",        {"", kUnknown}, {"1F A8", kNone},    {"1F A8", kNone}},
    // PSHA and PULA are in the default instruction set already
    {&Dialect::mnemonics6800, " PSHA",       {"34 02", kNone},  {"34 02", kNone}, {"34 02", kNone}},
    {&Dialect::mnemonics6800, " PSHB",       {"", kUnknown}, {"34 04", kNone},    {"34 04", kNone}},
    {&Dialect::mnemonics6800, " PULA",       {"35 02", kNone},  {"35 02", kNone}, {"35 02", kNone}},
    {&Dialect::mnemonics6800, " PULB",       {"", kUnknown}, {"35 04", kNone},    {"35 04", kNone}},
    {&Dialect::mnemonics6800, " WAI",        {"", kUnknown}, {"3C FF", kNone},    {"3C FF", kNone}},
    // two instructions or other flags: not taken
    {&Dialect::mnemonics6800, " ABA",        {"", kUnknown}, {"", kUnknown},      {"", kUnknown}},
    {&Dialect::mnemonics6800, " CBA",        {"", kUnknown}, {"", kUnknown},      {"", kUnknown}},
    {&Dialect::mnemonics6800, " TAB",        {"", kUnknown}, {"", kUnknown},      {"", kUnknown}},
    {&Dialect::mnemonics6800, " TBA",        {"", kUnknown}, {"", kUnknown},      {"", kUnknown}},

    // operators ~ << >> ^ and parentheses (left to right here)
    {&Dialect::operators, " FDB ~0",       {"00 00", kSyntax2}, {"FF FF", kNone}, {"FF FF", kNone}},
    {&Dialect::operators, " FDB 1<<4",     {"00 01", kSyntax},  {"00 10", kNone}, {"00 10", kNone}},
    {&Dialect::operators, " FDB $100>>4",  {"01 00", kSyntax},  {"00 10", kNone}, {"00 10", kNone}},
    {&Dialect::operators, " FDB $FF^$0F",  {"00 FF", kSyntax},  {"00 F0", kNone}, {"00 F0", kNone}},
    {&Dialect::operators, " FDB 1<<16",    {"00 01", kSyntax},  {"00 00", kNone}, {"00 00", kNone}},
    {&Dialect::operators, " FDB (2+3)*4",  {"00 00", kSyntax2}, {"00 14", kNone}, {"00 14", kNone}},
    {&Dialect::operators, " FDB 2*-3",     {"00 00", kSyntax2}, {"FF FA", kNone}, {"FF FA", kNone}},
    {&Dialect::operators, " FDB -(1+2)",   {"00 00", kSyntax2}, {"FF FD", kNone}, {"FF FD", kNone}},
    {&Dialect::operators, "BASE EQU 4\n LDA #(BASE+1)*2",
        {"86 00", reportsOn(2, {"Syntax", "Syntax"})}, {"86 0A", kNone}, {"86 0A", kNone}},
    {&Dialect::operators, " FDB (1+2",     {"00 00", kSyntax2}, {"00 03", kSyntax}, {"00 03", kSyntax}},

    // 10H and @17
    {&Dialect::radixSuffixes, " FDB 10H",  {"00 0A", kSyntax},  {"00 10", kNone}, {"00 10", kNone}},
    {&Dialect::radixSuffixes, " FDB 0FFh", {"00 00", kSyntax},  {"00 FF", kNone}, {"00 FF", kNone}},
    {&Dialect::radixSuffixes, " FDB @17",  {"00 00", kSyntax2}, {"00 0F", kNone}, {"00 0F", kNone}},
    // without the H a number stays decimal
    {&Dialect::radixSuffixes, " FDB 12AB", {"00 0C", kSyntax},  {"00 0C", kSyntax}, {"00 0C", kSyntax}},
    {&Dialect::radixSuffixes, " FDB 19",   {"00 13", kNone},    {"00 13", kNone}, {"00 13", kNone}},

    // names that begin like a register
    {&Dialect::registerLikeNames, "D64IRQ EQU $1234\n JMP D64IRQ",
        {"0E", reportsOn(2, {"Syntax", "Syntax"})}, {"7E 12 34", kNone}, {"7E 12 34", kNone}},
    {&Dialect::registerLikeNames, "X_OUT EQU $2000\n JSR X_OUT",
        {"AD 84", reportsOn(2, {"Syntax"})}, {"BD 20 00", kNone}, {"BD 20 00", kNone}},
    {&Dialect::registerLikeNames, "X1 EQU 5\n LDA X1,X",
        {"A6 84", reportsOn(2, {"Syntax"})}, {"A6 05", kNone}, {"A6 05", kNone}},
    // a dot after the register letter makes a name too
    {&Dialect::registerLikeNames, "X.OUT EQU $2000\n JMP X.OUT",
        {"6E 84", reportsOn(2, {"Syntax"})}, {"7E 20 00", kNone}, {"7E 20 00", kNone}},
    {&Dialect::registerLikeNames, " LDA ,X",   {"A6 84", kNone}, {"A6 84", kNone}, {"A6 84", kNone}},
    {&Dialect::registerLikeNames, " LDD D,X",  {"EC 8B", kNone}, {"EC 8B", kNone}, {"EC 8B", kNone}},
    {&Dialect::registerLikeNames, " PSHS D,X", {"34 16", kNone}, {"34 16", kNone}, {"34 16", kNone}},
    {&Dialect::registerLikeNames, " LDA B,Y",  {"A6 A5", kNone}, {"A6 A5", kNone}, {"A6 A5", kNone}},

    // indexed forms: n,PC, and <<, <, > before an offset
    {&Dialect::indexedForms, " LEAX 4,PC",
        {"30", kSyntax2}, {"30 8C 04", kNone}, {"30 8C 04", kNone}},
    {&Dialect::indexedForms, " LDA >4,PC",
        {"86", kSyntax2}, {"A6 8D 00 04", kNone}, {"A6 8D 00 04", kNone}},
    {&Dialect::indexedForms, " ORG $1000\n LEAX $1010,PCR",
        {"30 8C 0D", kNone}, {"30 8C 0D", kNone}, {"30 8C 0D", kNone}},
    {&Dialect::indexedForms, " LDA <<0,S",
        {"96 00", kSyntax2}, {"A6 60", kNone}, {"A6 60", kNone}},
    {&Dialect::indexedForms, " LDA <<-16,X",
        {"A6 10", kSyntax}, {"A6 10", kNone}, {"A6 10", kNone}},
    {&Dialect::indexedForms, " LDA <<16,X",
        {"96 00", kSyntax2}, {"A6 10", kRange}, {"A6 10", kRange}},
    {&Dialect::indexedForms, " LDA [<<0,X]",
        {"A6 9F 00 00", {"Line 1:error Syntax", "Line 1:error Syntax", "Line 1:error Syntax"}}, {"A6 00", kSyntax}, {"A6 00", kSyntax}},
    // a forward offset: both passes give the line one size
    {&Dialect::indexedForms, " LDA <<L,X\nL EQU 4",
        {"96 00", kSyntax2}, {"A6 04", kNone}, {"A6 04", kNone}},
    {&Dialect::indexedForms, " LDA <L,X\nL EQU 4",
        {"A6 88 04", kNone}, {"A6 88 04", kNone}, {"A6 88 04", kNone}},
    // the default's "<" is the shortest form; the extended syntax's the 8-bit offset
    {&Dialect::indexedForms, " LDA <0,X",   {"A6 84", kNone}, {"A6 88 00", kNone}, {"A6 88 00", kNone}},
    {&Dialect::indexedForms, " LDA <5,X",   {"A6 05", kNone}, {"A6 88 05", kNone}, {"A6 88 05", kNone}},
    {&Dialect::indexedForms, " LDA <$100,X",
        {"A6 88 00", kNone}, {"A6 88 00", kRange}, {"A6 88 00", kRange}},
    {&Dialect::indexedForms, " LDA >0,X",   {"A6 89 00 00", kNone}, {"A6 89 00 00", kNone},
        {"A6 89 00 00", kNone}},

    // a blank after "#"
    {&Dialect::blankAfterHash, " ADDB # 48",   {"CB 00", kSyntax2}, {"CB 30", kNone}, {"CB 30", kNone}},
    {&Dialect::blankAfterHash, " ANDCC # $FE", {"1C 00", kSyntax2}, {"1C FE", kNone}, {"1C FE", kNone}},

    // DIRECT and the ignored directives
    {&Dialect::moreDirectives, " DIRECT $12\n LDA $1234",
        {"B6 12 34", kUnknown}, {"96 34", kNone}, {"96 34", kNone}},
    {&Dialect::moreDirectives, " DIRECT $100",
        {"", kUnknown}, {"", kRange}, {"", kRange}},
    {&Dialect::moreDirectives, " PAGE\n SUBTTL Part two\n PRAGMA cescapes\n NAME prog\n LLEN 80\n NOP",
        {"12", {"Line 1:error Unknown opcode", "Line 2:error Unknown opcode",
                "Line 3:error Unknown opcode", "Line 4:error Unknown opcode",
                "Line 5:error Unknown opcode"}},
        {"12", kNone}, {"12", kNone}},
    // anything else stays unknown
    {&Dialect::moreDirectives, " FOO 1", {"", kUnknown}, {"", kUnknown}, {"", kUnknown}},

    // END START: the S9 record is checked on its own below
    {&Dialect::endAddress, " END NOWHERE",
        {"", kNone}, {"", {"Line 1:error Undefined label"}}, {"", {"Line 1:error Undefined label"}}},

    // blanks after a comma inside an operand; any other blank still ends it
    {&Dialect::blankAfterComma, " FCB $02, $20, $00",
        {"02 00", kSyntax2}, {"02 20 00", kNone}, {"02 20 00", kNone}},
    {&Dialect::blankAfterComma, " FDB 1,\t2",
        {"00 01 00 00", kSyntax2}, {"00 01 00 02", kNone}, {"00 01 00 02", kNone}},
    {&Dialect::blankAfterComma, " LDA 1, X",  {"86", kSyntax2}, {"A6 01", kNone}, {"A6 01", kNone}},
    {&Dialect::blankAfterComma, " LDA A, Y",  {"86", kSyntax2}, {"A6 A6", kNone}, {"A6 A6", kNone}},
    {&Dialect::blankAfterComma, " LDA , X",   {"86", kSyntax}, {"A6 84", kNone}, {"A6 84", kNone}},
    {&Dialect::blankAfterComma, " LDA [1, X]",
        {"86", {"Line 1:error Syntax", "Line 1:error Syntax", "Line 1:error Syntax"}},
        {"A6 98 01", kNone}, {"A6 98 01", kNone}},
    {&Dialect::blankAfterComma, " LDA >1, U", {"86", kSyntax2}, {"A6 C9 00 01", kNone},
        {"A6 C9 00 01", kNone}},
    {&Dialect::blankAfterComma, " PSHS A, B", {"34", kSyntax}, {"34 06", kNone}, {"34 06", kNone}},
    {&Dialect::blankAfterComma, " EXG A, B",  {"1E", kSyntax}, {"1E 89", kNone}, {"1E 89", kNone}},
    {&Dialect::blankAfterComma, " FILL $FF, 3", {"", kUnknown}, {"", kUnknown}, {"FF FF FF", kNone}},
    {&Dialect::blankAfterComma, " LDA ,X comment",  {"A6 84", kNone}, {"A6 84", kNone}, {"A6 84", kNone}},
    {&Dialect::blankAfterComma, " FCB 1,2 comment", {"01 02", kNone}, {"01 02", kNone}, {"01 02", kNone}},
    // a comma in a character constant or a string separates nothing
    {&Dialect::blankAfterComma, " FCB ', 1",   {"2C", kNone}, {"2C", kNone}, {"2C", kNone}},
    {&Dialect::blankAfterComma, " FCB ',,1",   {"2C 01", kNone}, {"2C 01", kNone}, {"2C 01", kNone}},
    {&Dialect::blankAfterComma, " FCC /A, B/", {"41 2C 20 42", kNone}, {"41 2C 20 42", kNone},
        {"41 2C 20 42", kNone}},
    // a blank before the comma ends the operand: LDA 1, direct
    {&Dialect::blankAfterComma, " LDA 1 ,X",  {"96 01", kNone}, {"96 01", kNone}, {"96 01", kNone}},

    // FCN, DS, and 'strings' in FCB and DB
    {&Dialect::moreData, " FCN /AB/",  {"", kUnknown}, {"41 42 00", kNone}, {"41 42 00", kNone}},
    {&Dialect::moreData, " FCN 'HI'",  {"", kUnknown}, {"48 49 00", kNone}, {"48 49 00", kNone}},
    {&Dialect::moreData, " FCN //",    {"", kUnknown}, {"00", kNone}, {"00", kNone}},
    {&Dialect::moreData, " FCN /AB",   {"", kUnknown}, {"41 42 00", kNone}, {"41 42 00", kNone}},
    {&Dialect::moreData, "SCOR1 DS 7\nNEXT FDB NEXT,SCOR1",
        {"00 00 00 00", kUnknown}, {"00 07 00 00", kNone}, {"00 07 00 00", kNone}},
    {&Dialect::moreData, " FCB 'MINE',$80",
        {"4D", kSyntax}, {"4D 49 4E 45 80", kNone}, {"4D 49 4E 45 80", kNone}},
    {&Dialect::moreData, " DB 'MINE',$80",
        {"", kUnknown}, {"", kUnknown}, {"4D 49 4E 45 80", kNone}},
    {&Dialect::moreData, " FCB 1,'AB'",
        {"01 41", kSyntax}, {"01 41 42", kNone}, {"01 41 42", kNone}},
    // one character stays a character constant, in FCB as in FDB
    {&Dialect::moreData, " FCB 'A'",   {"41", kSyntax}, {"41", kSyntax}, {"41", kNone}},
    {&Dialect::moreData, " FCB 'A,'B", {"41 42", kNone}, {"41 42", kNone}, {"41 42", kNone}},
    {&Dialect::moreData, " FCB 'A'+1", {"41", kSyntax}, {"41", kSyntax}, {"42", kNone}},
    {&Dialect::moreData, " FDB 'AB'",  {"00 41", kSyntax}, {"00 41", kSyntax}, {"00 41", kSyntax}},

    // an empty register list
    {&Dialect::emptyRegisterList, " PSHS\n PULS\n PSHU\n PULU",
        {"34 35 36 37", {"Line 1:error Syntax", "Line 2:error Syntax", "Line 3:error Syntax",
                         "Line 4:error Syntax"}},
        {"34 00 35 00 36 00 37 00", kNone}, {"34 00 35 00 36 00 37 00", kNone}},
    {&Dialect::emptyRegisterList, " PSHS ;none",
        {"34", kSyntax}, {"34", kSyntax}, {"34 00", kNone}},
    {&Dialect::emptyRegisterList, " PSHS A,", {"34", kSyntax}, {"34", kSyntax}, {"34", kSyntax}},

    // EXG and TFR between registers of different sizes (the warning is checked with the others)
    {&Dialect::mixedRegisters, " EXG B,X",
        {"1E", {"Line 1:error Register size mismatch"}}, {"1E 91", kNone}, {"1E 91", kNone}},
    {&Dialect::mixedRegisters, " TFR A,X",
        {"1F", {"Line 1:error Register size mismatch"}}, {"1F 81", kNone}, {"1F 81", kNone}},
    {&Dialect::mixedRegisters, " TFR X,A",
        {"1F", {"Line 1:error Register size mismatch"}}, {"1F 18", kNone}, {"1F 18", kNone}},
    {&Dialect::mixedRegisters, " EXG CC,D",
        {"1E", {"Line 1:error Register size mismatch"}}, {"1E A0", kNone}, {"1E A0", kNone}},
    {&Dialect::mixedRegisters, " TFR DP,PC",
        {"1F", {"Line 1:error Register size mismatch"}}, {"1F B5", kNone}, {"1F B5", kNone}},
    {&Dialect::mixedRegisters, " TFR X,Y", {"1F 12", kNone}, {"1F 12", kNone}, {"1F 12", kNone}},

    // "*" in a data list: the statement's address
    {&Dialect::statementStar, " ORG $100\n FDB *,*",
        {"01 00 01 02", kNone}, {"01 00 01 00", kNone}, {"01 00 01 00", kNone}},
    {&Dialect::statementStar, " ORG $100\n FCB *,*,*",
        {"00 01 02", kNone}, {"00 00 00", kNone}, {"00 00 00", kNone}},
    // a jump table of offsets from the table's start: L1 at $0104, L2 at $0105
    {&Dialect::statementStar, " ORG $100\nT FDB L1-*,L2-*\nL1 NOP\nL2 NOP",
        {"00 04 00 03 12 12", kNone}, {"00 04 00 05 12 12", kNone}, {"00 04 00 05 12 12", kNone}},
    // the line after the list starts where the list ended
    {&Dialect::statementStar, " ORG $100\n FDB *,*\nHERE FDB HERE",
        {"01 00 01 02 01 04", kNone}, {"01 00 01 00 01 04", kNone}, {"01 00 01 00 01 04", kNone}},
    // names that differ in case are two names; mnemonics, registers, directives
    // and hexadecimal digits stay case-free
    {&Dialect::caseSensitive, "Recal EQU $F2E6\nrecal JSR Recal",
        {"BD F2 E6", reportsOn(2, {"Redefined label"})}, {"BD F2 E6", kNone},
        {"BD F2 E6", reportsOn(2, {"Redefined label"})}},
    {&Dialect::caseSensitive, " LDA #val\nval EQU 1\nVAL EQU 2",
        {"86 02", kNone}, {"86 01", kNone}, {"86 02", kNone}},
    {&Dialect::caseSensitive, "Loop NOP\n BRA loop",
        {"12 20 FD", kNone}, {"12 20 FD", reportsOn(2, {"Undefined label"})}, {"12 20 FD", kNone}},
    {&Dialect::caseSensitive, " lda 1,x\n Ldb #2\n Pshs a,B\n fcb 3\n Fdb $ff,$Ab",
        {"A6 01 C6 02 34 06 03 00 FF 00 AB", kNone}, {"A6 01 C6 02 34 06 03 00 FF 00 AB", kNone},
        {"A6 01 C6 02 34 06 03 00 FF 00 AB", kNone}},

    // anonymous labels: "<" the last "!" (this line's too), ">" the next one
    {&Dialect::anonymousLabels, "! LDA #1\n BPL <\n BRA >\n! NOP",
        {"86 01 2A FC 20 FA 12", {"Line 2:error Syntax", "Line 3:error Syntax",
                                  "Line 4:error Redefined label"}},
        {"86 01 2A FC 20 00 12", kNone}, {"86 01 2A FC 20 00 12", kNone}},
    // two away
    {&Dialect::anonymousLabels, "! NOP\n! NOP\n BRA <<\n BRA >>\n! NOP\n! NOP",
        {"12 12 20 FC 20 FA 12 12", {"Line 2:error Redefined label", "Line 3:error Syntax",
                                     "Line 3:error Syntax", "Line 4:error Syntax",
                                     "Line 4:error Syntax", "Line 5:error Redefined label",
                                     "Line 6:error Redefined label"}},
        {"12 12 20 FC 20 01 12 12", kNone}, {"12 12 20 FC 20 01 12 12", kNone}},
    // an immediate, and memory operands: "<" and ">" alone are no forcing
    // prefixes; a label further down takes the extended form
    {&Dialect::anonymousLabels, " LDX #>\n! JMP <\n JMP >\n! RTS",
        {"8E 00 00 0E 00 7E 00 00 39", {"Line 1:error Syntax", "Line 2:error Syntax",
                                        "Line 3:error Syntax", "Line 4:error Redefined label"}},
        {"8E 00 03 0E 03 7E 00 08 39", kNone}, {"8E 00 03 0E 03 7E 00 08 39", kNone}},
    {&Dialect::anonymousLabels, " LDX >\n! NOP",
        {"BE 00 00 12", kSyntax}, {"BE 00 03 12", kNone}, {"BE 00 03 12", kNone}},
    {&Dialect::anonymousLabels, " ORG $1234\n! FDB <",
        {"00 00", reportsOn(2, {"Syntax"})}, {"12 34", kNone}, {"12 34", kNone}},
    {&Dialect::anonymousLabels, " NOP\n! ORG $100\n FDB <",
        {"12 00 00", reportsOn(3, {"Syntax"})}, {"12 01 00", kNone}, {"12 01 00", kNone}},
    // none to find
    {&Dialect::anonymousLabels, " BRA >",
        {"20 FE", kSyntax}, {"20 FE", {"Line 1:error Undefined label"}},
        {"20 FE", {"Line 1:error Undefined label"}}},
    {&Dialect::anonymousLabels, "! NOP\n BRA <<",
        {"12 20 FD", reportsOn(2, {"Syntax", "Syntax"})},
        {"12 20 FD", reportsOn(2, {"Undefined label"})},
        {"12 20 FD", reportsOn(2, {"Undefined label"})}},
    // followed by more operand, "<" and ">" force the size as before
    {&Dialect::anonymousLabels, "! LDA <$10\n LDA >$10",
        {"96 10 B6 00 10", kNone}, {"96 10 B6 00 10", kNone}, {"96 10 B6 00 10", kNone}},

    // one report for one malformed operand (the row's first byte stays when the
    // memory operand cannot be read)
    {&Dialect::oneSyntaxReport, " LDA ,Q",   {"86", kSyntax2}, {"86", kSyntax}, {"86", kSyntax}},
    {&Dialect::oneSyntaxReport, " LDA #1+Z", {"86 01", {"Line 1:error Undefined label"}},
        {"86 01", {"Line 1:error Undefined label"}}, {"86 01", {"Line 1:error Undefined label"}}},
};
// clang-format on

TEST(Dialect, EachFeatureOffAloneAndInThePreset) {
    for (const FeatureCase& c : kFeatures) {
        SCOPED_TRACE(c.source);
        expectOutcome(assembleText(c.source), c.standard, "default dialect");
        expectOutcome(assembleText(c.source, Switches{true, true, only(c.feature)}), c.alone,
                      "only its feature");
        expectOutcome(assembleText(c.source, Switches{true, true, Dialect::extendedSyntax()}),
                      c.preset, "extended preset");
    }
}

// Each feature alone changes nothing that belongs to another: a line of
// the default syntax reads the same under any single switch.
TEST(Dialect, DefaultLinesUnchangedByAnySingleFeature) {
    const char* source = " ORG $1000\nSTART LDX #TABLE\n LDA 2,X\n LEAY <1,X\n PSHS A,B,X\n"
                         " FDB 2+3*4,-1,'A,*\nTABLE FCB 1,2\n END START\n";
    Result standard = assembleText(source);
    ASSERT_EQ(standard.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(standard)),
              "8E 10 11 A6 02 31 01 34 16 00 14 FF FF 00 41 10 0F 01 02");
    bool Dialect::*features[] = {
        &Dialect::semicolonComments, &Dialect::closingQuote, &Dialect::signedBytes,
        &Dialect::dataDirectives, &Dialect::longNames, &Dialect::mnemonics6800,
        &Dialect::operators, &Dialect::registerLikeNames, &Dialect::radixSuffixes,
        &Dialect::blankAfterHash, &Dialect::moreDirectives, &Dialect::oneSyntaxReport,
        &Dialect::blankAfterComma, &Dialect::moreData, &Dialect::emptyRegisterList,
        &Dialect::mixedRegisters, &Dialect::macroQuotes, &Dialect::forwardChains,
        &Dialect::caseSensitive, &Dialect::anonymousLabels, &Dialect::fccLists,
        &Dialect::hashComments, &Dialect::condUndefinedZero, &Dialect::ifp1,
        &Dialect::equalsEqu, &Dialect::starComments, &Dialect::pragmas,
        &Dialect::caretComplement, &Dialect::bangOr, &Dialect::complementByte,
        &Dialect::twoCharConstants, &Dialect::os9Calls, &Dialect::modules,
        &Dialect::dataDot, &Dialect::atLocals, &Dialect::pcAsPcr,
        &Dialect::longStrings, &Dialect::structs, &Dialect::shortestForward,
        &Dialect::zeroDigitOffset, &Dialect::modulesOnly, &Dialect::strayEndc,
        &Dialect::dateStamps, &Dialect::forcedSizes,
    };
    for (auto feature : features) {
        Result r = assembleText(source, Switches{true, true, only(feature)});
        EXPECT_EQ(r.object, standard.object);
        EXPECT_EQ(r.errcnt, 0);
    }
}

// Operator order: left to right (the default dialect and -x) against
// precedence, one row for each pair of neighbouring levels.
struct OrderCase {
    const char* expr;
    uint16_t leftToRight;
    uint16_t byPrecedence;
};

// clang-format off
const OrderCase kOrder[] = {
    {"~1+1",      0xFFFF, 0xFFFF},  // unary before everything
    {"-2*3",      0xFFFA, 0xFFFA},
    {"2+3*4",     20,     14},      // * before +
    {"20-12/4",   2,      17},      // / before -
    {"1<<2+1",    5,      8},       // + before <<
    {"6&1<<1",    0,      2},       // << before &
    {"1^3&2",     2,      3},       // & before ^
    {"1|1^1",     0,      1},       // ^ before |
    {"2|1&0",     0,      2},       // & before |
    {"2*3+4",     10,     10},
    {"(2+3)*4",   20,     20},
    {"2*(3+4)",   14,     14},
    {"100-10-5",  85,     85},      // one level: from the left
    {"64/4/2",    8,      8},
    {"1<<4>>2",   4,      4},
    {"2+3*4-1",   19,     13},
};
// clang-format on

TEST(Dialect, OperatorOrderLeftToRightOrByPrecedence) {
    Dialect ordered = only(&Dialect::operators);
    ordered.precedence = true;
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(c.expr);
        std::string source = std::string(" FDB ") + c.expr;
        auto word = [](uint16_t v) { return hexBytes({uint8_t(v >> 8), uint8_t(v)}); };
        Result r = assembleText(source, Switches{true, true, only(&Dialect::operators)});
        EXPECT_EQ(hexBytes(objectBytes(r)), word(c.leftToRight));
        r = assembleText(source, Switches{true, true, Dialect::extendedSyntax(false)});
        EXPECT_EQ(hexBytes(objectBytes(r)), word(c.leftToRight));
        r = assembleText(source, Switches{true, true, ordered});
        EXPECT_EQ(hexBytes(objectBytes(r)), word(c.byPrecedence));
        r = assembleText(source, Switches{true, true, Dialect::extendedSyntax(true)});
        EXPECT_EQ(hexBytes(objectBytes(r)), word(c.byPrecedence));
        EXPECT_EQ(r.errcnt, 0);
    }
    // The default dialect's own operators run from the left as always.
    EXPECT_EQ(hexBytes(objectBytes(assembleText(" FDB 2+3*4-1"))), "00 13");
}

// A line that the default dialect rejects and the extended syntax takes
// leaves a hint naming the switch: the run's first such line only.  The
// hint changes no report and no count, and in the extended syntax every
// one of these sources assembles without an error.
TEST(Dialect, HintsNameTheSwitchForRejectedLines) {
    const std::string x = "the extended syntax (-x or OPT EXTENDED as the first line) ";
    struct HintCase {
        const char* source;
        uint32_t line;  // 0: no hint
        std::string text;
        int errors;  // in the default dialect
    };
    // clang-format off
    const HintCase cases[] = {
        {"   ; note\n NOP",                 1, x + "reads ';' as a comment", 1},
        {"; note\n NOP",                    1, x + "reads ';' as a comment", 1},
        {" NOP\n LDA #1;load",              2, x + "reads ';' as a comment", 1},
        {" NOP;comment",                    1, x + "reads ';' as a comment", 1},
        {" FCB 1, 2",                       1, x + "reads blanks after a comma in an operand (FCB 1, 2)", 2},
        {" LDA 1, X",                       1, x + "reads blanks after a comma in an operand (FCB 1, 2)", 2},
        {" LDB #-1",                        1, x + "takes 8-bit values from -128 to 255 (LDB #-1)", 1},
        {"FN_READ_A NOP\nFN_READ_B NOP",    2, x + "keeps names of up to 32 characters", 1},
        {" FCN /AB/",                       1, x + "knows FCN", 1},
        {"SCOR1 DS 7",                      1, x + "knows DS", 1},
        {" fill 1,2",                       1, x + "knows FILL", 1},
        {" LDA #'A'",                       1, x + "reads a character constant with its closing quote ('A')", 1},
        {"D64IRQ EQU 1\n JMP D64IRQ",       2, x + "reads a name that begins like a register (D64IRQ) as a name", 2},
        {" FDB ~0",                         1, x + "knows the operators ~ << >> ^ and parentheses", 2},
        {" FDB 1<<4",                       1, x + "knows the operators ~ << >> ^ and parentheses", 1},
        {" FDB @17",                        1, x + "reads 10H as hexadecimal and @17 as octal", 2},
        {" LDA #10H",                       1, x + "reads 10H as hexadecimal and @17 as octal", 1},
        {" FCB \"AB\"",                     1, x + "reads strings in FCB and FDB", 2},
        {" PSHS",                           1, x + "takes an empty register list (PSHS)", 1},
        {" EXG B,X",                        1, x + "encodes EXG and TFR between registers of different sizes", 1},
        // the first hint of the run
        {" LDB #-1\n FCN /A/",              1, x + "takes 8-bit values from -128 to 255 (LDB #-1)", 2},
        {" NOP\n FCN /A/\n LDB #-1",         2, x + "knows FCN", 2},
    };
    const HintCase none[] = {
        {" LDA #300",       0, "", 1},  // rejected in every dialect
        {" BOGUS 1",        0, "", 1},
        {" LDA ,Q",         0, "", 2},
        {" FCB 1,2 note",   0, "", 0},
        {" LDA #$FF",       0, "", 0},
    };
    // clang-format on
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        EXPECT_EQ(r.errcnt, c.errors);
        EXPECT_EQ(hintText(r.hint), c.text);
        EXPECT_EQ(r.hint.line, c.line);
        EXPECT_EQ(r.hint.origin.line, c.line);
        Result ext = assembleText(c.source, Switches{true, true, Dialect::extendedSyntax()});
        EXPECT_EQ(ext.errcnt, 0) << ext.errors().front();
        EXPECT_EQ(ext.hint.kind, HintKind::kNone);
    }
    for (const HintCase& c : none) {
        SCOPED_TRACE(c.source);
        Result r = assembleText(c.source);
        EXPECT_EQ(r.errcnt, c.errors);
        EXPECT_EQ(r.hint.kind, HintKind::kNone);
    }
    // In the extended syntax no hint is given, though the line is rejected.
    Result r = assembleText(" LDA #300", Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.errcnt, 1);
    EXPECT_EQ(r.hint.kind, HintKind::kNone);
}

TEST(Dialect, EndStartPutsTheStartAddressIntoTheS9Record) {
    const char* source = " ORG $C012\nSTART NOP\n END START\n";
    // S1: count 04, address C012, byte 12: sum E8, checksum 17.
    // S9: count 03, address C012: sum D5, checksum 2A.
    Result r = assembleText(source, Switches{true, true, only(&Dialect::endAddress)});
    EXPECT_EQ(r.object, "S104C0121217\r\nS903C0122A\r\n");
    EXPECT_EQ(r.errcnt, 0);
    r = assembleText(source, Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.object, "S104C0121217\r\nS903C0122A\r\n");
    // The default dialect's end record stays fixed.
    r = assembleText(source);
    EXPECT_EQ(r.object, "S104C0121217\r\nS9030000FC\r\n");
    // END without an operand keeps the fixed record.
    r = assembleText(" ORG $100\n NOP\n END\n", Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.object, "S104010012E8\r\nS9030000FC\r\n");
    // S9 0003 FFFF: sum 03+FF+FF = 01 (mod 256), checksum FE.
    r = assembleText(" END $FFFF\n", Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(r.object, "S903FFFFFE\r\n");
}

// A run longer than the code buffer goes whole to the object file; the
// listing shows runs of up to 64 bytes in full and only the first 6 of a
// longer one.
TEST(Dialect, LongFillRunsAreWrittenWhole) {
    Result r = assembleText(" ORG $1000\n FILL $AA,3000\n NOP\n",
                            Switches{true, true, Dialect::extendedSyntax()});
    ASSERT_EQ(r.errcnt, 0);
    std::vector<uint8_t> bytes = objectBytes(r);
    ASSERT_EQ(bytes.size(), 3001u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end() - 1, uint8_t(0xAA)), 3000);
    EXPECT_EQ(bytes.back(), 0x12);
    // 3001 bytes in records of 32: 93 full ones and one of 25 at $1BA0, the
    // NOP at $1000 + 3000 = $1BB8.
    std::size_t s1 = 0, at = 0;
    while ((at = r.object.find("S1", at)) != std::string::npos) ++s1, at += 2;
    EXPECT_EQ(s1, 94u);
    EXPECT_NE(r.object.find("S11C1BA0"), std::string::npos);
    Lines lines = r.listingLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "00002 1000 AAAAAAAAAAAA  FILL $AA,3000");
    EXPECT_EQ(lines[2], "00003 1BB8 12            NOP");

    r = assembleText(" ORG $2000\n ZMB 64\n ZMB 65\n NOP\n",
                     Switches{true, true, Dialect::extendedSyntax()});
    ASSERT_EQ(r.errcnt, 0);
    EXPECT_EQ(objectBytes(r).size(), 130u);
    lines = r.listingLines();
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[1], "00002 2000 000000000000  ZMB 64");
    for (int i = 1; i <= 9; ++i) {
        char addr[5];
        std::snprintf(addr, sizeof addr, "%04X", 0x2000 + 6 * i);
        EXPECT_EQ(lines[1 + i], std::string("      ") + addr + " 000000000000");
    }
    EXPECT_EQ(lines[11], "      203C 00000000    ");
    EXPECT_EQ(lines[12], "00003 2040 000000000000  ZMB 65");
    EXPECT_EQ(lines[13], "00004 2081 12            NOP");
}

TEST(Dialect, LongNamesShownWholeInTheSymbolTable) {
    Result r = assembleText("FN_READ_MEM EQU 1\nFN_READ_RG EQU 2\n",
                            Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_NE(r.listing.find("0001 0 FN_READ_MEM   0002 0 FN_READ_RG "), std::string::npos)
        << r.listing;
    r = assembleText("FN_READ_MEM EQU 1\nFN_READ_RG EQU 2\n");
    EXPECT_NE(r.listing.find("0002 0 FN_READ_"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("Total symbol=1"), std::string::npos);
}

// Anonymous labels are no symbols; inside a macro each expansion has its own.
TEST(Dialect, AnonymousLabelsInExpansionsAndNotInTheSymbolTable) {
    Result r = assembleText("COUNT MACRO\n! DECB\n BNE <\n ENDM\n COUNT\n COUNT\n",
                            Switches{true, true, Dialect::extendedSyntax()});
    // DECB at 0 and 3; BNE back to its own DECB: 0-1-2 = -3
    EXPECT_EQ(hexBytes(objectBytes(r)), "5A 26 FD 5A 26 FD");
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(r.listing.find("SYMBOL TABLE"), std::string::npos) << r.listing;
    r = assembleText("! NOP\nL BRA <\n", Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(hexBytes(objectBytes(r)), "12 20 FD");
    EXPECT_NE(r.listing.find("\r\n0001 0 L  "), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("\r\nTotal symbol=1\r\n"), std::string::npos) << r.listing;
}

// OPT EXTENDED and OPT PRECEDENCE switch on from their own line, in both
// passes; the lines before them keep the default reading.
TEST(Dialect, OptSwitchesOnFromItsLine) {
    Result r = assembleText(" LDA #1;x\n OPT EXTENDED\n LDA #1;x\n");
    EXPECT_EQ(r.errors(), Lines{"Line 1:error Syntax"});
    EXPECT_EQ(hexBytes(objectBytes(r)), "86 01 86 01");

    // Pass 1 must size the ZMB after the switch, or HERE would be $0100.
    r = assembleText(" ORG $100\n ZMB 2\n opt extended\n ZMB 2\nHERE FDB HERE\n");
    EXPECT_EQ(r.errors(), Lines{"Line 2:error Unknown opcode"});
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 00 01 02");
    EXPECT_NE(r.listing.find("\r\n00005 0102 0102"), std::string::npos) << r.listing;

    r = assembleText(" FDB 2+3*4\n OPT PRECEDENCE\n FDB 2+3*4\n FDB 10H\n");
    EXPECT_EQ(r.errcnt, 0);
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 14 00 0E 00 10");

    // Started with -x, OPT PRECEDENCE adds the order; OPT EXTENDED after it keeps it.
    r = assembleText(" FDB 2+3*4\n OPT PRECEDENCE\n OPT EXTENDED\n FDB 2+3*4\n",
                     Switches{true, true, Dialect::extendedSyntax()});
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 14 00 0E");

    // OPT CASE: names written in another case are other names from its line
    // on; OPT EXTENDED after it keeps them so.
    r = assembleText("A EQU 1\na EQU 2\n FCB A,a\n OPT CASE\nB EQU 3\nb EQU 4\n FCB B,b\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "02 02 03 04");
    EXPECT_EQ(r.errcnt, 0);
    r = assembleText(" OPT CASE\n OPT EXTENDED\nA EQU 1\na EQU 2\n FCB A,a;both\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "01 02");
    EXPECT_EQ(r.errcnt, 0);
    r = assembleText(" OPT CASE\n OPT PRECEDENCE\nA EQU 1\na EQU 2\n FDB a+A*2\n");
    EXPECT_EQ(hexBytes(objectBytes(r)), "00 04");

    // Any other option stays ignored, also a word that only begins like one.
    r = assembleText(" OPT EXTENDEDX\n LDA #1;x\n OPT L\n");
    EXPECT_EQ(r.errors(), Lines{"Line 2:error Syntax"});
}

}  // namespace
}  // namespace orvex::test
