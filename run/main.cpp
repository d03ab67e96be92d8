// orvex-run: runs a 6809 program, cycle-exact, from a shell, a Makefile or
// a test, and says how it ended.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/dialect.h"
#include "run/assembler.h"
#include "run/loaders.h"
#include "run/session.h"
#include "run/settings.h"

using namespace orvex;
using namespace orvex::run;

namespace {

constexpr const char* kVersion = "orvex-run 1.42";

constexpr const char* kUsage =
    "usage: orvex-run [options] FILE\n"
    "Runs the 6809 program in FILE (an assembly source, which is assembled first,\n"
    "S-records, Intel HEX, a DECB LOADM file or a raw binary) on a 6809 with 64 KiB\n"
    "of RAM, cycle-exact, and prints how it ended.\n"
    "\n"
    "Loading:\n"
    "  --format=FMT      srec, ihex, decb, bin or asm (default: by the file's name\n"
    "                    and first bytes)\n"
    "  --load=ADDR       where a raw binary (-f bin) goes\n"
    "  --rom=FILE@ADDR   a read-only raw image at ADDR (repeatable); writes to it\n"
    "                    are ignored and counted\n"
    "  --acia=ADDR       a 6850 ACIA at ADDR, ADDR+1 on the terminal: control/\n"
    "                    status, then data (characters out to standard output,\n"
    "                    in from standard input)\n"
    "  --flex            FLEX's console entry points at $CD00-$CD4E done as calls\n"
    "                    (WARMS ends the run; INCH GETCHR OUTCH PUTCHR PSTRNG PCRLF\n"
    "                    OUTDEC OUTHEX OUTADR INBUFF); S starts at $C07F\n"
    "  --symbols=FILE    names from a symbols file (orvex-asm --symbols)\n"
    "Starting and stopping:\n"
    "  --start=ADDR|NAME start there (default: the file's start address, END\n"
    "                    START in a source with -x, else the reset vector)\n"
    "  --call=ADDR|NAME  call the routine; the run ends when it returns\n"
    "  --set=LIST        registers and memory first: A=3,B=4,X=$1234,MEM[$100]=$FF,\n"
    "                    MEMW[BUF]=$1234 (names of the program allowed)\n"
    "  --until=ADDR|NAME stop when PC gets there\n"
    "  --max-cycles=N    stop after N cycles (exit status 3)\n"
    "  The run also ends at a branch or jump to itself, at CWAI or SYNC when\n"
    "  nothing can interrupt, and at FLEX's WARMS.\n"
    "Showing:\n"
    "  --trace           one line an instruction on standard error: address,\n"
    "                    bytes, label, the instruction, registers and cycles after it\n"
    "  --trace-file=FILE the trace into FILE instead\n"
    "  --dump=ADDR:LEN   print LEN bytes of memory from ADDR at the end (repeatable)\n"
    "  --expect=LIST     check the end state: A=$12,X=$2000,MEM[$100]=$FF,\n"
    "                    MEMW[RESULT]=$0BB8, flags as Z=1 (exit status 1 when one\n"
    "                    differs)\n"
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
    "(or errors in the source), 3 the cycle limit reached, 4 an undefined opcode\n"
    "or indexed postbyte (or a FLEX entry point not provided).\n";

[[noreturn]] void usageError(const std::string& text) {
    std::fprintf(stderr, "orvex-run: %s\n", text.c_str());
    std::fprintf(stderr, "Try 'orvex-run --help'.\n");
    std::exit(2);
}

[[noreturn]] void loadError(const std::string& text) {
    std::fprintf(stderr, "orvex-run: %s\n", text.c_str());
    std::exit(2);
}

struct Options {
    std::string file;
    std::string format;
    std::string load;
    std::vector<std::string> roms;
    std::string acia;
    bool flex = false;
    std::string symbols;
    std::string start, call, until;
    std::vector<std::string> sets;
    uint64_t maxCycles = UINT64_MAX;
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
    const bool neg = !v.empty() && v[0] == '-';
    std::optional<uint32_t> n = parseNumber(neg ? v.substr(1) : v);
    if (!n || *n > 0xFFFF) usageError("-D " + name + ": '" + v + "' is not a 16-bit number");
    return Predefined{name, uint16_t(neg ? 0x10000 - *n : *n)};
}

Options parse(int argc, char** argv) {
    Options opt;
    CLI::App app{"orvex-run", "orvex-run"};
    app.set_help_flag();
    bool help = false, version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.add_option("FILE", opt.file);
    app.add_option("--format", opt.format);
    app.add_option("--load", opt.load);
    app.add_option("--rom", opt.roms)->allow_extra_args(false);
    app.add_option("--acia", opt.acia);
    app.add_flag("--flex", opt.flex);
    app.add_option("--symbols", opt.symbols);
    app.add_option("--start", opt.start);
    app.add_option("--call", opt.call);
    app.add_option("--set", opt.sets)->allow_extra_args(false);
    app.add_option("--until", opt.until);
    app.add_option("--max-cycles", opt.maxCycles);
    app.add_flag("--trace", opt.trace);
    app.add_option("--trace-file", opt.traceFile);
    app.add_option("--dump", opt.dumps)->allow_extra_args(false);
    app.add_option("--expect", opt.expects)->allow_extra_args(false);
    app.add_flag("-q", opt.quiet);
    // The assembler's switches, from the one table orvex-asm reads too.
    for (const DialectSwitch& s : kDialectSwitches) {
        std::string names = s.shortOption ? std::string(s.shortOption) + "," + s.option : s.option;
        app.add_flag_callback(names, [&opt, &s] { s.apply(opt.assembly.dialect); });
    }
    app.add_flag("-w", opt.assembly.noWarnings);
    app.add_option("-I", opt.assembly.includeDirs)->allow_extra_args(false);
    std::vector<std::string> defines;
    app.add_option("-D", defines)->allow_extra_args(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        usageError(what.empty() ? "bad command line" : what);
    }
    if (help) {
        std::fputs(kUsage, stdout);
        std::exit(0);
    }
    if (version) {
        std::printf("%s\n", kVersion);
        std::exit(0);
    }
    if (opt.file.empty()) usageError("no file given");
    for (const std::string& d : defines) opt.assembly.defines.push_back(definition(d));
    if (!opt.traceFile.empty()) opt.trace = true;
    if (!opt.call.empty() && !opt.start.empty())
        usageError("--call and --start exclude each other: --call starts at the routine");
    return opt;
}

uint16_t address(const std::string& text, const Names& names, const char* what) {
    try {
        return uint16_t(parseValue(text, names, 0xFFFF, what));
    } catch (const UsageError& e) {
        usageError(std::string("--") + what + ": " + e.what());
    }
}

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

int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);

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
        if (opt.format != "asm") bytes = readFile(opt.file);
        if (opt.format.empty())
            format = opt.load.empty() ? guessFormat(opt.file, bytes) : InputFormat::kBinary;
        if (opt.format.empty() && !opt.load.empty() && formatByName(opt.file))
            usageError("--load is for a raw binary, and " + opt.file +
                       " is named as another format");
        if (!opt.load.empty() && format != InputFormat::kBinary)
            usageError("--load is for a raw binary (--format=bin) only");
        switch (format) {
        case InputFormat::kSrec: loadSrecords(bytes, opt.file, program); break;
        case InputFormat::kIntelHex: loadIntelHex(bytes, opt.file, program); break;
        case InputFormat::kDecb: loadDecb(bytes, opt.file, program); break;
        case InputFormat::kBinary:
            if (opt.load.empty()) usageError(opt.file + ": a raw binary needs --load=ADDR");
            loadBinary(bytes, address(opt.load, program.names, "load"), opt.file, program);
            break;
        case InputFormat::kSource:
            isSource = true;
            if (!assembleSource(opt.file, opt.assembly, program)) return 2;
            break;
        }
        if (!opt.symbols.empty()) loadSymbols(readFile(opt.symbols), opt.symbols, program.names);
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
            bytes = readFile(file);
        } catch (const LoadError& e) {
            loadError(e.what());
        }
        std::string why;
        if (!session.addRom(bytes, addr, program, why)) loadError("--rom " + rom + ": " + why);
    }
    if (!opt.acia.empty() && !session.addAcia(address(opt.acia, names, "acia")))
        loadError("--acia " + opt.acia + ": the ACIA's two addresses overlap a ROM");
    if (opt.flex) session.enableFlex();

    // ---- where to start
    Cpu6809& cpu = session.cpu;
    cpu.r = Registers{};
    if (opt.flex) cpu.r.s = kFlexStack;
    if (!opt.call.empty()) {
        cpu.r.pc = address(opt.call, names, "call");
    } else if (!opt.start.empty()) {
        cpu.r.pc = address(opt.start, names, "start");
    } else if (program.start) {
        cpu.r.pc = *program.start;
    } else if ((program.image.written(0xFFFE) && program.image.written(0xFFFF)) ||
               (session.bus.isRom(0xFFFE) && session.bus.isRom(0xFFFF))) {
        cpu.r.pc = uint16_t(session.bus.peek(0xFFFE) << 8 | session.bus.peek(0xFFFF));
    } else {
        loadError(opt.file + ": no start address (the file gives none and there is no reset " +
                  "vector): give --start=ADDR|NAME" +
                  (isSource && !opt.assembly.dialect.endAddress
                       ? ", or -x so that END START gives it"
                       : ""));
    }
    try {
        for (const std::string& list : opt.sets)
            for (const Assignment& a : parseAssignments(list, names, false))
                apply(a, cpu, session.bus);
    } catch (const UsageError& e) {
        usageError(std::string("--set: ") + e.what());
    }
    if (!opt.call.empty() && !session.prepareCall())
        loadError("--call: the return address cannot be pushed at S=$" + [&] {
            char t[8];
            std::snprintf(t, sizeof t, "%04X", unsigned(cpu.r.s));
            return std::string(t);
        }() + " (ROM or a device there); give S with --set");
    if (!opt.until.empty()) session.setUntil(address(opt.until, names, "until"));
    std::vector<Assignment> expects;
    try {
        for (const std::string& list : opt.expects)
            for (const Assignment& a : parseAssignments(list, names, true)) expects.push_back(a);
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
        dumps.push_back({address(d.substr(0, colon), names, "dump"), *len});
    }

    // ---- the run
    std::FILE* trace = nullptr;
    if (opt.trace) {
        trace = opt.traceFile.empty() ? stderr : std::fopen(opt.traceFile.c_str(), "w");
        if (!trace) loadError(opt.traceFile + ": cannot be written");
        // A line an instruction: written in blocks, not a write each.
        static char buffer[1 << 16];
        std::setvbuf(trace, buffer, _IOFBF, sizeof buffer);
    }
    const End end = session.run(opt.maxCycles, trace, names.empty() ? nullptr : &names);
    if (trace && trace != stderr) std::fclose(trace);
    if (trace == stderr) std::fflush(stderr);
    std::fflush(stdout);

    int status = exitStatus(end);
    if (!opt.quiet || status != 0) {
        const Registers& r = cpu.r;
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
    std::fflush(stdout);
    if (status == 0) {
        for (const Assignment& a : expects) {
            const uint16_t got = actual(a, cpu, session.bus);
            if (got == a.value) continue;
            const bool wide =
                a.kind == Assignment::kWord || (a.kind == Assignment::kRegister && a.name != "A" &&
                                                a.name != "B" && a.name != "DP" && a.name != "CC");
            std::fprintf(stderr, "orvex-run: expected %s, found %s%0*X\n", a.text.c_str(),
                         a.kind == Assignment::kFlag ? "" : "$",
                         a.kind == Assignment::kFlag ? 1
                         : wide                      ? 4
                                                     : 2,
                         unsigned(got));
            status = 1;
        }
    }
    return status;
}
