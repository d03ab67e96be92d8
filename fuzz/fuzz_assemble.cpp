// libFuzzer target: assembles arbitrary bytes in memory with the listing and
// the object file on, and traps when an output or the pass agreement breaks
// one of the assembler's invariants.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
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
    return 0;
}
