// The assembler engine: one object holding the state of one assembly run.
//
// A front end opens the source and, when its switch is on, the listing,
// points srcfile/lstfile at them and calls assemble(); the bytes the run
// generates are in `object` afterwards (while the object switch is on),
// for a writer of the chosen format.  The engine reaches its host only through the three
// operations of Host.  Errors in the source are reported and never thrown;
// an I/O failure (IoError) or a zero divisor in pass 2 (ZeroDivisor) ends
// the run and reaches the caller, which closes the files.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/dialect.h"
#include "engine/facts.h"
#include "engine/forced.h"
#include "engine/hints.h"
#include "engine/report.h"
#include "engine/symbols.h"
#include "engine/tables.h"
#include "object/object.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "source/source.h"

namespace orvex {

class Line;

// What the engine asks of the window or command line that runs it.
class Host {
  public:
    virtual ~Host() = default;
    virtual void appendLine(std::string_view text) = 0;  // a line of the message area
    virtual bool listingOn() = 0;
    virtual bool objectOn() = 0;
    // Each report of the run as it is made (pass 2), for a front end that
    // wants them as they come; Engine::reports keeps them all in any case.
    virtual void report(const Report&) {}
    // A line of the message area about the place of `about`: the report's
    // own line, or the echo of the source line it is about.
    virtual void appendLineAbout(std::string_view text, const Report& about) {
        (void)about;
        appendLine(text);
    }
};

// A zero divisor in pass 2 abandons the run.
class ZeroDivisor : public std::runtime_error {
  public:
    explicit ZeroDivisor(uint32_t line);
    uint32_t line() const { return line_; }

  private:
    uint32_t line_;
};

// Marks a value that rests on a forward reference: greater than every line number.
constexpr uint32_t kForwardMark = 0xFFFFFFFFu;

// A warning: a line that assembles, but perhaps not as its writer meant.
// Warnings are kept apart from the message area and the error count; a
// front end shows them as it sees fit.
struct Warning {
    uint32_t line;       // the line's place in the run (for ordering)
    Origin origin;       // the file and line it came from
    std::string text;    // the message
    std::string source;  // the source line
};

// A name defined before the first line (orvex-asm -D).
struct Predefined {
    std::string name;
    uint16_t value;
};

class Engine {
  public:
    static constexpr int kLineMax = 255;
    static constexpr int kCodeMax = 64;

    explicit Engine(Host& host) : host_(host) {}

    TextReader* srcfile = nullptr;
    // The extended syntax's INCLUDE: where included files come from (none:
    // every INCLUDE fails), and the main source's name to look them up from.
    FileSource* files = nullptr;
    std::string srcname;
    // Sources that follow srcfile as one program (orvex-asm --join), opened
    // through `files`; each keeps its own name in reports and the listing.
    std::vector<std::string> joined;
    std::vector<Predefined> predefined;
    // The date and time that DTS and DTB write (OS-9 sources): the front
    // end's clock, or a fixed one where a build must repeat.
    using Stamp = orvex::Stamp;
    Stamp stamp;
    // Where set, the clock is read into `stamp` when a line first needs it,
    // so that a run without DTS or DTB reads no clock or time zone.
    Stamp (*clock)() = nullptr;
    TextWriter* lstfile = nullptr;  // used only while the listing switch is on
    // The run's result while the object switch is on: the bytes of pass 2
    // where the location counter placed them, and the start address.
    Object object;

    // The dialect each pass starts in (the front end's switch); an
    // OPT EXTENDED or OPT PRECEDENCE line changes `dialect` from that line on.
    Dialect startDialect;
    Dialect dialect;

    // Assembles the whole source in two passes.
    void assemble();

    // OS-9 modules only (orvex-asm -f os9): a byte outside a module is an
    // error, unless the dialect writes such bytes too.
    bool moduleOutput = false;
    // True when a line's code passed kCodeMax bytes (a string where strings
    // have no limit): its listing goes on for more lines than kCodeMax fill.
    bool longCode = false;

    // When set (the language server), pass 2 records each line's address
    // and bytes and every definition and use of a name here.
    Facts* facts = nullptr;

