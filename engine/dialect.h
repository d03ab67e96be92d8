// The source language as one description: each feature of the extended
// syntax is one named switch, read by the scanner, the expression reader and
// the encoders where they meet it.  The default dialect is every switch off;
// the extended syntax is the preset with all of them on (operator
// precedence only on request, since sources written for the default dialect
// count on strict left-to-right evaluation).
#pragma once

#include <string_view>

namespace orvex {

struct Dialect {
    bool semicolonComments = false;  // ";" starts a comment line, and ends a statement
    bool closingQuote = false;       // 'A' as well as 'A
    bool signedBytes = false;        // 8-bit immediates from -128 to 255
    bool dataDirectives = false;     // FCS FILL ZMB BSZ RZB DB DW, strings in FCB and FDB
    bool longNames = false;          // names significant to 32 characters
    bool mnemonics6800 = false;      // CPX, LDAA, INX, CLC ... as their 6809 equivalents
    bool operators = false;          // unary ~ and -, << >> ^, parentheses
    bool precedence = false;         // binary operators by precedence, not left to right
    bool registerLikeNames = false;  // D64IRQ and X_OUT are names, not registers
    bool radixSuffixes = false;      // 10H hexadecimal, @17 octal
    bool indexedForms = false;       // n,PC; <<n,R 5-bit, <n,R 8-bit, >n,R 16-bit
    bool blankAfterHash = false;     // ADDB # 48
    bool moreDirectives = false;     // DIRECT as SETDP; PAGE SUBTTL PRAGMA NAME LLEN ignored
    bool endAddress = false;         // END START puts START into the S9 record
    bool oneSyntaxReport = false;    // a malformed operand is reported once
    bool includes = false;           // INCLUDE and USE
    bool conditionals = false;       // IF IFNE IFEQ IFGT IFGE IFLT IFLE IFDEF IFNDEF, ELSE, ENDIF
    bool macros = false;             // NAME MACRO ... ENDM, and calls of NAME
    bool localLabels = false;        // 1$ ... 99$, known between two ordinary labels
    bool blankAfterComma = false;    // FCB 1, 2 and LDA 1, X: blanks after a comma are skipped
    bool moreData = false;           // FCN, DS as RMB, 'strings' in FCB and DB
    bool fccLists = false;           // FCC 'MUL',EOT: items after FCC's string
    bool emptyRegisterList = false;  // PSHS with no register: 34 00
    bool mixedRegisters = false;     // EXG B,X encoded, with a warning
    bool macroQuotes = false;        // macro arguments in '...', and \, for a comma
    bool statementStar = false;      // "*" in every item of a data list is the statement's address
    bool forwardChains = false;      // a value defined through forward references is settled
    bool anonymousLabels = false;    // "!" as a label; > < >> << the next or previous ones
    // Not a feature of the syntax but of the processor: the Hitachi 6309's
    // registers E F W V, its instructions and indexed modes, and FQB.  It
    // combines with either syntax and is no part of the extended preset.
    bool cpu6309 = false;
    // Not in the extended syntax's preset, and no part of the reading of a
    // line: a choice of encoding, asked for on its own in either syntax.
    bool keepZeroOffset = false;  // 0,X written out keeps the 5-bit form (A6 00), not ,X (A6 84)
    // Not in the preset either, asked for on its own in either syntax (--case).
    bool caseSensitive = false;  // Recal and RECAL are two names (mnemonics stay case-free)

    // Names are significant to this many characters.
    int nameLength() const { return longNames ? 32 : 8; }

    // True once any extension of the syntax is on (the window then shows
    // warnings too).  Kept zero offsets alone leave the default reading.
    bool extended() const {
        return semicolonComments || closingQuote || signedBytes || dataDirectives || longNames ||
               mnemonics6800 || operators || precedence || registerLikeNames || radixSuffixes ||
               indexedForms || blankAfterHash || moreDirectives || endAddress || oneSyntaxReport ||
               includes || conditionals || macros || localLabels || blankAfterComma || moreData ||
               fccLists || emptyRegisterList || mixedRegisters || macroQuotes || statementStar ||
               namesAndValues();
    }
    // The features of names and of values that are defined late.
    bool namesAndValues() const { return forwardChains || caseSensitive || anonymousLabels; }

    // True when the engine must take any reading beyond the default one.
    bool anyFeature() const { return extended() || cpu6309; }

    static Dialect standard() { return Dialect{}; }
    // This dialect with the extended syntax's preset switched on; the
    // features outside the preset (and the 6309) stay as they are.
    Dialect withExtendedSyntax(bool withPrecedence) const {
        Dialect d = extendedSyntax(withPrecedence);
        d.keepZeroOffset = keepZeroOffset;
        d.caseSensitive = caseSensitive;
        d.cpu6309 = cpu6309;
        return d;
    }
    static Dialect extendedSyntax(bool withPrecedence = false) {
        Dialect d;
        d.semicolonComments = d.closingQuote = d.signedBytes = d.dataDirectives = true;
        d.longNames = d.mnemonics6800 = d.operators = d.registerLikeNames = true;
        d.radixSuffixes = d.indexedForms = d.blankAfterHash = d.moreDirectives = true;
        d.endAddress = d.oneSyntaxReport = true;
        d.includes = d.conditionals = d.macros = d.localLabels = true;
        d.blankAfterComma = d.moreData = d.fccLists = d.emptyRegisterList = d.mixedRegisters = true;
        d.macroQuotes = d.statementStar = true;
        d.forwardChains = d.anonymousLabels = true;
        d.precedence = withPrecedence;
        return d;
    }
};

// The features asked for by name, in each way they can be asked for: a
// switch of orvex-asm (and of a .orvex file) and a word after OPT.  Each
// switches its feature on and keeps the others as they are, so that the
// order in which they are given does not matter.
struct DialectSwitch {
    const char* option;       // the command-line switch
    const char* shortOption;  // its short spelling, or nullptr
    const char* optWord;      // after OPT, in capitals
    void (*apply)(Dialect&);
};

// clang-format off
inline constexpr DialectSwitch kDialectSwitches[] = {
    {"--extended",         "-x",    "EXTENDED",   [](Dialect& d) { d = d.withExtendedSyntax(d.precedence); }},
    {"--precedence",       nullptr, "PRECEDENCE", [](Dialect& d) { d = d.withExtendedSyntax(true); }},
    {"--keep-zero-offset", nullptr, "KEEPZERO",   [](Dialect& d) { d.keepZeroOffset = true; }},
    {"--case",             nullptr, "CASE",       [](Dialect& d) { d.caseSensitive = true; }},
    {"--6309",             nullptr, "6309",       [](Dialect& d) { d.cpu6309 = true; }},
};
// clang-format on

// The switch spelt `arg` on a command line, or nullptr.
inline const DialectSwitch* commandLineSwitch(std::string_view arg) {
    for (const DialectSwitch& s : kDialectSwitches)
        if (arg == s.option || (s.shortOption && arg == s.shortOption)) return &s;
    return nullptr;
}

// The switch of the OPT word `word` (in capitals), or nullptr.
inline const DialectSwitch* optSwitch(std::string_view word) {
    for (const DialectSwitch& s : kDialectSwitches)
        if (word == s.optWord) return &s;
    return nullptr;
}

// The longest name any dialect keeps.
constexpr int kNameMax = 32;

}  // namespace orvex
