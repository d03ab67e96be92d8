#include "output/srecordreader.h"

#include <array>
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

// "S1" count address data checksum, or the S9 end record; the checksum is
// verified, so that a fault in the writer cannot pass into another format.
void SrecordReader::record(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 10 || line.size() % 2 != 0 || line[0] != 'S') malformed(line);
    uint8_t bytes[1 + 2 + 255 + 1];
    std::size_t n = (line.size() - 2) / 2;
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        uint8_t hi = kDigits[uint8_t(line[2 + 2 * i])], lo = kDigits[uint8_t(line[3 + 2 * i])];
        if ((hi | lo) > 15) malformed(line);
        bytes[i] = uint8_t(hi << 4 | lo);
        sum += bytes[i];
    }
    if (bytes[0] + 1u != n || (sum & 0xFF) != 0xFF) malformed(line);
    uint16_t addr = uint16_t(bytes[1] << 8 | bytes[2]);
    switch (line[1]) {
    case '1': image_.put(addr, bytes + 3, n - 4); break;
    case '9': end_ = addr; break;
    default: malformed(line);
    }
}

}  // namespace orvex
