// orvex-run: runs a 6809 program, cycle-exact, from a shell, a Makefile or
// a test, and says how it ended.
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/dialect.h"
#include "platform/samefile.h"
#include "run/assembler.h"
#include "run/loaders.h"
#include "run/session.h"
#include "run/settings.h"

using namespace orvex;
using namespace orvex::run;

namespace {

constexpr const char* kVersion = "orvex-run 1.42";

// The options named here are recognised in parse, through its three tables or commandLineSwitch,
// so a new one is added in both places. The exit statuses listed have to agree with exitStatus and
// with the values main sets itself.
constexpr const char* kUsage =
    "usage: orvex-run [options] FILE\n"
    "       orvex-run [options] --rom=FILE@ADDR...\n"
    "Runs the 6809 program in FILE (an assembly source, which is assembled first,\n"
    "S-records, Intel HEX, a DECB LOADM file or a raw binary) on a 6809 with 64 KiB\n"
    "of RAM, cycle-exact, and prints how it ended.  FILE - is standard input (an\n"
    "object file); with ROMs alone, the reset vector starts the run.\n"
    "\n"
    "Loading:\n"
    "  --format=FMT      srec, ihex, decb, bin or asm (default: by the file's name\n"
    "                    and first bytes)\n"
    "  --load=ADDR       where a raw binary (-f bin) goes\n"
    "  --rom=FILE@ADDR   a read-only raw image at ADDR (repeatable); writes to it\n"
    "                    are ignored and counted\n"
    "  --acia=ADDR       a 6850 ACIA at ADDR, ADDR+1 on the terminal: control/\n"
    "                    status, then data (characters out to standard output,\n"
    "                    in from standard input; a terminal is raw meanwhile)\n"
    "  --port=ADDR       a plain output port: a byte written is printed (CR as a\n"
    "                    new line), a read gives 0\n"
    "  --cmoc            CMOC's test machine: --port=0xFF00, S=$FE00, the run\n"
    "                    ends at SYNC with the exit status from B\n"
    "  --flex            FLEX's console entry points at $CD00-$CD4E done as calls\n"
    "                    (WARMS ends the run; INCH GETCHR OUTCH PUTCHR PSTRNG PCRLF\n"
    "                    OUTDEC OUTHEX OUTADR INBUFF); S starts at $C07F\n"
    "  --symbols=FILE    names from a symbols file (orvex-asm --symbols)\n"
    "Starting and stopping:\n"
    "  --start=ADDR|NAME start there (default: the file's start address, END\n"
    "                    START in a source with -x, else the reset vector)\n"
    "  --call=ADDR|NAME  call the routine; the run ends when it returns\n"
    "  --set=LIST        registers, flags and memory first: A=3,B=4,X=$1234,C=1,\n"
    "                    MEM[$100]=$FF,MEMW[BUF]=$1234 (names of the program\n"
    "                    allowed); PC=ADDR is a start address\n"
    "  --until=ADDR|NAME stop when PC gets there\n"
    "  --max-cycles=N    stop after N cycles (exit status 3)\n"
    "  --run-anywhere    let PC reach memory that nothing loaded (by default the\n"
    "                    run stops there, exit status 5)\n"
    "  The run also ends at a branch or jump to itself, at CWAI or SYNC when\n"
    "  nothing can interrupt, at FLEX's WARMS, when the program keeps polling\n"
    "  the ACIA after its input ended, and at Ctrl-C or SIGTERM.\n"
    "Showing:\n"
    "  --trace           one line an instruction on standard error: address,\n"
    "                    bytes, label, the instruction, registers and cycles after it\n"
    "  --trace-file=FILE the trace into FILE instead\n"
    "  --dump=ADDR:LEN   print LEN bytes of memory from ADDR at the end (repeatable)\n"
    "  --expect=LIST     check the end state: A=$12,X=$2000,MEM[$100]=$FF,\n"
    "                    MEMW[RESULT]=$0BB8, flags as Z=1, CC as its letters\n"
    "                    CC=-F-I-Z-- (exit status 1 when one differs)\n"
    "  -q                no summary\n"
    "Assembling a source (as orvex-asm):\n"
    "  -x, --extended, --precedence, --keep-zero-offset, --case, --6309, -w,\n"
    "  -I DIR, -D NAME[=VAL]\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n"
    "\n"
    "Addresses and numbers: $hex (quote it in the shell), 0xhex, %binary, decimal,\n"
    "or NAME, NAME+n, NAME-n with the names of the source or --symbols.\n"
    "\n"
    "The summary (standard error): why the run stopped, PC A B X Y U S DP CC (CC\n"
    "as its letters EFHINZVC), the cycles and the instructions executed.\n"
    "\n"
    "Exit status: 0 stopped as asked, 1 an --expect failed, 2 usage or load error\n"
    "(or errors in the source, or a write error), 3 the cycle limit reached, 4 an\n"
    "undefined opcode or indexed postbyte (or a FLEX entry point not provided),\n"
    "5 PC reached memory that nothing loaded, 128+N ended by signal N.\n";

// Leaves through std::exit, which does not destroy main's locals. This and loadError are called
// only before session.run; what fails later is reported in main, which then returns a status.
[[noreturn]] void usageError(const std::string& text) {
    std::fprintf(stderr, "orvex-run: %s\n", text.c_str());
    std::fprintf(stderr, "Try 'orvex-run --help'.\n");
    std::exit(2);
}

// Same status as usageError, without the pointer to --help: for refusals that depend on files or
// on the machine's layout rather than on how an option is written.
[[noreturn]] void loadError(const std::string& text) {
    std::fprintf(stderr, "orvex-run: %s\n", text.c_str());
    std::exit(2);
}

// Values stay as text here because an address may be a name, known only once the program and its
// symbols are loaded. An empty string means the option was not given, which holds because parse
// refuses empty values.
struct Options {
    std::string file;
    std::string format;
    std::string load;
    std::vector<std::string> roms;
    std::string acia;
    std::string port;
    bool cmoc = false;
    bool flex = false;
    std::string symbols;
    std::string start, call, until;
    std::vector<std::string> sets;
    std::string maxCycles;
    bool runAnywhere = false;
    bool trace = false;
    std::string traceFile;
    std::vector<std::string> dumps;
    std::vector<std::string> expects;
    bool quiet = false;
    AssemblyOptions assembly;
};

// A -D definition: NAME or NAME=VALUE, as orvex-asm takes it.
Predefined definition(const std::string& text) {
    const std::size_t eq = text.find('=');
    const std::string name = text.substr(0, eq);
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        usageError("-D needs a name: '" + text + "'");
    if (eq == std::string::npos) return Predefined{name, 1};
    std::string v = text.substr(eq + 1);
    // The sign is taken off before parsing and put back modulo 65536: -D N=-1 parses 1 and stores
    // $10000 - 1 = $FFFF.
    const bool neg = !v.empty() && v[0] == '-';
    std::optional<uint32_t> n = parseNumber(neg ? v.substr(1) : v);
    if (!n || *n > 0xFFFF) usageError("-D " + name + ": '" + v + "' is not a 16-bit number");
    return Predefined{name, uint16_t(neg ? 0x10000 - *n : *n)};
}

// The command line, read here rather than by a library so that every
// refusal is in this program's words: an option's value as --opt=VALUE or
// --opt VALUE (never the next option), an empty value refused, an option
// that takes one value refused when given twice.
Options parse(int argc, char** argv) {
    Options opt;
    bool help = false, version = false;
    // The -D texts are kept aside and converted after the loop, once --help and --version have had
    // their turn.
    std::vector<std::string> defines;
    // These tables point into the local opt, so the loop can store a value without knowing the
    // option. single and repeatable differ in that a second use of the former is refused.
    const std::map<std::string, std::string*> single = {
        {"--format",     &opt.format   },
        {"--load",       &opt.load     },
        {"--acia",       &opt.acia     },
        {"--port",       &opt.port     },
        {"--symbols",    &opt.symbols  },
        {"--start",      &opt.start    },
        {"--call",       &opt.call     },
        {"--until",      &opt.until    },
        {"--max-cycles", &opt.maxCycles},
        {"--trace-file", &opt.traceFile},
    };
    const std::map<std::string, std::vector<std::string>*> repeatable = {
        {"--rom",    &opt.roms                },
        {"--set",    &opt.sets                },
        {"--dump",   &opt.dumps               },
        {"--expect", &opt.expects             },
        {"-I",       &opt.assembly.includeDirs},
        {"-D",       &defines                 },
    };
    const std::map<std::string, bool*> flags = {
        {"--help",         &help                   },
        {"-h",             &help                   },
        {"--version",      &version                },
        {"--flex",         &opt.flex               },
        {"--trace",        &opt.trace              },
        {"--run-anywhere", &opt.runAnywhere        },
        {"--cmoc",         &opt.cmoc               },
        {"-q",             &opt.quiet              },
        {"-w",             &opt.assembly.noWarnings},
    };
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone - is a FILE, standard input. The empty argument is let in here to get its own
        // refusal.
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            if (arg.empty()) usageError("an empty FILE name");
            if (!opt.file.empty())
                usageError("one FILE only, not '" + opt.file + "' and '" + arg + "'");
            opt.file = arg;
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        // --name=VALUE, --name VALUE, -IDIR, -I DIR
        const bool isLong = arg.rfind("--", 0) == 0;
        // Only long options split at =, so -DSIZE=5 reaches the next test whole and becomes -D
        // with the value SIZE=5.
        const std::size_t eq = isLong ? arg.find('=') : std::string::npos;
        std::string name = arg.substr(0, eq);
        std::optional<std::string> attached;
        if (eq != std::string::npos) attached = arg.substr(eq + 1);
        if (!isLong && arg.size() > 2 && (arg[1] == 'I' || arg[1] == 'D')) {
            name = arg.substr(0, 2);
            attached = arg.substr(2);
        }
        // Taking the next argument moves i past it, so the loop does not see it again. An argument
        // starting with - is refused as a value unless it is - alone: --until --trace is an error,
        // while --symbols - reads standard input.
        auto value = [&]() -> std::string {
            if (!attached) {
                if (i + 1 >= argc || (argv[i + 1][0] == '-' && argv[i + 1][1] != '\0'))
                    usageError(name + " needs a value");
                attached = argv[++i];
            }
            if (attached->empty()) usageError("empty value for " + name);
            return *attached;
        };
        if (auto f = flags.find(name); f != flags.end()) {
            if (attached) usageError(name + " takes no value");
            *f->second = true;
        } else if (const DialectSwitch* sw = commandLineSwitch(name)) {
            if (attached) usageError(name + " takes no value");
            sw->apply(opt.assembly.dialect);
        } else if (auto o = single.find(name); o != single.end()) {
            const std::string v = value();
            if (!o->second->empty())
                usageError(name + " given twice, as '" + *o->second + "' and '" + v + "'");
            *o->second = v;
        } else if (auto m = repeatable.find(name); m != repeatable.end()) {
            m->second->push_back(value());
        } else if (!isLong && arg.size() > 2) {
            // Short switches together, as -qx: each must be one.
            for (std::size_t k = 1; k < arg.size(); ++k) {
                // -qx sets quiet, then applies the dialect switch -x. The tables of options with
                // values are not consulted here.
                const std::string one = std::string("-") + arg[k];
                if (auto f = flags.find(one); f != flags.end())
                    *f->second = true;
                else if (const DialectSwitch* sw = commandLineSwitch(one))
                    sw->apply(opt.assembly.dialect);
                else
                    usageError("unknown option '" + arg + "'");
            }
        } else {
            usageError("unknown option '" + name + "'");
        }
    }
    // Acted on after the loop, so an unknown option is reported even beside --help, and --help
    // needs no FILE.
    if (help) {
        std::fputs(kUsage, stdout);
        std::exit(0);
    }
    if (version) {
        std::printf("%s\n", kVersion);
        std::exit(0);
    }
    if (opt.file.empty() && opt.roms.empty()) usageError("no file given");
    for (const std::string& d : defines) opt.assembly.defines.push_back(definition(d));
    if (!opt.traceFile.empty()) opt.trace = true;
    if (!opt.call.empty() && !opt.start.empty())
        usageError("--call and --start exclude each other: --call starts at the routine");
    return opt;
}

