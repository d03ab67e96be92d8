// libFuzzer target: assembles arbitrary bytes in memory with the listing and
// the object file on, in the default dialect and in the extended syntax with
// and without operator precedence (each also with case-sensitive names),
// and the first and last of these with the 6309's instructions, and traps
// when an output, the pass agreement, the warnings, the report records or
// the facts collected for an editor break one of the assembler's invariants.
//
// An input may carry a set of files for INCLUDE and -D names: a line
// "#FILE name" starts the file `name` (the lines before the first such line
// are the main source, itself reachable as main.asm), and a line
// "#DEFINE NAME" or "#DEFINE NAME=VALUE" defines NAME before the first line,
// as orvex-asm -D does.  A line "#JOIN name" has the file `name` follow the
// main source as one program (orvex-asm --join), in the order of those
// lines; "#KEEPZERO" keeps written zero offsets (--keep-zero-offset).  These
// lines are taken out of the text.
//
// Each run also writes its symbols file and reads it back: the file must
// assemble without a report and write itself again, every value the same.
// A run that keeps zero offsets is compared with the same run without:
// the choice of postbyte never changes a line's size, so both place their
// bytes at the same addresses.
//
// And every line of the main source that the default dialect reads
// cleanly must read the same in each extended mode (tests/agreement.h):
// the same bytes at the same address, listing bytes and symbols, but where
// a documented row of intended differences says otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "output/formats.h"
#include "output/memoryimage.h"
#include "output/srecord.h"
#include "output/srecordreader.h"
#include "output/symbolfile.h"
#include "platform/textfile.h"
#include "source/files.h"
#include "tests/agreement.h"

using namespace orvex;

namespace {

// A broken invariant names its line before the trap, so that a finding
// says at once which rule it broke.
[[noreturn]] void violated(unsigned line) {
    std::fprintf(stderr, "fuzz_assemble: the invariant at fuzz_assemble.cpp:%u does not hold\n",
                 line);
    __builtin_trap();
}

void requireAt(bool ok, unsigned line) {
    if (!ok) violated(line);
}
#define require(ok) requireAt((ok), __LINE__)

// Source lines as the reader splits them: CR, LF and CR LF end a line, Ctrl-Z
// ends the text, and a last line without an end counts.  Counted here
// independently of the reader.
uint64_t sourceLines(std::string_view text) {
    uint64_t lines = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\x1a') {
        while (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\x1a') ++i;
        ++lines;
        if (i == text.size() || text[i] == '\x1a') break;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
    }
    return lines;
}

std::vector<std::string_view> splitCrLf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find("\r\n");
        require(end != std::string_view::npos);  // every output line ends with CR LF
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // the outputs use upper case only
}

int hexByte(std::string_view s, std::size_t at) {
    require(at + 2 <= s.size());
    int hi = hexDigit(s[at]), lo = hexDigit(s[at + 1]);
    require(hi >= 0 && lo >= 0);
    return hi * 16 + lo;
}

