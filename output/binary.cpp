// Raw memory image, as an EPROM programmer loads it.
#include "output/formats.h"

namespace orvex {

void writeBinary(const MemoryImage& image, uint8_t fill, TextWriter& out) {
    if (image.empty()) return;
    std::size_t at = image.lowest();
    image.forEachRun([&](uint16_t addr, const uint8_t* data, std::size_t n) {
        for (; at < addr; ++at) out.write(char(fill));
        out.write(std::string_view(reinterpret_cast<const char*>(data), n));
        at = std::size_t(addr) + n;
    });
}

}  // namespace orvex
