/*
 * Turns the bytes of an object file into memory contents, a start address and names, and reads
 * those bytes from disk or a pipe under a size limit. guessFormat picks a format by extension and
 * content, and the caller then runs the matching loader. The two record formats split their text
 * with eachLine, decode a record with hexBytes and check its length and checksum before using it.
 * Image bytes go through place, which checks the address range first. A refusal is a thrown
 * LoadError; what earlier records placed stays in the Program.
 */
#include "run/loaders.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex::run {

namespace {

[[noreturn]] void fail(const std::string& name, std::size_t line, const std::string& what) {
    throw LoadError(name + (line ? ":" + std::to_string(line) : "") + ": " + what);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of a record's hexadecimal digits; false when a character is no digit.
bool hexBytes(std::string_view digits, std::vector<uint8_t>& out) {
    out.clear();
    // An odd last digit is passed over in silence, so the callers check the line's length for
    // parity first.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi << 4 | lo));
    }
    return true;
}

// Calls fn(line, number) for each line without its CR, blank lines left out.
template <class Fn> void eachLine(std::string_view text, Fn fn) {
    std::size_t number = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Blank lines are counted though not passed on, so the numbers in messages match an
        // editor's. A line handed to fn has at least one character, which lets the callers read
        // line[0] unchecked.
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty()) fn(line, number);
    }
}

void place(Program& program, uint32_t address, const uint8_t* data, std::size_t n,
           const std::string& name, std::size_t line) {
    // The range is tested before the address is narrowed to 16 bits, so an S3 address of $12000 is
    // refused and not wrapped to $2000. Sixteen bytes at $FFF0 end exactly at $10000 and fit;
    // seventeen do not.
    if (address + n > MemoryImage::kSize) {
        char what[96];
        std::snprintf(what, sizeof what, "%zu bytes at $%04X do not fit below $10000", n,
                      unsigned(address));
        fail(name, line, what);
    }
    if (n) program.image.put(uint16_t(address), data, n);
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i])
            return false;
    return true;
}

// True when `bytes` reads as a DECB file from its first byte to its last.
bool isDecb(std::string_view bytes) {
    // Walks from header to header, five bytes each, without looking at the data. For 00 00 02 10
    // 00 AA BB FF 00 00 10 00 the first block moves `at` to 7, where the FF record's five bytes
    // end at 12, the size, so it is DECB.
    std::size_t at = 0;
    while (at + 5 <= bytes.size()) {
        const uint8_t kind = uint8_t(bytes[at]);
        const std::size_t len = std::size_t(uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]));
        if (kind == 0xFF) return len == 0 && at + 5 == bytes.size();
        if (kind != 0x00) return false;
        at += 5 + len;
    }
    return false;
}

}  // namespace

std::optional<InputFormat> inputFormatNamed(std::string_view name) {
    if (name == "srec") return InputFormat::kSrec;
    if (name == "ihex") return InputFormat::kIntelHex;
    if (name == "bin") return InputFormat::kBinary;
    if (name == "decb") return InputFormat::kDecb;
    if (name == "asm") return InputFormat::kSource;
    return std::nullopt;
}

std::optional<InputFormat> formatByName(const std::string& name) {
    for (const char* ext : {".s19", ".s28", ".s37", ".srec", ".mot"})
        if (endsWith(name, ext)) return InputFormat::kSrec;
    for (const char* ext : {".hex", ".ihx", ".ihex"})
        if (endsWith(name, ext)) return InputFormat::kIntelHex;
    for (const char* ext : {".asm", ".a09", ".s09", ".src", ".txt"})
        if (endsWith(name, ext)) return InputFormat::kSource;
    return std::nullopt;
}

InputFormat guessFormat(const std::string& name, std::string_view bytes) {
    if (std::optional<InputFormat> f = formatByName(name)) return *f;
    // DECB is tried before the raw extensions, since a LOADM file is often named .bin too and the
    // block structure tells them apart.
    if (isDecb(bytes)) return InputFormat::kDecb;
    if (endsWith(name, ".bin") || endsWith(name, ".rom") || endsWith(name, ".img"))
        return InputFormat::kBinary;
    // Two hexadecimal digits are wanted after S and its digit, so a source whose first line starts
    // with a label such as S1 and a space is not taken for S-records.
    if (bytes.size() >= 4 && bytes[0] == 'S' && bytes[1] >= '0' && bytes[1] <= '9' &&
        hexDigit(bytes[2]) >= 0 && hexDigit(bytes[3]) >= 0)
        return InputFormat::kSrec;
    if (!bytes.empty() && bytes[0] == ':') return InputFormat::kIntelHex;
    return InputFormat::kSource;
}

