// Disk BASIC binary (LOADM) files of the Color Computer.
#include <algorithm>

#include "output/formats.h"

namespace orvex {

namespace {

constexpr std::size_t kBlockMax = 0xFFFF;  // the length field has 16 bits

// Writes the five bytes that start a data block or form the trailer, both 16-bit numbers high byte
// first.
void writeHeader(TextWriter& out, uint8_t kind, std::size_t length, uint16_t addr) {
    const char header[5] = {char(kind), char(length >> 8), char(length & 0xFF), char(addr >> 8),
                            char(addr & 0xFF)};
    out.write(std::string_view(header, sizeof header));
}

}  // namespace

void writeDecb(const MemoryImage& image, std::optional<uint16_t> start, TextWriter& out) {
    image.forEachRun([&](uint16_t addr, const uint8_t* data, std::size_t n) {
        // A run of 0x10000 bytes gives a block of 0xFFFF bytes and then one of a single byte at
        // addr + 0xFFFF.
        for (std::size_t i = 0; i < n; i += kBlockMax) {
            std::size_t len = std::min(kBlockMax, n - i);
            writeHeader(out, 0x00, len, uint16_t(addr + i));
            out.write(std::string_view(reinterpret_cast<const char*>(data + i), len));
        }
    });
    // Written even when the image has no runs, so the file still ends with an execution address.
    writeHeader(out, 0xFF, 0, start ? *start : image.first());
}

}  // namespace orvex