// Appends the bytes of a 12-character hex field: pairs of digits from the
// left, blanks behind them.
void fieldBytes(std::string_view field, std::vector<uint8_t>& out) {
    require(field.size() == 12);
    std::size_t i = 0;
    for (; i < 12 && field[i] != ' '; i += 2) out.push_back(uint8_t(hexByte(field, i)));
    for (; i < 12; ++i) require(field[i] == ' ');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes a source line shows in the listing, from its address on.
struct ListedLine {
    uint16_t addr;
    std::vector<uint8_t> bytes;
    bool mayRun;  // may stand for a longer run of its byte in the object file
};

// A FILL or ZMB (BSZ, RZB) of more than the 64-byte code field lists its
// first 6 bytes only.  The line is recognised by its directive's name
// anywhere in its text, so that this reading does not depend on the
// engine's own split into fields; the object check below still asks the
// run to continue at the following addresses with the same byte.
bool mayBeRun(std::string_view source, const std::vector<uint8_t>& bytes) {
    if (bytes.size() != 6) return false;
    for (uint8_t b : bytes)
        if (b != bytes[0]) return false;
    std::string upper(source);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    for (const char* word : {"FILL", "ZMB", "BSZ", "RZB"})
        if (upper.find(word) != std::string::npos) return true;
    return false;
}

struct Listing {
    std::vector<ListedLine> lines;          // lines that show bytes, in order
    std::vector<std::string_view> sources;  // the source text of every listed line, in run order
    std::vector<uint64_t> numbers;          // the line number each of them shows
    std::string_view total;                 // the "Total errors=" line
};

constexpr const char* kMainName = "main.asm";

// The main source and the files it may include, by name.
struct Program {
    std::string main;
    std::map<std::string, std::string> files;  // also holds the main source
    std::vector<Predefined> defines;
    std::vector<std::string> joined;  // sources that follow the main one
    bool keepZero = false;
    std::string mainName = kMainName;
};

// Checks the listing's form: every source line numbered in order, hex fields
// of pairs, continuation lines at the addresses that follow.  `extended`
// allows the extended syntax's long FILL/ZMB runs and its source layer: an
// included file's lines carry their own numbers from 1 and end with
// "* end of NAME" once all of them are listed; expansion lines ("+", or "-"
// in a false block) carry the number of the line that called the macro;
// false-block lines ("-") follow their file's numbering.  Without the
// extended syntax the numbers run 1, 2, 3 ... over the main source alone.
// Joined sources follow the main one, each numbered from 1 and each but the
// last closed by "* end of NAME" once all its lines are listed.
Listing checkListing(std::string_view listing, const Program& program, bool extended,
                     std::size_t maxBytes) {
    Listing out;
    struct Frame {
        uint64_t last = 0;       // the last number listed in this file
        bool expanding = false;  // the last line listed was an expansion line
    };
    std::vector<Frame> frames(1);
    // The source whose lines the bottom frame counts: the main one, then
    // each joined source in turn.
    std::string_view bottom = program.main;
    std::size_t nextJoined = 0;
    std::size_t lineBytes = 0;
    uint16_t lineAddr = 0;
    int continuations = 0;
    bool symbolTable = false;
    for (std::string_view l : splitCrLf(listing)) {
        if (l.substr(0, 13) == "Total errors=") {
            out.total = l;
            break;
        }
        // The symbol table starts with an empty line.
        if (l.empty()) symbolTable = true;
        if (symbolTable) continue;
        std::size_t digits = 0;
        while (digits < l.size() && isDigit(l[digits])) ++digits;
        char mark = digits < l.size() ? l[digits] : '\0';
        if (digits >= 5 && (mark == ' ' || (extended && (mark == '+' || mark == '-')))) {
            // First listing line of a source line.
            uint64_t number = 0;
            for (std::size_t i = 0; i < digits; ++i) number = number * 10 + uint64_t(l[i] - '0');
            require(digits == 5 || l[0] != '0');
            Frame& top = frames.back();
            if (mark == '+' || (mark == '-' && number == top.last && top.expanding)) {
                // A line of an expansion: the calling line is listed before it.
                require(number == top.last && number > 0);
                top.expanding = true;
            } else if (number == top.last + 1) {
                top.last = number;
                top.expanding = false;
            } else {
                // The first line of an included file.
                require(extended && number == 1);
                frames.push_back(Frame{1, false});
            }
            lineBytes = 0;
            continuations = 0;
            require(l.size() >= digits + 19);
            out.sources.push_back(l.substr(digits + 19));
            out.numbers.push_back(number);
            if (hexDigit(l[digits + 1]) >= 0) {  // source form: address and hex field
                require(l[digits + 5] == ' ');
                lineAddr = uint16_t(hexByte(l, digits + 1) << 8 | hexByte(l, digits + 3));
                std::vector<uint8_t> bytes;
                fieldBytes(l.substr(digits + 6, 12), bytes);
                lineBytes = bytes.size();
                require(l[digits + 18] == ' ');
                if (!bytes.empty()) {
                    bool run = extended && mayBeRun(out.sources.back(), bytes);
                    out.lines.push_back(ListedLine{lineAddr, std::move(bytes), run});
                }
            } else {
                // No address: spaces up to the source text (an EQU or SET
                // shows its value in the address field's place).
                require(mark != '-' || l.substr(digits + 1, 18) == std::string(18, ' '));
            }
        } else if ((extended || !program.joined.empty()) && l.substr(0, 15) == "      * end of ") {
            std::string name(l.substr(15));
            auto file = program.files.find(name);
            require(file != program.files.end());
            uint64_t count = sourceLines(file->second);
            const std::string& current =
                nextJoined == 0 ? program.mainName : program.joined[nextJoined - 1];
            if (frames.size() == 1 && name == current && nextJoined < program.joined.size()) {
                // The bottom source has ended, all its lines listed (no file
                // includes itself, so this is no included file of that
                // name): the next joined source follows, numbered from 1.
                require(frames[0].last == sourceLines(bottom));
                bottom = program.files.at(program.joined[nextJoined++]);
                frames[0] = Frame{};
            } else if (count > 0) {
                // An included file has ended: all its lines are listed.
                require(extended && frames.size() > 1 && frames.back().last == count);
                frames.pop_back();
            } else {
                require(extended);  // an empty included file lists nothing
            }
            lineBytes = 0;
        } else if (l.substr(0, 6) == "      ") {
            // Continuation: the next group of up to 6 bytes of the same line,
            // at the address that follows the bytes before it.
            require(!out.sources.empty() && lineBytes > 0 && lineBytes % 6 == 0);
            require(l.size() == 23 && l[10] == ' ');
            uint16_t addr = uint16_t(hexByte(l, 6) << 8 | hexByte(l, 8));
            require(addr == uint16_t(lineAddr + lineBytes));
            ListedLine& line = out.lines.back();
            line.mayRun = false;  // a run longer than the field lists one group only
            std::size_t before = line.bytes.size();
            fieldBytes(l.substr(11, 12), line.bytes);
            require(line.bytes.size() > before);
            lineBytes += line.bytes.size() - before;
            require(++continuations <= int(maxBytes - 1) / 6 && lineBytes <= maxBytes);
        } else {
            require(l.substr(0, 5) == "Line ");
        }
    }
    require(!out.total.empty());
    // Every line of the last source is listed, every joined one and every
    // included file ended.
    require(nextJoined == program.joined.size());
    require(frames.size() == 1 && frames[0].last == sourceLines(bottom));
    return out;
}

struct Placed {
    uint16_t addr;
    uint8_t byte;
    bool operator==(const Placed&) const = default;
};

// Checks every S-record's count and checksum and returns the data bytes
// with their addresses, in order.  The end record is S9030000FC, or, when
// END named a start address (extended syntax), S903 with that address.
std::vector<Placed> checkObject(std::string_view object, const Engine& engine) {
    std::vector<Placed> bytes;
    std::vector<std::string_view> records = splitCrLf(object);
    require(!records.empty());
    std::string_view end = records.back();
    if (engine.hasStart) {
        require(end.size() == 10 && end.substr(0, 4) == "S903");
        int hi = hexByte(end, 4), lo = hexByte(end, 6);
        require(uint16_t(hi << 8 | lo) == engine.startaddr);
        require(uint8_t(3 + hi + lo + hexByte(end, 8)) == 0xFF);
    } else {
        require(end == "S9030000FC");
    }
    records.pop_back();
    for (std::string_view r : records) {
        require(r.size() >= 10 && r.substr(0, 2) == "S1" && r.size() % 2 == 0);
        int count = hexByte(r, 2);
        require(std::size_t(count) * 2 + 4 == r.size());
        require(count >= 4 && count <= 32 + 3);  // at most 32 data bytes a record
        uint16_t addr = uint16_t(hexByte(r, 4) << 8 | hexByte(r, 6));
        int sum = count;
        for (std::size_t at = 4; at + 2 < r.size(); at += 2) {
            int b = hexByte(r, at);
            sum += b;
            if (at >= 8) bytes.push_back(Placed{uint16_t(addr + (at - 8) / 2), uint8_t(b)});
        }
        require(uint8_t(sum + hexByte(r, r.size() - 2)) == 0xFF);
    }
    return bytes;
}

// True when the object bytes from `at` on are exactly the listed lines from
// `line` on, each at its address.  A line that may be a run stands either
// for its 6 bytes or for more than the 64-byte field of its byte at the
// addresses that follow; `failed` remembers the (line, position) pairs that
// did not match, so that trying the run lengths stays cheap.
bool matches(const std::vector<ListedLine>& lines, std::size_t line,
             const std::vector<Placed>& object, std::size_t at,
             std::unordered_set<uint64_t>& failed) {
    for (;; ++line) {
        if (line == lines.size()) return at == object.size();
        const ListedLine& l = lines[line];
        if (object.size() - at < l.bytes.size()) return false;
        for (std::size_t i = 0; i < l.bytes.size(); ++i)
            if (!(object[at + i] == Placed{uint16_t(l.addr + i), l.bytes[i]})) return false;
        at += l.bytes.size();
        if (!l.mayRun) continue;
        uint64_t key = uint64_t(line) << 32 | at;
        if (failed.count(key)) return false;
        std::size_t more = 0;
        while (at + more < object.size() &&
               object[at + more] == Placed{uint16_t(l.addr + 6 + more), l.bytes[0]})
            ++more;
        const std::size_t least = Engine::kCodeMax + 1 - 6;
        if (matches(lines, line + 1, object, at, failed)) return true;
        for (std::size_t k = least; k <= more; ++k)
            if (matches(lines, line + 1, object, at + k, failed)) return true;
        failed.insert(key);
        return false;
    }
}

// The memory the S-records load, applied in order as a loader would.
struct Memory {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(0x10000);
    std::vector<bool> written = std::vector<bool>(0x10000);
    void put(uint32_t addr, uint8_t b) {
        bytes[addr & 0xFFFF] = b;
        written[addr & 0xFFFF] = true;
    }
    bool operator==(const Memory&) const = default;
};

Memory loadSrecords(std::string_view object) {
    Memory m;
    for (std::string_view r : splitCrLf(object)) {
        if (r.substr(0, 2) == "S9") break;
        uint32_t addr = uint32_t(hexByte(r, 4) << 8 | hexByte(r, 6));
        for (std::size_t at = 8; at + 2 < r.size(); at += 2) m.put(addr++, uint8_t(hexByte(r, at)));
    }
    return m;
}

std::string writeWith(const MemoryImage& image, void (*write)(const MemoryImage&, TextWriter&)) {
    std::string out;
    TextWriter w;
    w.openMemory(&out);
    write(image, w);
    w.close();
    return out;
}

// Every other object format, read back, loads the same memory as the S-records.
void checkOtherFormats(std::string_view object) {
    const Memory expected = loadSrecords(object);
    MemoryImage image;
    SrecordReader reader(image);
    reader.put(object);
    for (uint32_t a = 0; a < 0x10000; ++a) {
        require(image.written(uint16_t(a)) == expected.written[a]);
        require(!expected.written[a] || image.at(uint16_t(a)) == expected.bytes[a]);
    }

    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
        std::string bin;
        TextWriter w;
        w.openMemory(&bin);
        writeBinary(image, fill, w);
        w.close();
        require(bin.size() == image.span());
        for (std::size_t i = 0; i < bin.size(); ++i) {
            uint32_t a = image.lowest() + i;
            require(uint8_t(bin[i]) == (expected.written[a] ? expected.bytes[a] : fill));
        }
    }

    std::string decb = writeWith(
        image, [](const MemoryImage& i, TextWriter& w) { writeDecb(i, std::nullopt, w); });
    Memory fromDecb;
    std::size_t at = 0;
    auto byte = [&](std::size_t k) { return uint8_t(decb.at(k)); };
    while (byte(at) == 0x00) {
        std::size_t len = byte(at + 1) << 8 | byte(at + 2);
        uint32_t addr = uint32_t(byte(at + 3) << 8 | byte(at + 4));
        require(len > 0);
        for (std::size_t k = 0; k < len; ++k) fromDecb.put(addr + uint32_t(k), byte(at + 5 + k));
        at += 5 + len;
    }
    require(decb.size() == at + 5 && byte(at) == 0xFF && byte(at + 1) == 0 && byte(at + 2) == 0);
    require(fromDecb == expected);

    std::string hex = writeWith(
        image, [](const MemoryImage& i, TextWriter& w) { writeIntelHex(i, std::nullopt, w); });
    Memory fromHex;
    std::vector<std::string_view> records = splitCrLf(hex);
    require(!records.empty() && records.back() == ":00000001FF");
    records.pop_back();
    for (std::string_view r : records) {
        require(r.size() >= 11 && r[0] == ':' && r.size() % 2 == 1);
        int count = hexByte(r, 1);
        require(count >= 1 && count <= 32 && std::size_t(count) * 2 + 11 == r.size());
        require(hexByte(r, 7) == 0);
        int sum = 0;
        for (std::size_t k = 1; k < r.size(); k += 2) sum += hexByte(r, k);
        require(sum % 256 == 0);
        uint32_t addr = uint32_t(hexByte(r, 3) << 8 | hexByte(r, 5));
        require(addr + uint32_t(count) <= 0x10000);
        for (int k = 0; k < count; ++k)
            fromHex.put(addr + uint32_t(k), uint8_t(hexByte(r, 9 + 2 * k)));
    }
    require(fromHex == expected);
}