void loadSrecords(std::string_view text, const std::string& name, Program& program) {
    std::vector<uint8_t> b;
    bool any = false;
    eachLine(text, [&](std::string_view line, std::size_t n) {
        if (line.size() < 4 || line[0] != 'S' || !std::isdigit(static_cast<unsigned char>(line[1])))
            fail(name, n, "not an S-record");
        if (line.size() % 2 != 0 || !hexBytes(line.substr(2), b))
            fail(name, n, "malformed S-record");
        // The count covers address, data and checksum but not itself. In S1051000AABB85 it is 5,
        // so b holds 6 bytes.
        if (b.empty() || b.size() < 1u + b[0]) fail(name, n, "truncated S-record");
        if (b.size() > 1u + b[0]) fail(name, n, "S-record longer than its count");
        unsigned sum = 0;
        for (uint8_t x : b) sum += x;
        // The checksum is the complement of the other bytes' sum, so adding it in gives $FF: for
        // that record 05+10+00+AA+BB is $17A, and $7A+$85 is $FF.
        if ((sum & 0xFF) != 0xFF) fail(name, n, "S-record checksum does not match");
        const int type = line[1] - '0';
        const std::size_t addrLen = type == 2 || type == 8 ? 3 : type == 3 || type == 7 ? 4 : 2;
        // Guards the unsigned subtraction for len below: count byte, address and checksum are the
        // least a record can have.
        if (b.size() < 2 + addrLen) fail(name, n, "truncated S-record");
        uint32_t address = 0;
        for (std::size_t i = 0; i < addrLen; ++i) address = address << 8 | b[1 + i];
        const uint8_t* data = b.data() + 1 + addrLen;
        const std::size_t len = b.size() - 2 - addrLen;
        switch (type) {
        case 0:
        case 5:
        case 6: break;
        case 1:
        case 2:
        case 3:
            place(program, address, data, len, name, n);
            any = true;
            break;
        case 7:
        case 8:
        case 9:
            if (address > 0xFFFF) fail(name, n, "start address beyond $FFFF");
            if (address != 0) program.start = uint16_t(address);
            break;
        default: fail(name, n, "unknown S-record type S" + std::to_string(type));
        }
    });
    // A header and a start record alone load nothing and are refused; S2 and S3 count as data here
    // as S1 does.
    if (!any) fail(name, 0, "no S1 data records");
}

void loadIntelHex(std::string_view text, const std::string& name, Program& program) {
    std::vector<uint8_t> b;
    bool ended = false;
    eachLine(text, [&](std::string_view line, std::size_t n) {
        if (ended) fail(name, n, "text after the end-of-file record");
        if (line[0] != ':') fail(name, n, "not an Intel HEX record");
        if (line.size() % 2 != 1 || !hexBytes(line.substr(1), b))
            fail(name, n, "malformed Intel HEX record");
        if (b.size() < 5 || b.size() < 5u + b[0]) fail(name, n, "truncated Intel HEX record");
        if (b.size() > 5u + b[0]) fail(name, n, "Intel HEX record longer than its count");
        unsigned sum = 0;
        for (uint8_t x : b) sum += x;
        // Here the checksum is the negated sum, so the total is 0 modulo 256: :0100000055AA gives
        // 01+55+AA = $100.
        if ((sum & 0xFF) != 0) fail(name, n, "Intel HEX checksum does not match");
        const uint16_t address = uint16_t(b[1] << 8 | b[2]);
        const uint8_t* data = b.data() + 4;
        switch (b[3]) {
        case 0x00: place(program, address, data, b[0], name, n); break;
        case 0x01: ended = true; break;
        case 0x02:
        case 0x04:
            if (b[0] != 2 || data[0] || data[1]) fail(name, n, "an extended address beyond 64 KiB");
            break;
        case 0x03:
        case 0x05: {
            if (b[0] != 4) fail(name, n, "malformed start address record");
            const uint32_t start = uint32_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3];
            if (b[3] == 0x05 && start > 0xFFFF) fail(name, n, "start address beyond $FFFF");
            program.start = b[3] == 0x05 ? uint16_t(start) : uint16_t(data[2] << 8 | data[3]);
            break;
        }
        default: fail(name, n, "unknown Intel HEX record type");
        }
    });
    // Only record 01 shows that the file is whole, as a cut between two lines leaves the records
    // before it valid.
    if (!ended) fail(name, 0, "no end-of-file record (truncated?)");
}

