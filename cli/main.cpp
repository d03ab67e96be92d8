// orvex-asm: the command-line assembler for shells and Makefiles.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "output/diagnostics.h"
#include "engine/engine.h"
#include "output/formats.h"
#include "output/objectfile.h"
#include "output/symbolfile.h"
#include "platform/replacefile.h"
#include "platform/samefile.h"
#include "platform/textfile.h"
#include "source/files.h"

using namespace orvex;

namespace {

// Printed by --version and also written into the header of every symbols file, so a new version
// string changes those files too.
constexpr const char* kVersion = "orvex-asm 1.42";

// Printed with fputs and not as a printf format, so a percent sign in this text would need no
// doubling. The dialect switches described here are looked up through commandLineSwitch, the
// others are spelled out in parse and parseObjectOption; a change there needs one here.
constexpr const char* kUsage =
    "usage: orvex-asm [options] SOURCE...\n"
    "       orvex-asm --join [options] SOURCE...\n"
    "Assembles each 6809 SOURCE into a listing (.lst) and an object file (Motorola\n"
    "S-records, .s19, unless -f says otherwise) written beside it.\n"
    "\n"
    "  --join         assemble the SOURCEs as one program, in the order given (one\n"
    "                 location counter, symbol table, listing and object file, named\n"
    "                 after the last SOURCE); each keeps its name in diagnostics\n"
    "  -l FILE        listing file name (one SOURCE, or the SOURCEs of --join)\n"
    "  -o FILE        object file name (one SOURCE, or the SOURCEs of --join)\n"
    "  --symbols FILE write every label, EQU and -D name as a source of\n"
    "                 NAME EQU $VVVV lines, sorted by name (SET names and local\n"
    "                 labels left out), for a later --join run to read first\n"
    "  -f, --format=FORMAT\n"
    "                 object file format:\n"
    "                   srec  Motorola S-records, .s19 (the default)\n"
    "                   bin   memory image from the lowest to the highest address\n"
    "                         written, gaps filled with the --fill byte, .bin\n"
    "                   ihex  Intel HEX, .hex\n"
    "                   decb  Color Computer disk BASIC binary (LOADM), .bin\n"
    "                   os9   the OS-9 modules (MOD ... EMOD) one after another, no\n"
    "                         extension; a byte outside a module is an error, and\n"
    "                         a run with errors leaves no module file\n"
    "  --fill=BYTE    gap byte of -f bin: $HH, 0xHH or decimal (default $FF)\n"
    "  --no-listing   write no listing\n"
    "  --no-object    write no object file\n"
    "  -e FILE        write the error list (the message area's lines, CR LF) to FILE\n"
    "  -q             quiet: print nothing but diagnostics\n"
    "  -x, --extended the extended syntax: ; comments, FCS FILL ZMB DB DW, 'A',\n"
    "                 10H and @17, ~ << >> ^ and parentheses, names of 32 characters,\n"
    "                 6800 mnemonics, n,PC and <<n,R, END START (an OPT EXTENDED\n"
    "                 line in the source does the same from that line on); also\n"
    "                 blanks after a comma (FCB 1, 2 and LDA 1, X), FCN /AB/\n"
    "                 (41 42 00), DS as RMB, DB 'MINE',$80, PSHS alone (34 00),\n"
    "                 EXG B,X (1E 91, with a warning), macro arguments in '...' and\n"
    "                 \\, for a comma, and * in a data list as the statement's\n"
    "                 address (at $100 FDB *,* gives 01 00 01 00)\n"
    "                 It also reads anonymous labels (a label !, then BPL > to the\n"
    "                 next one, BRA < to the last, >> and << two away) and settles\n"
    "                 values defined by forward references (A SET B-4, B EQU C,\n"
    "                 C EQU $2000: A is $1FFC; without -x such a use is reported)\n"
    "  --precedence   the extended syntax with operators by precedence, not left to\n"
    "                 right (OPT PRECEDENCE in the source)\n"
    "  --keep-zero-offset\n"
    "                 a written zero offset keeps the 5-bit form: 0,X is A6 00, not\n"
    "                 ,X (A6 84) (OPT KEEPZERO in the source)\n"
    "  --case         names are case-sensitive: Recal EQU $F2E6 and recal JSR Recal\n"
    "                 define two names (without it they are one, with a warning);\n"
    "                 mnemonics, registers and directives stay case-free (OPT CASE\n"
    "                 in the source does the same from that line on)\n"
    "  --6309         the Hitachi 6309's registers, instructions and indexed modes,\n"
    "                 and FQB, with either syntax (OPT 6309 in the source)\n"
    "  --os9          OS-9 sources (NitrOS-9): the extended syntax with precedence\n"
    "                 and every rule below (OPT OS9 in the source); with -f os9 the\n"
    "                 object file is the modules themselves:\n"
    "                   orvex-asm --os9 --6309 -I ../defs -f os9 -o echo echo.asm\n"
    "                 Each rule also alone (its OPT or PRAGMA word in brackets):\n"
    "  --cond-undefined-zero  a name not yet defined is 0 in IF (CONDUNDEFZERO)\n"
    "  --ifp1                 IFP1 ... ENDC, assembled in every pass (IFP1)\n"
    "  --equals-equ           NAME = 5 as NAME EQU 5 (EQUALSEQU)\n"
    "  --star-comments        * or ; where a field may begin starts a comment\n"
    "                         (STARCOMMENTS)\n"
    "  --hash-comments        a line that begins with # is a comment; part of -x\n"
    "                         (HASHCOMMENTS)\n"
    "  --pragma               PRAGMA words switch rules on, *PRAGMA passes over\n"
    "                         unknown words with a warning (PRAGMA)\n"
    "  --caret-complement     unary ^ as ~ (CARETCOMPLEMENT)\n"
    "  --bang-or              binary ! as | (BANGOR)\n"
    "  --complement-byte      ANDA #~$80 takes the low byte: 84 7F (COMPLEMENTBYTE)\n"
    "  --two-char-constants   \"xy is x*256+y, the closing \" optional (TWOCHAR)\n"
    "  --os9-calls            OS9 F$Exit: 10 3F 06 (OS9CALLS)\n"
    "  --modules              MOD ... EMOD with header and CRC; RMB and ORG in a\n"
    "                         module move the data address (MODULES)\n"
    "  --data-dot             . is the data address (DATADOT)\n"
    "  --at-locals            names with @ or ? are local to their block, which a\n"
    "                         blank line ends (ATLOCALS)\n"
    "  --pc-as-pcr            n,PC as n,PCR (PCASPCR)\n"
    "  --long-strings         FCC, FCN and FCS of any length (LONGSTRINGS)\n"
    "  --structs              STRUCT ... ENDSTRUCT, sizeof{T}, T.f (STRUCTS)\n"
    "  --shortest-forward     forward references take the shortest form, over as\n"
    "                         many passes as the sizes need (SHORTEST)\n"
    "  --zero-digit-offset    0,X keeps the 5-bit form, $0,X is ,X; 0,W is ,W\n"
    "                         (ZERODIGIT)\n"
    "  --modules-only         -f os9: a byte outside every module is an error\n"
    "                         (MODULESONLY; without it they are written, in line\n"
    "                         order; --loose-code, LOOSECODE, is still read)\n"
    "  --stray-endc           an ENDC that closes nothing is ignored (STRAYENDC)\n"
    "  --date-stamps          DTS and DTB: the date and time of the build, as text\n"
    "                         or six bytes; SOURCE_DATE_EPOCH fixes it (DATESTAMPS)\n"
    "  --forced-sizes         with --shortest-forward: LEAs with n,PCR offsets whose\n"
    "                         sizes wait on each other take the 16-bit offset, the\n"
    "                         first in the source first (FORCEDSIZES)\n"
    "  -w             print no warnings (nor list them with -e)\n"
    "  --diagnostics-format=FORMAT\n"
    "                 errors and warnings on standard error as text (the default)\n"
    "                 or json: one JSON object a line, after GCC's JSON diagnostics\n"
    "  -I DIR         look for INCLUDE files in DIR after the including file's folder\n"
    "                 (repeatable, searched in order)\n"
    "  -D NAME[=VAL]  define NAME (value VAL, else 1) before the first line, for\n"
    "                 IFDEF and IF\n"
    "  -M, --depend FILE  write a make rule: the object, listing and symbols file\n"
    "                 depend on the sources and every file they included\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n"
    "\n"
    "Errors are reported as SOURCE:LINE:COLUMN: error: MESSAGE, then the line; the\n"
    "column (from 1, tabs to multiples of 8) is where the fault begins.  Warnings\n"
    "(SOURCE:LINE:COLUMN: warning: ...) point at lines that assemble but may not\n"
    "mean what they say; they change neither the outputs nor the exit status.\n"
    "A note (SOURCE:LINE: note: ...) after the errors names the switch that would\n"
    "take a line the default syntax rejected.\n"
    "\n"
    "A ROM built in stages: each stage writes its symbols, the next reads them first:\n"
    "  orvex-asm -x --no-object --no-listing --symbols s1.asm defs.asm\n"
    "  orvex-asm -x --join --symbols s2.asm -D VER=20 s1.asm basic.asm\n"
    "  orvex-asm -x --join -f bin -o ext.rom s2.asm ext.asm\n"
    "\n"
    "Exit status: 0 no errors, 1 errors in a source, 2 usage error or abandoned run.\n";

// What parse makes of the command line. An empty file name means the option was not given: for the
// listing and the object file assembleProgram then derives a name, while the error list, the
// symbols file and the make rules are simply not written.
struct Options {
    std::string listing, object, errorList;
    bool noListing = false, noObject = false, quiet = false;
    bool noWarnings = false;
    Dialect dialect;    // as the dialect switches ask for it
    bool json = false;  // --diagnostics-format=json
    std::vector<std::string> includeDirs;
    std::vector<Predefined> defines;
    std::string depend;
    bool join = false;
    std::string symbols;
    ObjectFormat format = ObjectFormat::Srec;
    uint8_t fill = 0xFF;
    // Tells a written --fill=$FF from the default of the same value, so that parse can refuse
    // --fill with any format but bin.
    bool fillGiven = false;
    std::vector<std::string> sources;
};

// The engine's host: the switches of the command line, and the error list
// kept for -e.  The diagnostics on standard error come from the engine's
// reports.
class CliHost : public Host {
  public:
    // Keeps references to both arguments, so they must outlive the host; main declares them before
    // it.
    CliHost(const Options& opt, std::string& errorList) : opt_(opt), errorList_(errorList) {}
    // Points the host at the engine and first source of the program being assembled. It must be
    // called anew for each program before anything is printed, since both pointers refer to
    // objects that last only as long as that program's run.
    void attach(const Engine* engine, const std::string* source) {
        engine_ = engine;
        source_ = source;
    }
    // Lines are kept only when -e was given. They pile up over all programs of the command line,
    // and main writes them out once at the end.
    void appendLine(std::string_view text) override {
        if (!opt_.errorList.empty()) {
            errorList_.append(text);
            errorList_.append("\r\n");
        }
    }
    // FILE:LINE of an origin; a line of a macro expansion is the calling
    // line, followed by the macro and the line of its body.
    std::string location(const Origin& o) const {
        std::string file = o.file == 0 ? *source_ : engine_->fileName(o.file);
        std::string text = file + ":" + std::to_string(o.line);
        if (o.macro >= 0) {
            std::string body = o.bodyFile == 0 ? *source_ : engine_->fileName(o.bodyFile);
            text += ": in macro " + engine_->source.macros[o.macro].name + " (" + body + ":" +
                    std::to_string(o.bodyLine) + ")";
        }
        return text;
    }
    // Prints the run's errors and, unless -w, its warnings, in line order.
    void printDiagnostics() {
        // The second argument of printOrder decides whether warnings take part. The line end is
        // added here for JSON only; the text form is printed just as textDiagnostic returns it.
        for (const Report* r : printOrder(engine_->reports, !opt_.noWarnings)) {
            const std::string text = opt_.json ? jsonDiagnostic(*r) + "\n" : textDiagnostic(*r);
            std::fputs(text.c_str(), stderr);
        }
    }
    // A line the default dialect rejected and a switch would take: one note
    // after the errors, about the line as a whole.
    void printHint(const Hint& hint) {
        // The caller passes its hints without looking at them, so one that holds nothing must
        // print nothing.
        if (hint.kind == HintKind::kNone) return;
        if (!opt_.json) {
            std::fprintf(stderr, "%s: note: %s\n", location(hint.origin).c_str(),
                         hintText(hint).c_str());
            return;
        }
        // JSON output has no use for the joined text of location, so the same facts go into the
        // separate fields of a Report: the file, and for a macro line also the macro's name and
        // the file of its body.
        Report r;
        r.severity = Severity::kNote;
        r.order = hint.line;
        r.origin = hint.origin;
        r.file = hint.origin.file == 0 ? *source_ : engine_->fileName(hint.origin.file);
        if (hint.origin.macro >= 0) {
            r.macro = engine_->source.macros[hint.origin.macro].name;
            r.bodyFile =
                hint.origin.bodyFile == 0 ? *source_ : engine_->fileName(hint.origin.bodyFile);
        }
        r.message = hintText(hint);
        std::fprintf(stderr, "%s\n", jsonDiagnostic(r).c_str());
    }
    // A fault that ends the run: in JSON a "fatal error" about `origin`
    // (none for a file's failure), else the text given.
    void printFatal(const std::string& text, const std::string& message, const Origin* origin) {
        // The text form carries its own prefix, either the program name or a source location. The
        // JSON form takes the bare message because the location travels in fields of its own.
        if (!opt_.json) {
            std::fprintf(stderr, "%s\n", text.c_str());
            return;
        }
        Report r;
        r.code = kErrorCodes;  // none of the source's error codes
        r.message = message;
        // Without an origin the file, macro and source line stay at their defaults, as a file that
        // cannot be opened or written has no place in the source.
        if (origin) {
            r.origin = *origin;
            r.file = origin->file == 0 ? *source_ : engine_->fileName(origin->file);
            if (origin->macro >= 0) {
                r.macro = engine_->source.macros[origin->macro].name;
                r.bodyFile = origin->bodyFile == 0 ? *source_ : engine_->fileName(origin->bodyFile);
            }
            // This is the line the engine holds at the moment of the fault, so the origin passed
            // in must be the engine's current position and not an earlier one.
            r.source = engine_->linebuf;
            r.last = uint16_t(r.source.size());
        }
        std::fprintf(stderr, "%s\n", jsonDiagnostic(r, "fatal error").c_str());
    }
    // These two answers come from the same switches that decide in assembleProgram whether the
    // listing and object files are opened; the two places must agree.
    bool listingOn() override { return !opt_.noListing; }
    bool objectOn() override { return !opt_.noObject; }