class SilentHost : public Host {
  public:
    std::string last;
    std::size_t reported = 0;  // reports handed over one by one
    void appendLine(std::string_view text) override { last = text; }
    void report(const Report&) override { ++reported; }
    bool listingOn() override { return true; }
    bool objectOn() override { return true; }
};

// What a run placed, for comparing two runs of one program.
struct Placement {
    bool abandoned = false;
    std::vector<uint16_t> addresses;  // of every object byte, in order
    int32_t errors = 0;
    std::string listing, object, modules;
    int passes = 0;
};

// The symbols file of a run, read back alone in the dialect the run ended
// in (an OPT line only ever switches features on, so every name it wrote is
// kept whole): no report, and the file it writes is the same, name for name
// and value for value.
void checkSymbolFile(const Engine& written) {
    std::string text;
    TextWriter out;
    out.openMemory(&text);
    writeSymbolFile(written.symbols, "fuzz", out);
    out.close();

    SilentHost host;
    Engine engine(host);
    engine.checkSizes = true;
    engine.startDialect = written.dialect;
    TextReader src;
    src.openMemory(text);
    std::string listing;
    TextWriter lst;
    lst.openMemory(&listing);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    engine.assemble();
    lst.close();
    require(engine.errcnt == 0);
    require(engine.sizeMismatches.empty());
    // Every plain name that SET did not define is back with its value, and
    // nothing else is.
    int kept = 0;
    for (int slot = 0; slot < written.symbols.size(); ++slot) {
        const Symbol& s = written.symbols[slot];
        if (s.variable || !isPlainName(s.name)) continue;
        ++kept;
        int back = engine.symbols.find(s.name);
        require(back >= 0 && engine.symbols[back].val == s.val);
    }
    require(engine.symbols.size() == kept);
    std::string again;
    TextWriter back;
    back.openMemory(&again);
    writeSymbolFile(engine.symbols, "fuzz", back);
    back.close();
    require(again == text);
}