    // Every error and warning of the run, in the order made (line order);
    // made only when a line has a fault, so that a clean source pays nothing.
    std::vector<Report> reports;
    // Warnings of pass 2, in line order.
    std::vector<Warning> warnings;
    // When set (the window, orvex-asm -e), a run in the extended syntax also
    // reports its warnings through the host, "Line N:warning ...", each
    // among the errors in line order and followed by its line.
    bool warningsInMessages = false;
    // True when some line of the run was read in the extended syntax.
    bool usedExtended = false;
    // The run's first line that the default dialect rejected and the
    // extended syntax would take (kind kNone when there was none).
    Hint hint;
    // The run's first 6309 mnemonic met without the 6309 switch (kind
    // k6309, the mnemonic its detail; kNone when there was none).
    Hint hint6309;

    // The source layer: the files, expansions, conditional blocks and macros.
    Source source;
    // Where the line being assembled (or the report being made) comes from.
    const Origin& where() const { return at_; }
    const std::string& fileName(int file) const { return source.files()[std::size_t(file)]; }
    // True while a report is made about another line than the current one.
    bool reportedElsewhere() const { return elsewhere_; }

    // ---- assembly state (plain data, read by tests and front ends)
    int32_t errcnt = 0;
    int pass = 0;
    // The line, and behind it room enough that 8 bytes can be loaded from any name in it.
    char linebuf[kLineMax + 1 + 8] = {};
    int pos = 0;
    char opcbuf[16] = {};
    char lblbuf[kNameMax + 8] = {};
    uint32_t lineno = 0;  // wider than 16 bits so that long sources keep exact line numbers
    uint16_t loc = 0;
    uint16_t val = 0;
    uint8_t pstype = 0;
    // A line's bytes: at most kCodeMax, but a string of any length where
    // the dialect has no limit for strings (it fits a line).
    uint8_t code[kLineMax] = {};
    int codelen = 0;
    char hexbuf[13] = {};
    uint32_t maxref = 0;
    uint8_t dp = 0;
    uint8_t idxreg = 0;
    uint8_t indirect = 0;
    bool haslabel = false;
    uint32_t curlabel = 0;
    bool lineerr = false;
    SymbolTable symbols;
    // A run of one byte longer than the code buffer (FILL, ZMB): its length
    // and byte.  The code buffer holds the bytes the listing shows.
    uint16_t runlen = 0;
    uint8_t runbyte = 0;
    // The start address that END gave in the extended syntax, for the end record.
    bool hasStart = false;
    uint16_t startaddr = 0;

    // Pass-agreement check: when on, pass 1 records every line's size and
    // pass 2 compares.  The passes may rightly part where the source itself
    // makes them: a run that reports "Forward reference label" or
    // "Redefined label", or whose ORG, EQU or SET lines give another value
    // (or forward mark) than in pass 1 (an EQU that uses its own label,
    // say), keeps no mismatches.
#ifdef NDEBUG
    bool checkSizes = false;
#else
    bool checkSizes = true;
#endif
    // Lines whose size differed between the passes (line numbers); empty when all agreed.
    std::vector<uint32_t> sizeMismatches;

    // A value that a line uses before its final definition (A SET B-4 above
    // B EQU C, C EQU $2000) is known only after pass 1 has been run again;
    // pass 1 is repeated while such a value changes, and runs at most this
    // many times in all.
    static constexpr int kMaxRounds = 16;
    // Passes the run read the source in: 2, more where a forward chain was settled.
    int passesRun = 0;
    // Repeated first passes replay the lines that cannot change instead of
    // reading them (off: every pass reads every line, for comparison).
    bool replayLines = true;
    uint32_t linesReplayed = 0;  // in this run