  private:
    const Options& opt_;
    std::string& errorList_;
    // Null until attach is called. The printing methods follow both pointers without a test.
    const Engine* engine_ = nullptr;
    const std::string* source_ = nullptr;
};

// Ends the process with status 2 and never returns, so callers need no error path after it. It is
// called only while the command line is being read, before any output file is opened.
[[noreturn]] void usageError(const std::string& text) {
    std::fprintf(stderr, "orvex-asm: %s\n", text.c_str());
    std::fprintf(stderr, "Try 'orvex-asm --help'.\n");
    std::exit(2);
}

// A number as the command line takes it: $hex, 0xhex, %binary (where
// allowed) or decimal.  Nothing when it is not one or exceeds `max`;
// `tooBig` tells the two apart.
std::optional<unsigned long> parseNumber(const std::string& text, bool binary, unsigned long max,
                                         bool& tooBig) {
    // Reset first, so the flag is valid on every return and a caller need not set it.
    tooBig = false;
    int base = 10;
    std::size_t at = 0;
    // A prefix counts only when something follows it. A lone "$" or "0x" is therefore read as
    // decimal and refused at its first character that is not a decimal digit.
    if (text.size() > 1 && text[0] == '$')
        base = 16, at = 1;
    else if (binary && text.size() > 1 && text[0] == '%')
        base = 2, at = 1;
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        base = 16, at = 2;
    // Only an empty text ends here, since each prefix above requires at least one more character.
    if (at >= text.size()) return std::nullopt;
    unsigned long n = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // 99 is above every base, so any character that is no digit at all fails the test below.
        // The same test refuses a real digit that is too large for the base, such as A (10) in a
        // decimal number.
        int d = std::isdigit(c) ? c - '0' : std::isxdigit(c) ? std::toupper(c) - 'A' + 10 : 99;
        if (d >= base) return std::nullopt;
        n = n * unsigned(base) + unsigned(d);
        // Tested after each digit, so n stays small and cannot wrap around however long the text
        // is. With a limit of 255, "$100" runs through 1, 16 and 256 and stops there as too big.
        // Characters after that point are not looked at: "999Z" is too big, not malformed.
        if (n > max) {
            tooBig = true;
            return std::nullopt;
        }
    }
    return n;
}