// The records of a run: each span inside its line (none without a line),
// in line order, one per counted error and one per warning, and each
// handed to the host.
void checkReports(const Engine& engine, const SilentHost& host) {
    require(host.reported == engine.reports.size());
    int32_t errors = 0;
    std::size_t warnings = 0;
    uint32_t previous = 0;
    for (const Report& r : engine.reports) {
        require(r.first <= r.last && r.last <= r.source.size());
        require(!r.source.empty() || r.last == 0);
        require(!r.message.empty() && r.order >= previous);
        previous = r.order;
        if (r.severity == Severity::kError) ++errors;
        if (r.severity == Severity::kWarning) ++warnings;
    }
    require(errors == engine.errcnt && warnings == engine.warnings.size());
}

// The facts an editor is given: every line that the listing shows with
// bytes has them, at the same address, in the same order; every name use
// names a symbol or macro of the run and lies within a source line.
void checkFacts(const Facts& facts, const Engine& engine, const std::vector<ListedLine>& listed) {
    std::size_t next = 0;
    const std::size_t most = engine.longCode ? Engine::kLineMax : Engine::kCodeMax;
    for (const LineFact& l : facts.lines) {
        require(l.kept <= most && l.kept <= l.length);
        require(std::size_t(l.code) + l.kept <= facts.bytes.size());
        require(l.opcColumn + l.opcLength <= Engine::kLineMax);
        if (l.kept == 0) continue;
        require(next < listed.size());
        const ListedLine& shown = listed[next++];
        require(shown.addr == l.address);
        // A long run lists its first bytes only.
        std::size_t n = shown.mayRun ? std::min<std::size_t>(shown.bytes.size(), l.kept) : l.kept;
        require(shown.mayRun || shown.bytes.size() == l.kept);
        for (std::size_t i = 0; i < n; ++i) require(shown.bytes[i] == facts.bytes[l.code + i]);
    }
    require(next == listed.size());
    for (const NameUse& u : facts.uses) {
        if (u.kind == UseKind::kMacroCall)
            require(u.symbol >= 0 && u.symbol < engine.source.macros.size());
        else
            require(u.symbol >= 0 && u.symbol < engine.symbols.size());
        require((u.kind == UseKind::kDefine) == (u.origin.line == 0));
        require(u.origin.macro < 0 && u.column + u.length <= Engine::kLineMax);
        require(u.kind == UseKind::kDefine || u.length > 0);
    }
}

