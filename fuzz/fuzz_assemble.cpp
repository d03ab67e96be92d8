// libFuzzer target: assembles arbitrary bytes in memory with the listing and
// the object file on, and traps when an output or the pass agreement breaks
// one of the assembler's invariants.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "output/formats.h"
#include "output/memoryimage.h"
#include "output/srecordreader.h"
#include "platform/textfile.h"

using namespace orvex;

namespace {

class SilentHost : public Host {
  public:
    bool forwardOrRedefined = false;
    void appendLine(std::string_view text) override {
        if (text.find("Forward reference label") != std::string_view::npos ||
            text.find("Redefined label") != std::string_view::npos)
            forwardOrRedefined = true;
    }
    bool listingOn() override { return true; }
    bool objectOn() override { return true; }
};

[[noreturn]] void violated() { __builtin_trap(); }

void require(bool ok) {
    if (!ok) violated();
}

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

// Checks the listing and returns the object bytes it shows, in order.
std::vector<uint8_t> checkListing(std::string_view listing, uint64_t lines) {
    std::vector<uint8_t> bytes;
    uint64_t expected = 1;
    std::size_t lineBytes = 0;
    int continuations = 0;
    for (std::string_view l : splitCrLf(listing)) {
        // The symbol table starts with an empty line; without symbols the total follows.
        if (l.empty() || l.substr(0, 13) == "Total errors=") break;
        std::size_t digits = 0;
        while (digits < l.size() && isDigit(l[digits])) ++digits;
        if (digits >= 5 && digits < l.size() && l[digits] == ' ') {
            // First listing line of a source line: numbered 1, 2, 3 ... in order.
            uint64_t number = 0;
            for (std::size_t i = 0; i < digits; ++i) number = number * 10 + uint64_t(l[i] - '0');
            require(number == expected);
            require(digits == 5 || l[0] != '0');
            ++expected;
            lineBytes = 0;
            continuations = 0;
            require(l.size() >= digits + 19);
            if (hexDigit(l[digits + 1]) >= 0) {  // source form: address and hex field
                require(l[digits + 5] == ' ');
                std::size_t before = bytes.size();
                fieldBytes(l.substr(digits + 6, 12), bytes);
                lineBytes = bytes.size() - before;
                require(l[digits + 18] == ' ');
            }
        } else if (l.substr(0, 6) == "      ") {
            // Continuation: the next group of up to 6 bytes of the same line.
            require(expected > 1 && lineBytes > 0 && lineBytes % 6 == 0);
            require(l.size() == 23 && l[10] == ' ');
            std::size_t before = bytes.size();
            fieldBytes(l.substr(11, 12), bytes);
            require(bytes.size() > before);
            lineBytes += bytes.size() - before;
            require(++continuations <= 10 && lineBytes <= std::size_t(Engine::kCodeMax));
        } else {
            require(l.substr(0, 5) == "Line ");
        }
    }
    require(expected - 1 == lines);
    return bytes;
}

// Checks every S-record's count and checksum and returns the data bytes in order.
std::vector<uint8_t> checkObject(std::string_view object) {
    std::vector<uint8_t> bytes;
    std::vector<std::string_view> records = splitCrLf(object);
    require(!records.empty() && records.back() == "S9030000FC");
    records.pop_back();
    for (std::string_view r : records) {
        require(r.size() >= 10 && r.substr(0, 2) == "S1" && r.size() % 2 == 0);
        int count = hexByte(r, 2);
        require(std::size_t(count) * 2 + 4 == r.size());
        require(count >= 4 && count <= Engine::kRecordMax + 3);
        int sum = count;
        for (std::size_t at = 4; at + 2 < r.size(); at += 2) {
            int b = hexByte(r, at);
            sum += b;
            if (at >= 8) bytes.push_back(uint8_t(b));
        }
        require(uint8_t(sum + hexByte(r, r.size() - 2)) == 0xFF);
    }
    return bytes;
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
        if (r == "S9030000FC") break;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SilentHost host;
    Engine engine(host);
    engine.checkSizes = true;
    TextReader src;
    src.openMemory(text);
    std::string listing, object;
    TextWriter lst, obj;
    lst.openMemory(&listing);
    obj.openMemory(&object);
    engine.srcfile = &src;
    engine.lstfile = &lst;
    engine.objfile = &obj;
    try {
        engine.assemble();
    } catch (const ZeroDivisor&) {
        return 0;  // a legitimate abandon: nothing to check
    }
    lst.close();
    obj.close();

    require(engine.sizeMismatches.empty() || host.forwardOrRedefined);
    std::vector<uint8_t> listed = checkListing(listing, sourceLines(text));
    // The object file holds exactly the bytes the listing shows, in the same order.
    require(checkObject(object) == listed);
    checkOtherFormats(object);
    return 0;
}