// NAME or NAME=VALUE of -D; VALUE as in a source: decimal (also negative),
// $hex, %binary, or 0xhex.
Predefined definition(const std::string& text) {
    // Without an equals sign find gives npos, and substr then takes the whole text as the name.
    std::size_t eq = text.find('=');
    std::string name = text.substr(0, eq);
    // A name is letters, digits, underscores and dots, and does not begin with a digit. The
    // conversion to unsigned char in the loop matters: isalnum is undefined for negative values,
    // which a plain char may hold for bytes above 127.
    bool nameOk = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name)
        nameOk = nameOk && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.');
    if (!nameOk) usageError("-D needs a name: '" + text + "'");
    if (eq == std::string::npos) return Predefined{name, 1};
    std::string v = text.substr(eq + 1);
    bool neg = !v.empty() && v[0] == '-';
    std::string digits = neg ? v.substr(1) : v;
    // Catches both "NAME=" and "NAME=-", where nothing is left once the sign is taken off.
    if (digits.empty()) usageError("-D " + name + " needs a value after '='");
    bool tooBig;
    std::optional<unsigned long> n = parseNumber(digits, true, 0xFFFF, tooBig);
    // Must come before the next test, because parseNumber returns nothing in both cases and an
    // oversized value would otherwise be reported as not a number.
    if (tooBig) usageError("-D " + name + ": " + v + " does not fit in 16 bits");
    // A minus sign goes only before something that begins with a decimal digit: -16 is taken and
    // -$10 is refused.
    if (!n || (neg && !std::isdigit(static_cast<unsigned char>(digits[0]))))
        usageError("-D " + name + ": '" + v + "' is not a number");
    // A negative value becomes its 16-bit two's complement: -1 gives 65536 - 1 = 65535, which is
    // $FFFF. For -0 the difference is 65536, which the conversion to 16 bits brings back to 0.
    return Predefined{name, uint16_t(neg ? 0x10000 - *n : *n)};
}