// After these reports the passes may rightly place lines apart.
bool forwardOrRedefined(const Engine& engine) {
    for (const Report& r : engine.reports)
        if (r.severity == Severity::kError && (r.code == kErrForward || r.code == kErrRedefined))
            return true;
    return false;
}

// Assembles the program starting in `start` and checks the outputs; with
// `modules` as orvex-asm -f os9 writes only the OS-9 modules.
Placement run(const Program& program, const Dialect& start, bool modules = false,
              bool replay = true) {
    SilentHost host;
    Engine engine(host);
    engine.checkSizes = true;
    engine.replayLines = replay;
    // A macro that calls itself twice runs into the limit of expanded lines
    // in every mode; a lower one keeps such an input within the campaign's
    // time limit, and reaches the same report.
    engine.source.maxExpandedLines = 5000;
    engine.startDialect = start;
    engine.moduleOutput = modules;
    MemoryFiles files;
    files.files = program.files;
    engine.files = &files;
    engine.srcname = kMainName;
    engine.joined = program.joined;
    engine.predefined = program.defines;
    TextReader src;
    src.openMemory(program.main);
    std::string listing, object;
    TextWriter lst, obj;
    lst.openMemory(&listing);
    obj.openMemory(&object);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    Facts facts;
    engine.facts = &facts;
    Placement placement;
    try {
        engine.assemble();
    } catch (const ZeroDivisor&) {
        checkReports(engine, host);
        placement.abandoned = true;
        return placement;  // a legitimate abandon: no outputs to check
    }
    lst.close();
    writeSrecords(engine.object, obj);
    obj.close();

    checkReports(engine, host);
    require(engine.sizeMismatches.empty() || forwardOrRedefined(engine));
    // The extended syntax is used when the run starts in it or an OPT line
    // switched it on; only then may END give a start address or a run
    // outgrow the listing.
    require(engine.usedExtended || !start.extended());
    require(engine.usedExtended || !engine.hasStart);
    // A hint is of a rejected line read in the default dialect: a run with
    // errors whose start is the default dialect, and it has a text.
    if (engine.hint.kind != HintKind::kNone) {
        require(engine.errcnt > 0 && !start.extended());
        require(!hintText(engine.hint).empty());
        require(engine.hint.line >= 1 && engine.hint.line <= engine.lineno);
    }
    // The 6309's hint is of an unknown opcode in a run that started without
    // its switch, and names the mnemonic.
    if (engine.hint6309.kind != HintKind::kNone) {
        require(engine.errcnt > 0 && !start.cpu6309 && engine.hint6309.kind == HintKind::k6309);
        require(!engine.hint6309.detail.empty() && !hintText(engine.hint6309).empty());
        require(engine.hint6309.line >= 1 && engine.hint6309.line <= engine.lineno);
    }
    // A line's code fills at most the 64-byte field, unless strings have no limit.
    require(!engine.longCode || engine.usedExtended);
    Listing listed = checkListing(listing, program, engine.usedExtended,
                                  engine.longCode ? Engine::kLineMax : Engine::kCodeMax);
    // The listing and the message area end with the same count of errors.
    require(listed.total == host.last);
    require(listed.total == "Total errors=" + std::to_string(engine.errcnt));
    // The object file holds exactly the bytes the listing shows, in the same
    // order and at the same addresses (a long run whole).
    std::vector<Placed> placed = checkObject(object, engine);
    std::unordered_set<uint64_t> failed;
    require(matches(listed.lines, 0, placed, 0, failed));
    checkFacts(facts, engine, listed.lines);
    checkOtherFormats(object);
    // Warnings: of listed lines, in run order, each with its line's text
    // and number.
    uint32_t previous = 1;
    for (const Warning& w : engine.warnings) {
        require(w.line >= previous && w.line <= listed.sources.size() && !w.text.empty());
        require(w.source == listed.sources[w.line - 1]);
        require(w.origin.line == listed.numbers[w.line - 1]);
        previous = w.line;
    }
    checkSymbolFile(engine);
    // Without a fault every byte is a module's, so the modules hold the
    // object's bytes in their order; a module's header has its parity.
    if (modules && engine.errcnt == 0) {
        const std::vector<uint8_t> bytes = engine.object.bytesInOrder();
        require(bytes.size() == placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) require(bytes[i] == placed[i].byte);
    }
    placement.errors = engine.errcnt;
    for (const Placed& p : placed) placement.addresses.push_back(p.addr);
    placement.listing = std::move(listing);
    placement.object = std::move(object);
    if (modules) {
        const std::vector<uint8_t> bytes = engine.object.bytesInOrder();
        placement.modules.assign(bytes.begin(), bytes.end());
    }
    placement.passes = engine.passesRun;
    return placement;
}