    // ---- scanner
    void skipspc() {
        while (linebuf[pos] == ' ' || linebuf[pos] == '\t') ++pos;
    }
    // After a comma inside an operand: the blanks the extended syntax allows there.
    void afterComma() {
        if (dialect.blankAfterComma) skipspc();
    }
    // Takes the character that ends an item of a list (a comma, or what
    // ends the operand; nothing at the line's end) and returns it.
    char itemEnd() {
        const char c = at();
        if (c != '\0') ++pos;
        if (c == ',') afterComma();
        return c;
    }
    // After a list that ended at `c`: more than a line's code is out of
    // range, anything but the operand's end a syntax error.
    void listEnd(bool full, char c) {
        if (full)
            error(kErrRange);
        else if (!endsOperand(c))
            error(kErrSyntax);
    }
    bool getlabel();
    bool getopc();
    template <bool kExtended> bool getlabelIn();
    template <bool kExtended> bool getopcIn();
    static bool namecmp(const char* name, const char* buffer) {
        for (;; ++name, ++buffer) {
            if (*name != *buffer) return false;
            if (*name == '\0') return true;
        }
    }

    // ---- errors and warnings
    void error(unsigned code);
    void error(unsigned code, std::string_view detail);
    void reportAt(const Origin& origin, unsigned code);
    Line& place(Line& text, const Origin& origin) const;
    void warn(std::string_view text);
    void warn(std::string_view text, WarningKind kind, int first, int last);
    [[gnu::cold, gnu::noinline]] void checkFold(const char* name, int length);
    void checkGlued(int start);

    // ---- instruction table
    int srchopc();
    int srchext();
    int srch6309();

    // ---- symbol table
    bool srchlabel();
    int symidx = 0;