// --fill's byte: $HH, 0xHH or decimal, 0 to 255.
bool parseByte(const std::string& text, uint8_t& byte) {
    // The flag is not passed on: a value above 255 and a text that is no number both return false
    // and get the same message. On failure the byte keeps its old value.
    bool tooBig;
    std::optional<unsigned long> n = parseNumber(text, false, 255, tooBig);
    if (!n) return false;
    byte = uint8_t(*n);
    return true;
}

// -f/--format and --fill, as "-f X", "--format=X", "--format X", "--fill=B"
// or "--fill B".  Returns false when `a` is none of them.
bool parseObjectOption(const std::string& a, int& i, int argc, char** argv, Options& opt) {
    std::string name = a, value;
    bool inline_ = false;
    // Only names with two dashes are split at the equals sign. "-f=bin" stays whole, matches none
    // of the names below and is left for parse to refuse.
    if (std::size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        inline_ = true;
    }
    // The name is checked before a value is fetched, so that for a foreign option neither the
    // index nor the options change.
    if (name != "-f" && name != "--format" && name != "--fill") return false;
    if (!inline_) {
        if (i + 1 >= argc) usageError(name + " needs a value");
        // Moves the index of parse's own loop, so that the value is not read again as an option or
        // a source.
        value = argv[++i];
    }
    if (name == "--fill") {
        if (!parseByte(value, opt.fill))
            usageError("--fill needs a byte ($00 to $FF, 0x00 to 0xFF or 0 to 255), not '" + value +
                       "'");
        opt.fillGiven = true;
    } else if (auto format = objectFormatNamed(value)) {
        opt.format = *format;
    } else {
        usageError("unknown object format '" + value + "' (srec, bin, ihex, decb or os9)");
    }
    return true;
}