// Runs the program in `start` (with `modules`, also as -f os9); with
// #KEEPZERO also with zero offsets kept, which must place every byte where
// the run without placed it.  Returns the first run.
Placement runBoth(const Program& program, Dialect start, bool modules = false) {
    Placement plain = run(program, start, modules);
    if (!program.keepZero) return plain;
    start.keepZeroOffset = true;
    Placement kept = run(program, start, modules);
    if (plain.abandoned || kept.abandoned) return plain;
    require(kept.addresses == plain.addresses);
    require(kept.errors == plain.errors);
    return plain;
}

// A -D name as orvex-asm takes it: a letter, "_" or "." first, then
// letters, digits, "_" and "."; a value in decimal or $hex of 16 bits.
bool parseDefine(std::string_view text, Predefined& out) {
    std::size_t eq = text.find('=');
    std::string_view name = text.substr(0, eq);
    if (name.empty() || isDigit(name[0])) return false;
    for (char c : name)
        if (!(isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
              c == '.'))
            return false;
    out.name = std::string(name);
    out.value = 1;
    if (eq == std::string_view::npos) return true;
    std::string_view v = text.substr(eq + 1);
    int base = 10;
    if (!v.empty() && v[0] == '$') base = 16, v.remove_prefix(1);
    if (v.empty() || v.size() > 5) return false;
    uint32_t n = 0;
    for (char c : v) {
        int d = hexDigit(c >= 'a' && c <= 'f' ? char(c - 32) : c);
        if (d < 0 || d >= base) return false;
        n = n * uint32_t(base) + uint32_t(d);
    }
    if (n > 0xFFFF) return false;
    out.value = uint16_t(n);
    return true;
}

