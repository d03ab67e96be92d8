#include "output/srecordreader.h"

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace orvex {

namespace {

// Value of a hexadecimal digit, or 0xFF.
constexpr std::array<uint8_t, 256> buildDigits() {
    std::array<uint8_t, 256> d{};
    for (auto& v : d) v = 0xFF;
    for (int c = '0'; c <= '9'; ++c) d[c] = uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) d[c] = uint8_t(c - 'A' + 10);
    return d;
}

constexpr auto kDigits = buildDigits();

[[noreturn]] void malformed(std::string_view line) {
    throw std::runtime_error("malformed S-record in the object stream: " + std::string(line));
}

unsigned decode(const char* digits, std::size_t n, uint8_t* out);

}  // namespace

void SrecordReader::put(std::string_view block) {
    while (!block.empty()) {
        std::size_t nl = block.find('\n');
        if (nl == std::string_view::npos) {
            partial_.append(block);
            return;
        }
        std::string_view line = block.substr(0, nl);
        block.remove_prefix(nl + 1);
        if (!partial_.empty()) {
            partial_.append(line);
            std::string whole;
            whole.swap(partial_);
            record(whole);
        } else {
            record(line);
        }
    }
}

namespace {

// Hexadecimal digits, as the writer writes them, to bytes: eight digits at a
// time (a letter has bit 6 set and is worth its low four bits plus 9).  A
// character that is no digit gives a wrong value, which the checksum then
// refuses.  Returns the sum of the bytes.  The word-wise part assumes the
// first character in the lowest byte; other machines take the table.
unsigned decode(const char* digits, std::size_t n, uint8_t* out) {
    std::size_t i = 0;
    unsigned sum = 0;
    for (; std::endian::native == std::endian::little && i + 4 <= n; i += 4) {
        uint64_t x;
        std::memcpy(&x, digits + 2 * i, 8);
        uint64_t v = (x & 0x0F0F0F0F0F0F0F0Full) + ((x >> 6) & 0x0101010101010101ull) * 9;
        uint64_t pairs = ((v & 0x00FF00FF00FF00FFull) << 4) + ((v >> 8) & 0x00FF00FF00FF00FFull);
        for (int k = 0; k < 4; ++k) out[i + k] = uint8_t(pairs >> (16 * k));
        sum += unsigned((pairs * 0x0001000100010001ull) >> 48);  // the four 16-bit lanes added
    }
    for (; i < n; ++i) {
        uint8_t hi = kDigits[uint8_t(digits[2 * i])], lo = kDigits[uint8_t(digits[2 * i + 1])];
        out[i] = uint8_t(hi << 4 | lo);
        sum += out[i];
    }
    return sum;
}

}  // namespace

// "S1" count address data checksum, or the S9 end record; the count and
// the checksum are verified, so that a fault in the writer cannot pass into
// another format.
void SrecordReader::record(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 10 || line.size() % 2 != 0 || line[0] != 'S') malformed(line);
    uint8_t bytes[1 + 2 + 255 + 1];
    std::size_t n = (line.size() - 2) / 2;
    if (n > sizeof bytes) malformed(line);
    unsigned sum = decode(line.data() + 2, n, bytes);
    if (bytes[0] + 1u != n || (sum & 0xFF) != 0xFF) malformed(line);
    uint16_t addr = uint16_t(bytes[1] << 8 | bytes[2]);
    switch (line[1]) {
    case '1': image_.put(addr, bytes + 3, n - 4); break;
    case '9': end_ = addr; break;
    default: malformed(line);
    }
}

}  // namespace orvex