// Reads the arguments in one pass, then checks the combinations. It returns only with usable
// options; help, version and every error end the process from inside.
Options parse(int argc, char** argv) {
    Options opt;
    bool onlySources = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the argument after the current option and steps the loop index over it. The
        // argument is taken as it stands, even when it begins with a dash.
        auto value = [&](const char* what) {
            if (i + 1 >= argc) usageError(std::string(what) + " needs a file name");
            return std::string(argv[++i]);
        };
        // A lone "-" and an empty argument count as source names, and after "--" everything does,
        // which allows sources whose names begin with a dash.
        if (onlySources || a.empty() || a[0] != '-' || a == "-") {
            opt.sources.push_back(a);
        } else if (a == "--") {
            onlySources = true;
        } else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::printf("%s\n", kVersion);
            std::exit(0);
        } else if (a == "-l") {
            opt.listing = value("-l");
        } else if (a == "-o") {
            opt.object = value("-o");
        } else if (a == "-e") {
            opt.errorList = value("-e");
        } else if (a == "--no-listing") {
            opt.noListing = true;
        } else if (a == "--no-object") {
            opt.noObject = true;
        } else if (a == "-q") {
            opt.quiet = true;
        } else if (const DialectSwitch* s = commandLineSwitch(a)) {
            // Each dialect switch changes the dialect gathered so far, so they take effect in the
            // order written.
            s->apply(opt.dialect);
        } else if (a == "--diagnostics-format" || a.rfind("--diagnostics-format=", 0) == 0) {
            // The option's name is 20 characters long, so exactly that size means the value is the
            // next argument. With an equals sign the value starts at 21:
            // "--diagnostics-format=json" gives "json".
            if (a.size() == 20 && i + 1 >= argc)
                usageError("--diagnostics-format needs a value (text or json)");
            std::string format = a.size() > 20 ? a.substr(21) : std::string(argv[++i]);
            if (format != "text" && format != "json")
                usageError("unknown diagnostics format '" + format + "' (text or json)");
            opt.json = format == "json";
        } else if (a == "-w") {
            opt.noWarnings = true;
        } else if (a == "-I" || (a.rfind("-I", 0) == 0 && a.size() > 2)) {
            // Takes both "-Idefs" and "-I defs"; a size above 2 means the value is attached. -D
            // below works the same way.
            opt.includeDirs.push_back(a.size() > 2 ? a.substr(2) : value("-I"));
        } else if (a == "-D" || (a.rfind("-D", 0) == 0 && a.size() > 2)) {
            opt.defines.push_back(definition(a.size() > 2 ? a.substr(2) : value("-D")));
        } else if (a == "--join") {
            opt.join = true;
        } else if (a == "--symbols") {
            opt.symbols = value("--symbols");
        } else if (a.rfind("--symbols=", 0) == 0) {
            opt.symbols = a.substr(10);
            if (opt.symbols.empty()) usageError("--symbols needs a file name");
        } else if (a == "-M" || a == "--depend") {
            opt.depend = value(a.c_str());
        } else if (a.rfind("--depend=", 0) == 0) {
            opt.depend = a.substr(9);
        } else if (parseObjectOption(a, i, argc, argv, opt)) {
        } else {
            // Reached only when parseObjectOption does not know the argument either. The branch
            // before it is empty because that call has already stored the value.
            usageError("unknown option '" + a + "'");
        }
    }
    // These checks wait until all arguments are read, so the order of the options on the command
    // line makes no difference.
    if (opt.sources.empty()) usageError("no source file given");
    if (opt.fillGiven && opt.format != ObjectFormat::Binary)
        usageError("--fill applies to -f bin only");
    // Separate programs would each write to the one name given, and the last would replace the
    // others. The same holds for the symbols file below.
    if (opt.sources.size() > 1 && !opt.join && (!opt.listing.empty() || !opt.object.empty()))
        usageError("-l and -o take one source only (or the sources of --join)");
    if (opt.sources.size() > 1 && !opt.join && !opt.symbols.empty())
        usageError("--symbols takes one source only (or the sources of --join)");
    // The error list is written only at the very end, by main. The clash must be found here,
    // before any work is done, or the source would already be lost.
    for (const std::string& src : opt.sources)
        if (!opt.errorList.empty() && sameFile(src, opt.errorList))
            usageError("the error list would replace the source " + src);
    return opt;
}

