/*
 * Keeps a flat copy of the address space beside a bitmap with one bit per address. put() copies
 * bytes and sets their bits; nextGap() and nextWritten() scan the bitmap a word at a time to give
 * forEachRun() its runs.
 */
#include "output/memoryimage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvex {

MemoryImage::MemoryImage() : bytes_(kSize), written_(kSize / 64) {}

void MemoryImage::clear() {
    // Only the bitmap is cleared: bytes_ keeps its old contents, so at() can return a stale byte
    // where written() is false.
    std::fill(written_.begin(), written_.end(), 0);
    count_ = 0;
    low_ = high_ = first_ = 0;
}

void MemoryImage::put(uint16_t addr, const uint8_t* bytes, std::size_t n) {
    if (n == 0) return;
    if (count_ == 0) low_ = high_ = first_ = addr;
    count_ += n;
    while (n > 0) {
        // Three bytes at $FFFE make a run of 2, then a run of 1 at $0000, leaving low_ 0 and high_
        // $FFFF.
        std::size_t run = std::min(n, kSize - addr);
        std::memcpy(&bytes_[addr], bytes, run);
        markWritten(addr, addr + run);
        low_ = std::min<uint16_t>(low_, addr);
        high_ = std::max<uint16_t>(high_, uint16_t(addr + run - 1));
        bytes += run;
        n -= run;
        addr = 0;
    }
}

void MemoryImage::markWritten(std::size_t from, std::size_t to) {
    while (from < to) {
        std::size_t bits = std::min<std::size_t>(64 - (from & 63), to - from);
        // Shifting a 64-bit value by 64 is undefined, so a full word gets its mask directly.
        uint64_t mask = bits == 64 ? ~uint64_t(0) : ((uint64_t(1) << bits) - 1) << (from & 63);
        written_[from >> 6] |= mask;
        from += bits;
    }
}

std::size_t MemoryImage::nextGap(std::size_t from) const {
    while (from < kSize) {
        uint64_t holes = ~written_[from >> 6] >> (from & 63);
        // Complementing before the shift keeps the zeros shifted in at the top from passing for
        // holes.
        if (holes) return std::min(kSize, from + std::size_t(std::countr_zero(holes)));
        from = (from | 63) + 1;
    }
    return kSize;
}

std::size_t MemoryImage::nextWritten(std::size_t from) const {
    while (from < kSize) {
        uint64_t bits = written_[from >> 6] >> (from & 63);
        if (bits) return from + std::size_t(std::countr_zero(bits));
        from = (from | 63) + 1;
    }
    return kSize;
}

}  // namespace orvex