// --max-cycles: a decimal count from 1, no sign, no wrap-around.
uint64_t cycleCount(const std::string& text) {
    uint64_t n = 0;
    bool ok = !text.empty();
    for (const char c : text) {
        // Tests before multiplying that n * 10 plus the digit still fits. The largest count is
        // 18446744073709551615: at its last step n is 1844674407370955161, which a digit 5 lets
        // through and a digit 6 does not.
        if (c < '0' || c > '9' || n > (UINT64_MAX - uint64_t(c - '0')) / 10) {
            ok = false;
            break;
        }
        n = n * 10 + uint64_t(c - '0');
    }
    if (!ok || n == 0) usageError("--max-cycles: '" + text + "' is not a number of cycles");
    return n;
}

std::string hex4(uint16_t v) {
    char t[8];
    std::snprintf(t, sizeof t, "$%04X", unsigned(v));
    return t;
}

// Both streams reach one file or terminal: the summary then starts a line of its own.
bool sameStream() {
    // Equal device and inode numbers mean one file, pipe or terminal, as after 2>&1. Two terminal
    // descriptors count as one even when the numbers differ. If either stream is closed, fstat
    // fails and the answer is no.
    struct stat a, b;
    if (::fstat(1, &a) != 0 || ::fstat(2, &b) != 0) return false;
    return (a.st_dev == b.st_dev && a.st_ino == b.st_ino) || (::isatty(1) && ::isatty(2));
}