// Splits an input into the main source, its files and its -D names.  Lines
// end as the reader ends them (CR, LF, CR LF); the text of each file keeps
// its own line ends.
Program split(std::string_view text) {
    Program program;
    std::string* into = &program.main;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::string_view content = text.substr(0, end);
        if (end < text.size())
            end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        std::string_view whole = text.substr(0, end);
        text.remove_prefix(end);
        if (content.substr(0, 6) == "#FILE ") {
            std::string_view name = content.substr(6);
            std::size_t stop = 0;
            while (stop < name.size() && name[stop] > ' ' && name[stop] < 0x7f) ++stop;
            if (stop > 0) {
                std::string key(name.substr(0, stop));
                into = key == kMainName ? &program.main : &program.files[key];
                continue;
            }
        } else if (content.substr(0, 6) == "#JOIN ") {
            std::string_view name = content.substr(6);
            std::size_t stop = 0;
            while (stop < name.size() && name[stop] > ' ' && name[stop] < 0x7f) ++stop;
            if (stop > 0 && program.joined.size() < 4) {
                program.joined.emplace_back(name.substr(0, stop));
                continue;
            }
        } else if (content == "#KEEPZERO") {
            program.keepZero = true;
            continue;
        } else if (content.substr(0, 8) == "#DEFINE ") {
            Predefined d;
            if (program.defines.size() < 8 && parseDefine(content.substr(8), d)) {
                program.defines.push_back(std::move(d));
                continue;
            }
        }
        into->append(whole);
    }
    program.files[kMainName] = program.main;
    // Only sources that are there are joined: a missing one ends the run
    // before its first line, as orvex-asm refuses it.
    std::erase_if(program.joined,
                  [&](const std::string& name) { return !program.files.count(name); });
    return program;
}

