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
    bool hashComments = false;       // a line that begins with "#" is a comment
    // The rules of OS-9 sources (the preset osNine), each its own switch.
    bool condUndefinedZero = false;  // a name not defined above counts as 0 in a condition
    bool ifp1 = false;               // IFP1 ... ENDC: a block assembled in every pass
    bool equalsEqu = false;          // NAME = 5 as NAME EQU 5
    bool starComments = false;       // "*" or ";" where a field may begin starts a comment
    bool pragmas = false;           // PRAGMA switches named rules on; *PRAGMA ignores unknown names
    bool caretComplement = false;   // unary ^ as ~ (binary ^ stays exclusive or)
    bool bangOr = false;            // binary ! as |
    bool complementByte = false;    // ANDA #~$80: an 8-bit immediate of a complement, its low byte
    bool twoCharConstants = false;  // "xy is x*256+y, the closing " optional
    bool os9Calls = false;          // OS9 F$Exit: 10 3F 06
    bool modules = false;           // MOD ... EMOD; RMB and ORG in a module move the data address
    bool dataDot = false;           // "." the data address in a module (else the location counter)
    bool atLocals = false;          // names with @ or ? are local to their block
    bool pcAsPcr = false;           // n,PC as n,PCR: the offset to the address n
    bool longStrings = false;       // FCC, FCN and FCS of any length
    bool structs = false;           // STRUCT ... ENDSTRUCT, sizeof{T}, T.f
    bool shortestForward = false;   // forward references take the shortest form, over passes
    bool zeroDigitOffset = false;   // 0,X keeps the 5-bit form, $0,X and Z,X give ,X
    bool modulesOnly = false;       // -f os9: a byte outside every module is an error
    bool strayEndc = false;         // an ENDC closing nothing is ignored (warned)
    bool dateStamps = false;        // DTS and DTB: the build's date and time
    bool forcedSizes = false;       // n,PCR LEAs whose sizes wait on each other: 16-bit, in order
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
               hashComments || namesAndValues() || os9Rules();
    }
    // Any rule of OS-9 sources.
    bool os9Rules() const {
        return condUndefinedZero || ifp1 || equalsEqu || starComments || pragmas ||
               caretComplement || bangOr || complementByte || twoCharConstants || os9Calls ||
               modules || dataDot || atLocals || pcAsPcr || longStrings || structs ||
               shortestForward || zeroDigitOffset || modulesOnly || strayEndc || dateStamps ||
               forcedSizes;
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
        d.takeOs9Rules(*this);
        return d;
    }
    // The rules of OS-9 sources as `o` has them.
    void takeOs9Rules(const Dialect& o) {
        condUndefinedZero = o.condUndefinedZero, ifp1 = o.ifp1, equalsEqu = o.equalsEqu;
        starComments = o.starComments, pragmas = o.pragmas, caretComplement = o.caretComplement;
        bangOr = o.bangOr, complementByte = o.complementByte;
        twoCharConstants = o.twoCharConstants, os9Calls = o.os9Calls, modules = o.modules;
        dataDot = o.dataDot, atLocals = o.atLocals, pcAsPcr = o.pcAsPcr;
        longStrings = o.longStrings, structs = o.structs, shortestForward = o.shortestForward;
        zeroDigitOffset = o.zeroDigitOffset, modulesOnly = o.modulesOnly, strayEndc = o.strayEndc;
        dateStamps = o.dateStamps, forcedSizes = o.forcedSizes;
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
        d.forwardChains = d.anonymousLabels = d.hashComments = true;
        d.precedence = withPrecedence;
        return d;
    }
    // The preset of OS-9 sources: the extended syntax with precedence and
    // every rule of OS-9 sources; the features outside the extended preset
    // stay as they are.
    Dialect withOs9Rules() const {
        Dialect d = withExtendedSyntax(true);
        d.condUndefinedZero = d.ifp1 = d.equalsEqu = d.starComments = d.pragmas = true;
        d.caretComplement = d.bangOr = d.complementByte = d.twoCharConstants = true;
        d.os9Calls = d.modules = d.dataDot = d.atLocals = d.pcAsPcr = true;
        d.longStrings = d.structs = d.shortestForward = d.zeroDigitOffset = true;
        // -f os9 writes the bytes outside modules too, as NitrOS-9's
        // builds expect (--modules-only makes them an error).
        d.strayEndc = d.dateStamps = d.forcedSizes = true;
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
    {"--os9",              nullptr, "OS9",        [](Dialect& d) { d = d.withOs9Rules(); }},
    {"--hash-comments",       nullptr, "HASHCOMMENTS",   [](Dialect& d) { d.hashComments = true; }},
    {"--cond-undefined-zero", nullptr, "CONDUNDEFZERO",  [](Dialect& d) { d.condUndefinedZero = true; }},
    {"--ifp1",                nullptr, "IFP1",           [](Dialect& d) { d.ifp1 = true; }},
    {"--equals-equ",          nullptr, "EQUALSEQU",      [](Dialect& d) { d.equalsEqu = true; }},
    {"--star-comments",       nullptr, "STARCOMMENTS",   [](Dialect& d) { d.starComments = true; }},
    {"--pragma",              nullptr, "PRAGMA",         [](Dialect& d) { d.pragmas = true; }},
    {"--caret-complement",    nullptr, "CARETCOMPLEMENT",[](Dialect& d) { d.caretComplement = true; }},
    {"--bang-or",             nullptr, "BANGOR",         [](Dialect& d) { d.bangOr = true; }},
    {"--complement-byte",     nullptr, "COMPLEMENTBYTE", [](Dialect& d) { d.complementByte = true; }},
    {"--two-char-constants",  nullptr, "TWOCHAR",        [](Dialect& d) { d.twoCharConstants = true; }},
    {"--os9-calls",           nullptr, "OS9CALLS",       [](Dialect& d) { d.os9Calls = true; }},
    {"--modules",             nullptr, "MODULES",        [](Dialect& d) { d.modules = true; }},
    {"--data-dot",            nullptr, "DATADOT",        [](Dialect& d) { d.dataDot = true; }},
    {"--at-locals",           nullptr, "ATLOCALS",       [](Dialect& d) { d.atLocals = true; }},
    {"--pc-as-pcr",           nullptr, "PCASPCR",        [](Dialect& d) { d.pcAsPcr = true; }},
    {"--long-strings",        nullptr, "LONGSTRINGS",    [](Dialect& d) { d.longStrings = true; }},
    {"--structs",             nullptr, "STRUCTS",        [](Dialect& d) { d.structs = true; }},
    {"--shortest-forward",    nullptr, "SHORTEST",       [](Dialect& d) { d.shortestForward = true; }},
    {"--zero-digit-offset",   nullptr, "ZERODIGIT",      [](Dialect& d) { d.zeroDigitOffset = true; }},
    {"--modules-only",        nullptr, "MODULESONLY",    [](Dialect& d) { d.modulesOnly = true; }},
    // Writing the bytes outside modules is what -f os9 does; the word is
    // kept for the makefiles and sources that name it.
    {"--loose-code",          nullptr, "LOOSECODE",      [](Dialect& d) { d.modulesOnly = false; }},
    {"--stray-endc",          nullptr, "STRAYENDC",      [](Dialect& d) { d.strayEndc = true; }},
    {"--date-stamps",         nullptr, "DATESTAMPS",     [](Dialect& d) { d.dateStamps = true; }},
    {"--forced-sizes",        nullptr, "FORCEDSIZES",    [](Dialect& d) { d.forcedSizes = true; }},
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