// Does no more than store the number, as little else may be done in a signal handler; the terminal
// and the summary are dealt with in main after session.run returns.
void onSignal(int signal) { stopSignal = signal; }

// `what` is the option's name without its dashes, for the message. The limit of 0xFFFF given to
// parseValue is what makes the narrowing lossless. A UsageError ends the program here, so callers
// get a usable address or do not go on.
uint16_t address(const std::string& text, const Names& names, const char* what) {
    try {
        return uint16_t(parseValue(text, names, 0xFFFF, what));
    } catch (const UsageError& e) {
        usageError(std::string("--") + what + ": " + e.what());
    }
}

// Prints rows of 16 bytes, hexadecimal first and then the printable characters, with a dot for the
// others. A short last row is filled with blanks to keep the text column in line: 20 bytes give
// one full row and one of 4 bytes and 12 blanks. The caller has checked that from + length stays
// within 64 KiB.
void dump(const Session& session, uint16_t from, uint32_t length) {
    for (uint32_t row = 0; row < length; row += 16) {
        const uint16_t a = uint16_t(from + row);
        std::printf("%04X:", unsigned(a));
        std::string text;
        for (uint32_t i = 0; i < 16; ++i) {
            if (row + i < length) {
                const uint8_t b = session.bus.peek(uint16_t(a + i));
                std::printf(" %02X", b);
                text += b >= 0x20 && b < 0x7F ? char(b) : '.';
            } else {
                std::printf("   ");
            }
        }
        std::printf("  %s\n", text.c_str());
    }
}

}  // namespace