Dialect with6309(Dialect d) {
    d.cpu6309 = true;
    return d;
}

}  // namespace

// Every input is assembled in the default dialect, the extended syntax and
// the extended syntax with operator precedence (each also keeping zero
// offsets when the input asks for it), and the last two again with
// case-sensitive names (--case); the 6309's instructions with the default
// dialect (left to right, no operators) and with the extended syntax by
// precedence; and the rules of OS-9 sources (--os9), also writing only
// the modules (-f os9).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Program program = split(std::string_view(reinterpret_cast<const char*>(data), size));
    runBoth(program, Dialect::standard());
    for (bool precedence : {false, true}) {
        Dialect d = Dialect::extendedSyntax(precedence);
        runBoth(program, d);
        d.caseSensitive = true;
        run(program, d);
    }
    runBoth(program, with6309(Dialect::standard()));
    runBoth(program, with6309(Dialect::extendedSyntax(true)));
    // The sources of OS-9, writing the modules alone besides the S-records.
    Placement replayed = runBoth(program, Dialect{}.withOs9Rules(), true);
    // Passes that settle the shortest forms replay the lines that cannot
    // change: the run is the one that reads every line in every pass.
    Placement read = run(program, Dialect{}.withOs9Rules(), true, false);
    require(replayed.abandoned == read.abandoned);
    require(replayed.listing == read.listing && replayed.object == read.object);
    require(replayed.modules == read.modules && replayed.passes == read.passes);
    // Every line that the default dialect reads cleanly reads the same in
    // each extended mode, but where a documented row says otherwise.
    agreement::Comparison comparison(program.main, program.defines);
    for (const agreement::Mode& mode : agreement::modes())
        require(comparison.against(mode).differences.empty());
    return 0;
}
