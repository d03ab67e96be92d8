// Intel HEX with 16-bit addresses: no extended address records are needed.
#include <algorithm>
#include <array>

#include "output/formats.h"

namespace orvex {

namespace {

constexpr std::size_t kRecordMax = 32;

// ":" count address type data checksum, the checksum making the bytes sum to 0.
void writeRecord(TextWriter& out, uint8_t type, uint16_t addr, const uint8_t* data, std::size_t n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Room for the colon and two digits for each byte of the largest record a one-byte count
    // allows: 4 header bytes, 255 of data and the checksum.
    std::array<char, 1 + 2 * (4 + 255 + 1)> line;
    std::size_t len = 0;
    uint8_t sum = 0;
    auto put = [&](uint8_t b) {
        line[len++] = kHex[b >> 4];
        line[len++] = kHex[b & 15];
        sum = uint8_t(sum + b);
    };
    line[len++] = ':';
    put(uint8_t(n));
    put(uint8_t(addr >> 8));
    put(uint8_t(addr & 0xFF));
    put(type);
    for (std::size_t i = 0; i < n; ++i) put(data[i]);
    // The sum is kept modulo 256, so its negation brings the total to 0. The end record's bytes 00
    // 00 00 01 sum to 1, giving FF and the line ":00000001FF".
    put(uint8_t(-sum));
    out.writeLine(std::string_view(line.data(), len));
}

}  // namespace

void writeIntelHex(const MemoryImage& image, std::optional<uint16_t> start, TextWriter& out) {
    image.forEachRun([&](uint16_t addr, const uint8_t* data, std::size_t n) {
        // A run of 40 bytes at 0x1000 becomes a record of 32 at 0x1000 and one of 8 at 0x1020.
        for (std::size_t i = 0; i < n; i += kRecordMax)
            writeRecord(out, 0x00, uint16_t(addr + i), data + i, std::min(kRecordMax, n - i));
    });
    if (start) {
        // The record holds a 32-bit address, high byte first; a 16-bit start leaves the upper two
        // bytes 0.
        const uint8_t eip[4] = {0, 0, uint8_t(*start >> 8), uint8_t(*start & 0xFF)};
        writeRecord(out, 0x05, 0, eip, 4);
    }
    writeRecord(out, 0x01, 0, nullptr, 0);
}

}  // namespace orvex