// The order of the stages carries meaning: names must be known before the addresses that use them
// are parsed, memory and devices must be in place before the start is chosen, and the options are
// checked before the trace file is opened or the program runs. After the run come the summary, the
// dumps and last the --expect checks.
int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);
    const uint64_t maxCycles = opt.maxCycles.empty() ? UINT64_MAX : cycleCount(opt.maxCycles);
    const std::string shown = opt.file == "-" ? "standard input" : opt.file;

    // The trace never replaces an input, however it is named.
    if (!opt.traceFile.empty()) {
        // Opening the trace empties the file, so the comparison is made before anything is read. A
        // ROM's path is cut at its last @, as in the loading below; without an @ the whole text is
        // compared, and the missing address is refused later.
        std::vector<std::string> inputs;
        if (!opt.file.empty() && opt.file != "-") inputs.push_back(opt.file);
        if (!opt.symbols.empty()) inputs.push_back(opt.symbols);
        for (const std::string& rom : opt.roms) inputs.push_back(rom.substr(0, rom.rfind('@')));
        for (const std::string& in : inputs)
            if (sameFile(opt.traceFile, in))
                usageError("--trace-file " + opt.traceFile + " would replace the input " + in);
    }

    // ---- the program
    Program program;
    bool isSource = false;
    try {
        InputFormat format = InputFormat::kSource;
        std::string bytes;
        if (!opt.format.empty()) {
            std::optional<InputFormat> f = inputFormatNamed(opt.format);
            if (!f)
                usageError("unknown format '" + opt.format + "' (srec, ihex, decb, bin or asm)");
            format = *f;
        }
        if (opt.file.empty()) {
            if (!opt.format.empty() || !opt.load.empty())
                usageError("--format and --load are for a FILE, and none is given");
        } else {
            // A source named by --format=asm is not read here, as assembleSource is given its name
            // instead. Otherwise the limit depends on what is known: 64 KiB for a raw image, the
            // larger text limit while the format is open or a text one.
            if (opt.format != "asm")
                bytes = readFile(opt.file, format == InputFormat::kBinary || !opt.load.empty()
                                               ? kImageLimit
                                               : kTextLimit);
            if (opt.format.empty()) {
                format = opt.load.empty() ? guessFormat(opt.file, bytes) : InputFormat::kBinary;
                // Nothing told it apart from a source but its bytes are no text.
                if (format == InputFormat::kSource && !formatByName(opt.file) && looksBinary(bytes))
                    loadError(shown + ": not a text file, nor S-records, Intel HEX or DECB: a raw "
                                      "binary needs --load=ADDR");
            }
            // --load alone has made the file a raw binary above. That is refused when the
            // extension names a text format: --load=$1000 with prog.s19 would place the S-records'
            // characters in memory. A .bin name passes, as formatByName does not know it.
            if (opt.format.empty() && !opt.load.empty() && formatByName(opt.file))
                usageError("--load is for a raw binary, and " + opt.file +
                           " is named as another format");
            if (!opt.load.empty() && format != InputFormat::kBinary)
                usageError("--load is for a raw binary (--format=bin) only");
            switch (format) {
            case InputFormat::kSrec: loadSrecords(bytes, shown, program); break;
            case InputFormat::kIntelHex: loadIntelHex(bytes, shown, program); break;
            case InputFormat::kDecb: loadDecb(bytes, shown, program); break;
            case InputFormat::kBinary:
                if (opt.load.empty()) usageError(shown + ": a raw binary needs --load=ADDR");
                loadBinary(bytes, address(opt.load, program.names, "load"), shown, program);
                break;
            case InputFormat::kSource:
                // Assembled in two passes from its file: a pipe cannot go back.
                if (opt.file == "-")
                    loadError("standard input holds a source: give it as a file to assemble");
                isSource = true;
                if (!assembleSource(opt.file, opt.assembly, program)) return 2;
                break;
            }
        }
        // Read after the program, so these names join those of an assembled source, and inside the
        // try, so a bad symbols file ends as a load error does.
        if (!opt.symbols.empty())
            loadSymbols(readFile(opt.symbols, kTextLimit), opt.symbols, program.names);
    } catch (const LoadError& e) {
        loadError(e.what());
    }
    const Names& names = program.names;

    // ---- the machine
    StdConsole console;
    Session session(console);
    session.load(program);
    for (const std::string& rom : opt.roms) {
        const std::size_t at = rom.rfind('@');
        if (at == std::string::npos || at == 0)
            usageError("--rom needs FILE@ADDR, not '" + rom + "'");
        const std::string file = rom.substr(0, at);
        const uint16_t addr = address(rom.substr(at + 1), names, "rom");
        std::string bytes;
        try {
            bytes = readFile(file, kImageLimit);
        } catch (const LoadError& e) {
            loadError(e.what());
        }
        std::string why;
        if (!session.addRom(bytes, addr, program, why)) loadError("--rom " + rom + ": " + why);
    }
    // A device's registers hide the RAM under them: the program's bytes
    // there would never be read as loaded.
    auto overProgram = [&](uint16_t from, unsigned count) -> std::optional<uint16_t> {
        // Returns the first address the program occupies, for the message. The range is cut off at
        // $FFFF and does not wrap to $0000.
        for (unsigned i = 0; i < count && from + i <= 0xFFFF; ++i)
            if (program.image.written(uint16_t(from + i))) return uint16_t(from + i);
        return std::nullopt;
    };
    std::string why;
    if (!opt.acia.empty()) {
        const uint16_t at = address(opt.acia, names, "acia");
        if (std::optional<uint16_t> a = overProgram(at, 2))
            loadError("--acia " + opt.acia + ": the program has bytes at " + hex4(*a) +
                      ", under the ACIA's registers");
        if (!session.addAcia(at, why)) loadError("--acia " + opt.acia + ": " + why);
    }
    std::string port = opt.port;
    if (port.empty() && opt.cmoc) port = "0xFF00";
    if (!port.empty()) {
        const uint16_t at = address(port, names, "port");
        if (std::optional<uint16_t> a = overProgram(at, 1))
            loadError("--port " + port + ": the program has bytes at " + hex4(*a));
        if (!session.addPort(at, why)) loadError("--port " + port + ": " + why);
    }
    if (opt.flex) session.enableFlex();
    if (!opt.runAnywhere) session.guardUnloaded(program);

    // ---- where to start
    Cpu6809& cpu = session.cpu;
    cpu.r = Registers{};
    if (opt.flex) cpu.r.s = kFlexStack;
    // Given with --flex, --cmoc sets S last and its value stands; --set can still change either. A
    // 6809 ignores NMI until S has been loaded, and here no instruction loads it, so the flag is
    // set by hand.
    if (opt.cmoc) {
        cpu.r.s = 0xFE00;
        cpu.nmiArmed = true;
    }
    // Parsed now but applied only after the start is chosen, because a PC among them decides
    // whether another start is needed at all.
    std::vector<Assignment> sets;
    try {
        for (const std::string& list : opt.sets)
            for (const Assignment& a : parseAssignments(list, names)) sets.push_back(a);
    } catch (const UsageError& e) {
        usageError(std::string("--set: ") + e.what());
    }
    // --set=PC gives the start as --start does, and is one start as well.
    std::string startBy = !opt.call.empty() ? "--call" : !opt.start.empty() ? "--start" : "";
    for (const Assignment& a : sets)
        if (a.kind == Assignment::kRegister && a.name == "PC") {
            // startBy is updated by each PC found, so two PC assignments refuse each other just as
            // PC beside --start does.
            if (!startBy.empty())
                usageError("--set=" + a.text + " and " + startBy +
                           " both give the start: give one");
            startBy = "--set=" + a.text;
        }
    if (!opt.call.empty()) {
        const uint16_t at = address(opt.call, names, "call");
        // A routine has to be in loaded memory or ROM, or be a FLEX entry when --flex is given.
        // kCallReturn is refused even if something was loaded there.
        if (at == kCallReturn || !(program.image.written(at) || session.bus.isRom(at) ||
                                   (opt.flex && Flex::isEntry(at))))
            usageError("--call " + opt.call + ": nothing was loaded at " + hex4(at));
        cpu.r.pc = at;
    } else if (!opt.start.empty()) {
        cpu.r.pc = address(opt.start, names, "start");
    } else if (!startBy.empty()) {
        // PC comes with the rest of --set below.
    } else if (program.start) {
        cpu.r.pc = *program.start;
    } else if ((program.image.written(0xFFFE) && program.image.written(0xFFFF)) ||
               (session.bus.isRom(0xFFFE) && session.bus.isRom(0xFFFF))) {
        // The vector is high byte first: F0 at $FFFE and 00 at $FFFF start the run at $F000. Both
        // bytes must come from the program, or both from ROM; otherwise the vector is not used.
        cpu.r.pc = uint16_t(session.bus.peek(0xFFFE) << 8 | session.bus.peek(0xFFFF));
    } else {
        loadError((opt.file.empty() ? std::string("the ROMs") : shown) +
                  ": no start address (the file gives none and there is no reset " +
                  "vector): give --start=ADDR|NAME" +
                  (isSource && !opt.assembly.dialect.endAddress
                       ? ", or -x so that END START gives it"
                       : ""));
    }
    // In the order given, so a later assignment to the same place wins. Memory set here is marked
    // as loaded, both bytes of a word, or the run would stop if PC came there.
    for (const Assignment& a : sets) {
        apply(a, cpu, session.bus);
        if (a.kind == Assignment::kByte || a.kind == Assignment::kWord) {
            session.loaded(a.address);
            if (a.kind == Assignment::kWord) session.loaded(uint16_t(a.address + 1));
        }
    }
    // After --set, because the return address is pushed at S and --set may have moved it.
    if (!opt.call.empty() && !session.prepareCall())
        loadError("--call: the return address cannot be pushed at S=" + hex4(cpu.r.s) +
                  " (ROM or a device there); give S with --set");
    if (!opt.until.empty()) session.setUntil(address(opt.until, names, "until"));
    // Parsed before the run, like the dumps below, so a misspelt name is refused at once and not
    // after a long run.
    std::vector<Assignment> expects;
    try {
        for (const std::string& list : opt.expects)
            for (const Assignment& a : parseAssignments(list, names)) expects.push_back(a);
    } catch (const UsageError& e) {
        usageError(std::string("--expect: ") + e.what());
    }
    struct Dump {
        uint16_t from;
        uint32_t length;
    };
    std::vector<Dump> dumps;
    for (const std::string& d : opt.dumps) {
        const std::size_t colon = d.rfind(':');
        if (colon == std::string::npos) usageError("--dump needs ADDR:LEN, not '" + d + "'");
        std::optional<uint32_t> len = parseNumber(d.substr(colon + 1));
        if (!len || *len == 0 || *len > 0x10000)
            usageError("--dump " + d + ": LEN from 1 to 65536");
        const uint16_t from = address(d.substr(0, colon), names, "dump");
        // The sum is 32 bits wide and may reach $10000: --dump=$FFF0:16 ends at the last byte and
        // passes, :17 does not.
        if (from + *len > 0x10000) usageError("--dump " + d + ": passes $FFFF");
        dumps.push_back({from, *len});
    }

    // ---- the run
    std::FILE* trace = nullptr;
    if (opt.trace) {
        trace = opt.traceFile.empty() ? stderr : std::fopen(opt.traceFile.c_str(), "w");
        if (!trace) loadError(opt.traceFile + ": " + std::strerror(errno));
        if (trace == stderr && ::isatty(2)) {
            // On a terminal the trace and the program's output interleave.
            std::setvbuf(stderr, nullptr, _IOLBF, 0);
            session.flushBeforeTrace = true;
        } else {
            // A line an instruction: written in blocks, not a write each.
            static char buffer[1 << 16];
            // The buffer is static since it must live as long as the stream, and stderr is used up
            // to the end of the process, after main has returned.
            std::setvbuf(trace, buffer, _IOFBF, sizeof buffer);
        }
    }
    // Ctrl-C and SIGTERM (and Ctrl-\ or a hang-up, which would leave a raw
    // terminal behind) end the run at an instruction, with its summary;
    // a second one ends the program at once.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESETHAND;  // and no SA_RESTART: a wait for input ends
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGQUIT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    const End end = session.run(maxCycles, trace, names.empty() ? nullptr : &names);
    console.restore();
    int status = exitStatus(end);
    if (trace && trace != stderr) {
        // Asked before fclose, which ends the stream's life, and errno is saved for the same
        // reason. fclose can fail on its own when the last buffered block does not reach the disk,
        // so its result counts too.
        const bool bad = std::ferror(trace) != 0;
        const int err = errno;
        if (std::fclose(trace) != 0 || bad) {
            std::fprintf(stderr, "orvex-run: %s: write error: %s\n", opt.traceFile.c_str(),
                         std::strerror(bad ? err : errno));
            status = 2;
        }
    }
    // stderr may be block-buffered for the trace, and stdout for the program's output; flushing
    // both puts them ahead of the summary.
    if (trace == stderr) std::fflush(stderr);
    std::fflush(stdout);
    // With --cmoc the program reports through B at SYNC, so B = 3 there becomes exit status 3. A
    // run that ended otherwise is not changed here.
    if (opt.cmoc && end == End::kHalt && cpu.wait == Cpu6809::Wait::kSync) status = cpu.r.b;

    // -q silences a successful run only: with another status the reason is still printed, without
    // registers and cycles.
    if (!opt.quiet || status != 0) {
        const Registers& r = cpu.r;
        if (console.lastOut() >= 0 && console.lastOut() != '\n' && sameStream())
            std::fputc('\n', stderr);
        std::fprintf(stderr, "orvex-run: %s\n",
                     session.describe(end, names.empty() ? nullptr : &names).c_str());
        if (!opt.quiet) {
            std::fprintf(stderr,
                         "  PC=%04X A=%02X B=%02X X=%04X Y=%04X U=%04X S=%04X DP=%02X CC=%s\n",
                         r.pc, r.a, r.b, r.x, r.y, r.u, r.s, r.dp, ccLetters(r.cc).c_str());
            std::fprintf(stderr, "  cycles %" PRIu64 ", instructions %" PRIu64, cpu.cycles,
                         cpu.instructions);
            if (session.bus.romWrites())
                std::fprintf(stderr, ", writes to ROM ignored %" PRIu64, session.bus.romWrites());
            std::fprintf(stderr, "\n");
        }
    }
    for (const Dump& d : dumps) dump(session, d.from, d.length);
    // Checked at the end because buffered output may fail only when flushed, as on a full disk.
    // Returning 2 here takes precedence over the run's own status and skips the --expect checks.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "orvex-run: standard output: write error: %s\n", std::strerror(errno));
        return 2;
    }
    if (status == 0) {
        // Reached only with status 0, so a run that failed for another reason keeps that status.
        // Each difference is printed, not just the first.
        for (const Assignment& a : expects) {
            const uint16_t got = actual(a, cpu, session.bus);
            if (got == a.value) continue;
            // Picks the width of the value found: four digits for a memory word or a 16-bit
            // register, two for a memory byte, A, B or DP, and a single digit without $ for a
            // flag. A word found as 3000 prints $0BB8.
            const bool wide =
                a.kind == Assignment::kWord || (a.kind == Assignment::kRegister && a.name != "A" &&
                                                a.name != "B" && a.name != "DP" && a.name != "CC");
            if (a.kind == Assignment::kRegister && a.name == "CC") {
                std::fprintf(stderr, "orvex-run: expected %s, found %s\n", a.text.c_str(),
                             ccLetters(uint8_t(got)).c_str());
            } else {
                std::fprintf(stderr, "orvex-run: expected %s, found %s%0*X\n", a.text.c_str(),
                             a.kind == Assignment::kFlag ? "" : "$",
                             a.kind == Assignment::kFlag ? 1
                             : wide                      ? 4
                                                         : 2,
                             unsigned(got));
            }
            status = 1;
        }
    }
    return status;
}