// The values serve as exit statuses and rise with severity; main relies on that order when it
// keeps the worst of several programs.
enum Outcome { kClean = 0, kErrors = 1, kAbandoned = 2 };

// Removes an output that an abandoned run left half written, so that it
// cannot be taken for a good one.  Only a regular file is removed: a device
// named as the output (/dev/full, /dev/null, a terminal) or a FIFO is left
// alone, which matters when the run has root's rights; through a link the
// file it reaches is emptied and the link kept.
void discardOutput(const std::string& name) {
    // lstat looks at the name itself and not at what a link points to, which is how the two cases
    // below are told apart. A name that no longer exists needs no work.
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return;
    if (S_ISREG(st.st_mode)) {
        ::unlink(name.c_str());
    } else if (S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Should emptying fail, nothing more can be done.
        [[maybe_unused]] int ignored = ::truncate(name.c_str(), 0);
    }
}

// A binary image runs from the lowest to the highest address written, so
// a few bytes far apart make a big file: say how big, and what it spans.
void printImageSize(const MemoryImage& image) {
    // An empty image has no lowest or highest address to print.
    if (image.empty()) {
        std::printf(" (empty: no bytes written)");
        return;
    }
    // Two bytes written at $1000 and $1FFF alone make an image of 4096 bytes.
    std::printf(" (%zu bytes, $%04X-$%04X)", image.span(), unsigned(image.lowest()),
                unsigned(image.highest()));
}

// A file name as make reads it: blanks, "#" and "$" escaped.
std::string makeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// The symbols file of a run: its text, written whole once complete.
void writeSymbols(const Options& opt, const std::vector<std::string>& srcs, const Engine& engine) {
    std::string header = std::string("symbols written by ") + kVersion + " from";
    for (const std::string& src : srcs) header += " " + src;
    std::string text;
    TextWriter out;
    // The text is composed in memory and the file is replaced only afterwards, so a failure while
    // composing leaves an earlier symbols file as it was.
    out.openMemory(&text);
    writeSymbolFile(engine.symbols, header, out);
    out.close();
    replaceFile(opt.symbols, text);
}