void loadDecb(std::string_view bytes, const std::string& name, Program& program) {
    std::size_t at = 0;
    for (;;) {
        // The loop leaves by the FF record or by a failure, so a file without an FF record ends up
        // here as well.
        if (at + 5 > bytes.size()) fail(name, 0, "truncated DECB file: a block header is cut off");
        const uint8_t kind = uint8_t(bytes[at]);
        const std::size_t len = std::size_t(uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]));
        const uint16_t address = uint16_t(uint8_t(bytes[at + 3]) << 8 | uint8_t(bytes[at + 4]));
        if (kind == 0xFF) {
            // Reading stops here: unlike isDecb, this accepts an FF record with a length or with
            // bytes behind it. A start of 0 is kept, which loadSrecords would drop.
            program.start = address;
            return;
        }
        if (kind != 0x00) fail(name, 0, "not a DECB block at offset " + std::to_string(at));
        if (at + 5 + len > bytes.size())
            fail(name, 0, "truncated DECB file: a block's data is cut off");
        place(program, address, reinterpret_cast<const uint8_t*>(bytes.data() + at + 5), len, name,
              0);
        at += 5 + len;
    }
}

void loadBinary(std::string_view bytes, uint16_t address, const std::string& name,
                Program& program) {
    if (bytes.empty()) fail(name, 0, "empty file");
    place(program, address, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name, 0);
}

void loadSymbols(std::string_view text, const std::string& name, Names& names) {
    eachLine(text, [&](std::string_view line, std::size_t n) {
        if (line[0] == '*' || line[0] == ';') return;
        std::istringstream in{std::string(line)};
        std::string sym, equ, value;
        in >> sym >> equ >> value;
        for (char& c : equ) c = char(std::toupper(static_cast<unsigned char>(c)));
        unsigned long v = 0;
        char* end = nullptr;
        // Only a $ value is converted. For others end stays null, which the test below takes as a
        // malformed line; a leftover character, as in $12G, is caught by *end.
        if (value.size() > 1 && value[0] == '$') v = std::strtoul(value.c_str() + 1, &end, 16);
        if (sym.empty() || (equ != "EQU" && equ != "SET" && equ != "=") || !end || *end ||
            v > 0xFFFF)
            fail(name, n, "not a NAME EQU $VVVV line");
        names.add(sym, uint16_t(v));
    });
}

std::string readFile(const std::string& name, std::size_t limit) {
    const bool standardInput = name == "-";
    const std::string shown = standardInput ? "standard input" : name;
    int fd = 0;
    if (!standardInput) {
        // Opened without waiting, so that a FIFO without a writer cannot hang here.
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) throw LoadError(name + ": " + std::strerror(errno));
    }
    // The message is built before the call, so closing the descriptor cannot disturb the errno
    // text. Standard input is left open.
    auto failFd = [&](const std::string& what) {
        if (!standardInput) ::close(fd);
        throw LoadError(shown + ": " + what);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) failFd(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) failFd("is a directory");
    if (!standardInput && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        failFd("not a regular file");
    const std::string tooLarge = limit == kImageLimit
                                     ? "larger than 64 KiB can hold"
                                     : "larger than an object file of 64 KiB can be";
    if (S_ISREG(st.st_mode) && std::size_t(st.st_size) > limit) failFd(tooLarge);
    if (!standardInput) {
        // Blocking again from here, or a read of a pipe whose writer is slow would fail with
        // EAGAIN.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
            failFd(std::strerror(errno));
    }
    std::string out;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failFd(std::strerror(errno));
        if (n == 0) break;
        // Tested before appending, so out never exceeds limit; a file of exactly limit bytes
        // passes.
        if (out.size() + std::size_t(n) > limit) failFd(tooLarge);
        out.append(buffer, std::size_t(n));
    }
    if (!standardInput) ::close(fd);
    return out;
}

bool looksBinary(std::string_view bytes) {
    for (const char ch : bytes) {
        // Through unsigned char, so that bytes from $80 up do not turn negative and count as
        // control characters; accented text stays text.
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) ||
            c == 0x7F)
            return true;
    }
    return false;
}

}  // namespace orvex::run