    // ---- expressions
    uint16_t expr();
    uint16_t term();
    template <bool kExtended> [[gnu::always_inline]] uint16_t termIn();
    template <bool kExtended> uint16_t leftToRight();
    [[gnu::noinline]] uint16_t exprExtended();
    uint16_t unary();
    uint16_t symbolValue(const char* spelled, int length);
    // After symbolValue: whether the value read may move between passes.
    void noteMoved() {
        const Symbol& s = symbols[symidx];
        if (!s.fixed) movedRead_ = true;
        // A value resting on a forward reference: the line takes part in
        // settling forward chains, and is read in every pass.
        if (s.line == kForwardMark) valueSized_ = true;
    }
    [[gnu::cold, gnu::noinline]] void checkCase(const char* spelled, int length);
    void spellingOf(Symbol& s, const char* spelled, int length);
    // True when `length` characters at `spelled` may write the name of `s`
    // otherwise than the line that created it.
    bool spelledOtherwise(const Symbol& s, const char* spelled, int length) const {
        return rawKey(spelled, length) != s.spelling || (length > 8 && dialect.nameLength() > 8);
    }
    [[gnu::cold, gnu::noinline]] void noteMissing();
    [[gnu::cold, gnu::noinline]] void noteEarlyRead();
    [[gnu::cold, gnu::noinline]] void noteForwardValue();
    uint16_t binary(int minLevel, bool ordered);
    static char upch(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
    static char lowch(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
    bool forward() const { return maxref > lineno; }
    // A forward reference where a form is chosen by the value: the longest
    // form in the first pass; where forward references take the shortest
    // form, every later pass chooses by the value the pass before gave.
    // Asked before the value is looked at, so that the first pass learns of
    // every such reference.
    // `moves`: the value (or what the form also depends on) may change from
    // one repeated first pass to the next.
    bool sizeForward(bool moves) {
        valueSized_ |= moves;
        if (!forward() || !dialect.shortestForward) return forward();
        if (round_ == 1) shortestPending_ = true;
        return round_ == 1;
    }

    // ---- operands
    void operand(bool hasopc, int cls);
    void pseudo();
    bool endOfOperand();
    // The end of the line, a blank or a tab (and ";" in the extended syntax)
    // completes an operand; what follows is comment.
    bool endsOperand(char c) const {
        return c == '\0' || c == ' ' || c == '\t' || (c == ';' && dialect.semicolonComments);
    }
    void memop(const AdjustTable& adj, bool lea);
    [[gnu::always_inline]] int index();
    int getmode();
    int getreg(const char* const* names);
    void bldaddr(int mode, const AdjustTable& adj);

    // ---- outputs
    static void hex(char* out, uint8_t byte);
    void objects(int kind);
    void symbollist();

    // ---- the 6309's operands and data (hd6309.cpp)
    void operand6309(int cls);
    void tfm();
    void bitTransfer();
    void memoryImmediate();
    void ldq();
    void quadWords();
    uint32_t expr32();

  private:
    Report& record(Severity severity, unsigned code, int first, int last);
    void spanOfError(unsigned code, int& first, int& last) const;
    int registerMode(int reg);
    int wMode();
    int found(const Opcode& op);
    bool fitsByte(uint16_t v) const;
    [[gnu::cold, gnu::noinline]] void warnRegister(const char* name, const char* reg);
    bool namedPc() const;
    uint16_t apply(char op, uint16_t a, uint16_t b);
    [[gnu::noinline]] void checkOrder(int start, uint16_t value, bool ordered);
    [[gnu::cold, gnu::noinline]] void findHint();
    HintKind hintFor(std::string& detail) const;
    // A "*" in the first column begins a comment line; in the extended
    // syntax so do ";" as the first character that is not blank (`first`)
    // and, where the dialect says so, "#" in the first column.
    bool isCommentLine(char first) const {
        return linebuf[0] == '*' || (ext_ && ((first == ';' && dialect.semicolonComments) ||
                                              (linebuf[0] == '#' && dialect.hashComments)));
    }
    bool isCommentLine() const { return isCommentLine(*firstNonBlank()); }
    const char* firstNonBlank() const {
        const char* p = linebuf;
        while (*p == ' ' || *p == '\t') ++p;
        return p;
    }
    bool semicolonCommentLine() const;
    // the source layer's directives
    void predefine();
    [[gnu::noinline]] int extendedFields(bool hasopc, int cls);
    void frameEnded(std::size_t depth, bool file);
    void collectMacroLine();
    void skippedLine();
    int directiveOf();
    void listPlain(char mark);
    void includeFile();
    void conditional();
    uint16_t condition();
    bool definedName();
    void macroDefinition();
    void macroCall();
    void defineAnonymous();
    bool anonymousRef(int start, int& width) const;
    [[gnu::cold, gnu::noinline]] bool anonymousOperand() const;
    uint16_t anonymousValue(char direction, int count);
    bool localName(const char* p, int& length);
    void scopeName(int n);
    void option();
    // ---- the rules of OS-9 sources (os9.cpp)
    bool starField() const;
    bool atLocalStart(char c) const;
    void blockName(int length);
    void newBlock();
    void enterBlockFrame();
    void leaveBlockFrame();
    uint16_t twoCharacters();
    uint16_t dataAddress() const { return module_.open ? module_.data : loc; }
    void os9Call();
    void dateStamp(bool binary);
    void switchWords();  // of OPT, PRAGMA and *PRAGMA
    bool complementFirst(int start) const;
    // ---- OS-9 modules (modules.cpp)
    void moduleStart();
    void moduleEnd();
    bool moduleData();
    bool moduleOrigin();
    void moduleLine();
    void modulesEnded();
    // ---- record types (structs.cpp)
    void structStart();
    void structEnd();
    void structField();
    int recordType() const;
    void structInstance(int type);
    void defineName(const std::string& name, uint16_t value);
    bool sizeOfName(const char* p);
    void structsEnded();
    void setDialect(const Dialect& d) {
        dialect = d;
        ext_ = d.anyFeature();
        idxnames_ = d.cpu6309 ? idxname6309 : idxname;
    }
    [[gnu::cold, gnu::noinline]] void noteUnknown();
    uint32_t binary32(int minLevel, bool ordered);
    uint32_t unary32();
    uint32_t term32();
    uint32_t apply32(char op, uint32_t a, uint32_t b);
    void dataItems(bool words);
    int quotedString() const;
    void fccItems(char delim, bool& overflow);
    [[gnu::cold, gnu::noinline]] void checkStar();
    [[gnu::cold, gnu::noinline]] void warnSizes(int first, int second);  // register codes
    int pairRegister();
    void fcs();
    void fill(bool zeros);
    void runPass();
    [[gnu::cold, gnu::noinline]] void noteLine(bool hasopc, int cls);
    [[gnu::cold, gnu::noinline]] void noteReference(int start);
    [[gnu::cold, gnu::noinline]] void noteName(int slot, UseKind kind, int column, int length);
    void settleChains();
    void reportChains();
    // True in every pass after the first, where the symbols are known from it.
    bool repeating() const { return pass == 2 || round_ > 1; }
    void processLine();
    void advance(bool hasopc);
    void fillHex(int from, int& n);
    void writeSourceLine();
    [[gnu::noinline]] void objectRun();
    // The most bytes a string directive may give.
    int stringMax() const { return dialect.longStrings ? kLineMax : kCodeMax; }
    void append(uint8_t byte) {
        if (codelen < kCodeMax) code[codelen++] = byte;
    }
    uint8_t& lastOpcode() { return code[codelen - 1]; }
    char at() const { return linebuf[pos]; }

    Host& host_;
    // What pass 1 saw of each line, when checkSizes: its advance of the
    // location counter, and the value it gave an ORG, EQU or SET, and
    // whether that value rested on a forward reference.
    struct PassRecord {
        uint16_t step;
        uint16_t value;
        bool forward;
    };
    std::vector<PassRecord> passSizes_;
    bool sizesComparable_ = true;

    bool pcConst_ = false;      // the indexed operand is n,PC: an offset, not an address
    bool quiet_ = false;        // evaluating a second time for a warning: no reports
    int exprStart_ = -1;        // where the default dialect's sign may stand, when re-evaluating
    unsigned exprLevels_ = 0;   // operator levels met in the current expression
    bool syntaxShown_ = false;  // this line has reported Syntax
    bool elsewhere_ = false;
    bool ext_ = false;  // some extension is on: the slower readings are taken
    // Registers of indexed operands (the 6309's when its switch is on).
    const char* const* idxnames_ = idxname;
    // A number of a 32-bit expression had more digits than fit.
    bool wideOverflow_ = false;
    Origin at_;              // where the current line (or report) comes from
    uint32_t scope_ = 0;     // local labels belong to the scope of the last ordinary label
    bool defining_ = false;  // collecting a macro's lines
    int defNest_ = 0;        // MACRO lines inside the definition being collected
    Macro pending_;
    Origin defAt_;
    bool warnedLine_ = false;  // this line has a register-name warning
    uint32_t lineCodes_ = 0;   // the error codes the line reported, one bit each (pass 2)
    int labelLength_ = 0;      // characters of the label field, as written
    // Where names are case-free: the first spelling of each name longer than
    // 8 characters, and the pairs of spellings already warned of.
    std::unordered_map<int, std::string> longSpellings_;
    std::unordered_set<std::string> caseWarned_;
    // Names longer than the significant length, by the symbol they fold into.
    std::unordered_map<std::string, std::vector<std::string>> folds_;

    // Forward chains.  A use of a symbol whose value an EQU or SET of the
    // previous pass gave from a forward reference, before this pass reaches
    // that definition, is an early read: when the definition then changes
    // the value, the line used a wrong one.
    struct EarlyRead {
        uint32_t line;
        int slot;
        uint16_t value;
        bool settles;  // the line's dialect settles chains (else they are reported)
    };
    struct ChainReport {
        uint32_t line;
        int slot;
        bool operator<(const ChainReport& o) const {
            return line != o.line ? line < o.line : slot < o.slot;
        }
        bool operator==(const ChainReport& o) const = default;
    };
    uint8_t round_ = 0;        // passes of this run so far, the current one included
    bool tracking_ = false;    // early reads are recorded in this pass
    bool maybeChain_ = false;  // the first pass gave a forward value to a name used earlier
    // Names that the first pass used before they were defined, each list
    // sorted and without repeats up to its count beside it.
    std::vector<uint64_t> missingKeys_;     // of up to 8 characters, by bufferKey
    std::vector<std::string> missingLong_;  // longer ones
    std::size_t sortedKeys_ = 0, sortedLong_ = 0;
    bool usedEarly(const char* name);
    std::vector<EarlyRead> earlyReads_;
    std::vector<ChainReport> chainReports_;  // lines of pass 2 to report, in order
    std::size_t nextChainReport_ = 0;
    uint32_t nextChainLine_ = kForwardMark;  // the line of that report; past every line when none

    // Anonymous labels ("!"), in source order: the addresses the first pass
    // gave them and their lines (a use of a later one is a forward reference).
    struct Anonymous {
        uint16_t value;
        uint32_t line;
    };
    std::vector<Anonymous> anonymous_;
    std::size_t anonSeen_ = 0;    // "!" lines met so far in this pass
    bool anonymousLine_ = false;  // the line being read has the label "!"

    // ---- OS-9 sources
    bool condZero_ = false;  // reading a condition where a name not yet defined counts as 0
    // Local names with "@" or "?": the block they belong to, the count of
    // blocks so far in this pass, and the blocks of the files and
    // expansions that the current one interrupted.
    uint32_t block_ = 0;
    uint32_t blocks_ = 0;
    std::vector<uint32_t> outerBlocks_;
    // The module being written: open from MOD to EMOD, its CRC so far, the
    // data address, and where MOD stood.
    struct Module {
        bool open = false;
        uint32_t crc = 0xFFFFFF;
        uint16_t data = 0;
        Origin at;
    };
    Module module_;
    bool moduleEnded_ = false;  // this line's EMOD closes the module once its bytes are counted
    // A module written as data outside MOD ... EMOD (header, body and CRC
    // in FCB lines): its header parity and CRC, checked as its bytes go by
    // into a module file, since a wrong one would load on no OS-9 system.
    struct DataModule {
        uint8_t state = 0;  // 0 looking for $87 $CD, 1 in the header, 2 in the body
        bool after87 = false;
        uint8_t header[9] = {};
        uint32_t got = 0;  // its bytes so far
        uint32_t size = 0, crc = 0, tail = 0;
        uint32_t line = 0;  // where its $87 was, in its file
    };
    DataModule dataModule_;
    void dataModuleByte(uint8_t b);

    // Record types: those defined so far in this pass, the one being
    // defined (from its STRUCT line, where the location counter was), and
    // the type of the current line's instance.
    struct RecordType {
        struct Field {
            std::string name;  // as T.name is spelt after the dot
            uint16_t offset;
        };
        std::string name;  // as written in the label field, folded as names are
        std::string key;   // in lower case, as the mnemonic field is read
        uint16_t size = 0;
        std::vector<Field> fields;
    };
    std::vector<RecordType> types_;
    RecordType pendingType_;
    bool inStruct_ = false;
    Origin structAt_;
    uint16_t structLoc_ = 0;
    std::string structName_;
    int instanceType_ = -1;

    // Forward references of the shortest form: the first pass took a long
    // form for one (the passes go on until the sizes settle), and while
    // they go on each line's size in this pass and the one before.
    bool shortestPending_ = false;
    bool zeroDigit_ = false;  // the offset just read is written as the one digit 0
    bool sizing_ = false;
    bool stepping_ = false;  // each line's size is recorded in steps_
    std::vector<uint16_t> steps_;
    std::vector<uint16_t> stepsBefore_;
    // A form that a repeated first pass chose by a value of the pass
    // before (a forward reference): enough to choose it again by the values
    // the pass ended with.  When every such choice holds, the pass is the
    // one that would follow it, and no further pass is needed.
    struct SizeChoice {
        std::string text;  // the line
        Dialect dialect;
        uint32_t line;
        uint32_t scope, block;
        std::size_t anonSeen;
        int start;  // where the expression begins
        uint16_t loc;
        uint8_t dp, kind, form, codelen, indirect;
        bool pcConst, zeroDigit;
        bool forced;  // the 16-bit offset, whatever the value (forcedLong)
    };
    std::vector<SizeChoice> choices_;
    int exprAt_ = 0;  // where the operand's expression began
    // `forced`: an LEA forced to the 16-bit offset (kind 1).
    void noteChoice(uint8_t kind, bool forced = false);
    // Forms chosen for forward references are recorded: in the first pass
    // and the repeated ones where the shortest forms are settled.
    bool choosing() const { return sizing_ || (round_ == 1 && dialect.shortestForward); }
    uint8_t formOf(const SizeChoice& c, uint16_t v) const;
    bool choicesHold();

    // Forced sizes (forced.cpp): the LEAs with a PC-relative offset that a
    // first pass met, each with the line of the latest name its offset
    // reads; from them, the lines whose offset takes the 16-bit form in the
    // passes that follow.
    std::vector<LeaSpan> leaSpans_;
    std::vector<uint32_t> forcedLeas_;  // ascending
    bool leaOperand_ = false;           // the operand being read is an LEA's
    // A name of no known line (not yet defined, or resting on a forward
    // reference) leaves the LEA out: it neither waits nor is waited on.
    // Called only where forced sizes are on.
    void noteLeaSpan() {
        if (pass == 1 && leaOperand_ && !pcConst_ && maxref != kForwardMark)
            leaSpans_.push_back(LeaSpan{lineno, maxref});
    }
    bool forcedLong() const;
    bool refreshForced();

    // Repeated first passes that settle the sizes (replay.cpp).  The first
    // pass records the runs of lines whose size and effect cannot change
    // from one pass to the next (instructions whose form no moving value
    // chose, data, labels, comments); the next ones replay such a run
    // from the record instead of reading its lines again.
    struct Run {
        uint32_t first;   // its first line
        uint32_t count;   // its lines, all of one file or expansion
        uint32_t end;     // where the line after it begins in its file
        uint32_t scope;   // the scope of local labels after it
        uint32_t labels;  // its labels, in runLabels_ up to the next run's
        uint16_t step;    // its advance of the location counter
    };
    struct RunLabel {
        int32_t symbol;
        uint16_t offset;  // from the run's first address
    };
    std::vector<Run> runs_, nextRuns_;  // of the pass before, and of this one
    std::vector<RunLabel> runLabels_, nextLabels_;
    std::size_t runAt_ = 0;   // the next run of the pass before
    bool recording_ = false;  // this first pass records its runs
    bool replaying_ = false;  // and replays those of the pass before
    bool movedRead_ = false;  // the line read a value that may move between passes
    // The line cannot be replayed: a form of it was chosen by such a value,
    // or it read a value resting on a forward reference, or ended a block.
    bool valueSized_ = false;
    bool dpMoves_ = false;    // SETDP gave the direct page such a value
    int32_t lineLabel_ = -1;  // the symbol this line placed at the location counter
    bool lineFixed_ = false;  // the line's reading leaves it replayable
    bool joins_ = false;      // no file or expansion ended since the last line
    // The results of the conditions, in the order the pass met them: where
    // one differs from the pass before, the lines that follow are another
    // stream, and the pass reads them all.
    std::vector<uint8_t> outcomes_;
    std::size_t outcomeAt_ = 0;
    void recordedLine();
    void keepFixed(uint16_t step, uint32_t end);
    void replayRun(std::size_t k);
    void recorded();
    bool restingOnForward() const;
    // Instructions whose size only a value chosen form can change (and then
    // valueSized_ says so): not directives, macro calls or record instances.
    static bool fixedClass(int cls) {
        return cls >= kInherent && cls <= kMemImm && cls != kMacroCall;
    }
    // Directives whose size is their text's (RMB's count is checked apart).
    static bool fixedDirective(int type) {
        switch (type) {
        case kFcc:
        case kFcn:
        case kFcs:
        case kFcb:
        case kFdb:
        case kFqb:
        case kRmb:
        case kOs9: return true;
        default: return false;
        }
    }
    void noteOutcome(bool value);
    bool fixedSymbol() const { return !movedRead_ && !forward(); }
    // Pass 1: the line's label takes an address (which the passes may move).
    void placeLabel(uint16_t address) {
        symbols[curlabel].val = address;
        symbols[curlabel].fixed = false;
    }
};

}  // namespace orvex