// Assembles one program: a source, or with --join all the sources as one,
// its outputs named after the last.
Outcome assembleProgram(const Options& opt, const std::vector<std::string>& srcs, CliHost& host,
                        std::string* depend) {
    // The first source is the one opened here and the one origins call file 0; the last gives the
    // outputs their names. With --join a.asm b.asm the outputs are b.lst and b.s19. For a single
    // source both are the same string.
    const std::string& src = srcs.front();
    const std::string& name = srcs.back();
    const bool lstOn = !opt.noListing, objOn = !opt.noObject;
    const std::string lstname = opt.listing.empty() ? changeExt(name, ".lst") : opt.listing;
    const std::string objname =
        opt.object.empty() ? changeExt(name, objectExtension(opt.format)) : opt.object;

    // Readers, writers and the engine are declared outside the try block because the handler still
    // needs them, to close the files and to ask the engine where it stopped.
    TextReader srcfile;
    TextWriter lstfile;
    ObjectFile objfile(opt.format, opt.fill);
    Engine engine(host);
    // Everything set on the engine from here on must be in place before assemble is called. The
    // engine is given the address of the local files object, which therefore has to live until the
    // run is over.
    engine.startDialect = opt.dialect;
    DiskFiles files;
    files.searchDirs = opt.includeDirs;
    engine.files = &files;
    engine.srcname = src;
    engine.joined.assign(srcs.begin() + 1, srcs.end());
    engine.predefined = opt.defines;
    engine.clock = buildStamp;
    // The error list of -e equals the window's: warnings of the extended
    // syntax among the errors, unless -w.
    engine.warningsInMessages = !opt.noWarnings;
    const bool modules = opt.format == ObjectFormat::Os9;
    engine.moduleOutput = modules && objOn;
    // Done before the try block, since the handler prints through the host even when the first
    // check fails.
    host.attach(&engine, &src);
    // Set only once the file has been opened. The handler discards just the files marked here, so
    // when a check or an open fails, an existing file of that name is not removed.
    bool lstMade = false, objMade = false;
    try {
        // All name clashes are looked for before any file is opened for writing, as opening an
        // output that is also a source would destroy the source.
        for (const std::string& each : srcs) {
            checkDistinctFiles(each, lstname, lstOn, objname, objOn);
            if (!opt.symbols.empty() && sameFile(each, opt.symbols))
                throw IoError(opt.symbols, "the symbols file would replace the source file");
        }
        // The listing and object names count only when those files are really written; with
        // --no-listing a clash with the listing name does no harm.
        if (!opt.symbols.empty() && ((lstOn && sameFile(opt.symbols, lstname)) ||
                                     (objOn && sameFile(opt.symbols, objname))))
            throw IoError(opt.symbols, "the symbols file is also the listing or the object file");
        // Every joined source must be there before any output is made.
        for (std::size_t i = 1; i < srcs.size(); ++i) {
            TextReader probe;
            probe.open(srcs[i]);
            probe.close();
        }
        // Opened ahead of the outputs, so that a missing source ends the run before a listing or
        // object file is created.
        srcfile.open(src);
        if (lstOn) {
            lstfile.open(lstname);
            lstMade = true;
        }
        if (objOn) {
            objfile.open(objname);
            objMade = true;
        }
        engine.srcfile = &srcfile;
        engine.lstfile = &lstfile;
        // The listing is written during this call, but the code gathers in engine.object and
        // reaches the object file only after the run. That is why the choice to keep or drop it
        // can wait for the error count.
        engine.assemble();
        srcfile.close();
        lstfile.close();
        // Applies to the os9 format alone. In the other formats the object file is written even
        // when the source has errors.
        if (modules && engine.errcnt != 0 && objMade) {
            // A module file with errors (a module without EMOD, code outside
            // a module) would be taken for a good one: none is left.
            objfile.abandon();
            discardOutput(objname);
            objMade = false;
        } else if (objMade) {
            objfile.write(engine.object);
        }
        // Comes last and does not depend on the error count. If it fails, the handler also
        // discards the listing and object file already written.
        if (!opt.symbols.empty()) writeSymbols(opt, srcs, engine);
    } catch (const std::exception& e) {
        // No half-written S-record file may be taken for a good one.
        try {
            // Closing may itself fail, for instance on a full disk. Such a second failure is
            // swallowed here and below, so that the first one is what gets reported and the
            // clean-up goes on.
            srcfile.close();
        } catch (...) {
        }
        try {
            lstfile.close();
        } catch (...) {
        }
        objfile.abandon();
        // Must follow the closing above: text still held in a buffer could otherwise reach the
        // file after it was emptied.
        if (lstMade) discardOutput(lstname);
        if (objMade) discardOutput(objname);
        // What was found before the fault is printed first, so the fatal message comes last.
        host.printDiagnostics();
        // A zero divisor is reported at the engine's current source position, a file failure with
        // the file's name and reason, and anything else with the exception's own text.
        if (dynamic_cast<const ZeroDivisor*>(&e))
            host.printFatal(host.location(engine.where()) +
                                ": fatal: zero divisor; assembly abandoned",
                            "zero divisor; assembly abandoned", &engine.where());
        else if (const auto* io = dynamic_cast<const IoError*>(&e))
            host.printFatal(
                "orvex-asm: " + io->file() + ": " + io->reason() + "; assembly of " + name +
                    " abandoned",
                io->file() + ": " + io->reason() + "; assembly of " + name + " abandoned", nullptr);
        else
            host.printFatal("orvex-asm: " + name + ": " + e.what() + "; assembly abandoned",
                            name + ": " + e.what() + "; assembly abandoned", nullptr);
        // Leaves before the make rule, the hints and the summary line, none of which an abandoned
        // run gets.
        return kAbandoned;
    }

    host.printDiagnostics();
    if (depend) {
        // One rule a program: its outputs depend on its sources and on every
        // file they included; an empty rule for each include keeps make
        // quiet when one is deleted.
        std::string targets;
        // Each later target puts a blank before itself only when another stands ahead of it, so
        // any of the three may be missing.
        if (lstOn) targets += makeName(lstname);
        if (objOn) targets += (targets.empty() ? "" : " ") + makeName(objname);
        if (!opt.symbols.empty()) targets += (targets.empty() ? "" : " ") + makeName(opt.symbols);
        // With no output at all there is nothing to depend on the sources, and no rule is added.
        if (!targets.empty()) {
            // For rom.asm including defs.inc the text is "rom.lst rom.s19: rom.asm defs.inc", then
            // a blank line and "defs.inc:". Sources named on the command line get no empty rule,
            // so make still complains when one of them is missing.
            const std::vector<std::string>& read = engine.source.files();
            std::string rule = targets + ":";
            for (const std::string& f : read) rule += " " + makeName(f);
            rule += "\n";
            for (const std::string& f : read)
                if (std::find(srcs.begin(), srcs.end(), f) == srcs.end())
                    rule += "\n" + makeName(f) + ":\n";
            depend->append(rule);
        }
    }
    // Left out with JSON, where standard error is to hold one object a line and nothing else.
    if (engine.errcnt != 0 && !opt.json)
        std::fprintf(stderr, "%s: Total errors=%d\n", name.c_str(), engine.errcnt);
    host.printHint(engine.hint);
    host.printHint(engine.hint6309);
    if (!opt.quiet) {
        // The summary goes to standard output, apart from the diagnostics on standard error; -q
        // drops this line alone.
        std::printf("%s: %d error%s", name.c_str(), engine.errcnt, engine.errcnt == 1 ? "" : "s");
        if (lstOn) std::printf(", listing %s", lstname.c_str());
        if (objOn && objMade) std::printf(", object %s", objname.c_str());
        if (objOn && !objMade) std::printf(", no object (errors)");
        // No test of objMade is needed, because only the os9 format can have dropped its object
        // file by now.
        if (objOn && opt.format == ObjectFormat::Binary) printImageSize(*objfile.image());
        if (!opt.symbols.empty()) std::printf(", symbols %s", opt.symbols.c_str());
        std::printf("\n");
    }
    return engine.errcnt ? kErrors : kClean;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = parse(argc, argv);
    // Both strings gather text from all programs of the command line and are written once each at
    // the end. They must be declared before the host, which refers to the error list.
    std::string errorList, rules;
    CliHost host(opt, errorList);
    int status = kClean;
    // A null pointer tells assembleProgram not to compose make rules at all.
    std::string* depend = opt.depend.empty() ? nullptr : &rules;
    if (opt.join) {
        status = assembleProgram(opt, opt.sources, host, depend);
    } else {
        // A failed source does not stop the ones after it. Outcomes of 1, 2 and 0 give an exit
        // status of 2.
        for (const std::string& src : opt.sources) {
            Outcome o = assembleProgram(opt, {src}, host, depend);
            if (o > status) status = o;
        }
    }
    // One abandoned program is enough to leave the rule file unwritten, so an older one stays as
    // it is. Plain source errors do not prevent it.
    if (!opt.depend.empty() && status != kAbandoned) {
        try {
            // make reads LF line ends: written through stdio, not the CR LF writer.
            std::FILE* f = std::fopen(opt.depend.c_str(), "w");
            if (!f) throw IoError(opt.depend, std::strerror(errno));
            // The file is closed whether or not the write was complete, as fclose comes first in
            // the next test. Its result counts too: buffered data may fail to reach the disk only
            // at that point.
            bool written = std::fwrite(rules.data(), 1, rules.size(), f) == rules.size();
            if (std::fclose(f) != 0 || !written) throw IoError(opt.depend, std::strerror(errno));
        } catch (const IoError& e) {
            std::fprintf(stderr, "orvex-asm: %s: %s\n", e.file().c_str(), e.reason().c_str());
            status = kAbandoned;
        }
    }
    // Written even after an abandoned run, with the lines gathered up to then. Without any lines
    // the file is still created, empty, so an old list does not linger.
    if (!opt.errorList.empty()) {
        try {
            TextWriter out;
            out.open(opt.errorList);
            out.write(errorList);
            out.close();
        } catch (const IoError& e) {
            std::fprintf(stderr, "orvex-asm: %s: %s\n", e.file().c_str(), e.reason().c_str());
            status = kAbandoned;
        }
    }
    // Output to a file or pipe is buffered, so a full disk may show only when it is flushed. The
    // flush has to come before the test, or lost output would still end with a good status.
    std::fflush(stdout);
    if (std::ferror(stdout)) status = kAbandoned;
    return status;
}
