// The 64 KiB that a 6809 program can write, and which of its bytes it did
// write: the common ground of the object formats that are not written in
// the order the bytes are generated (a binary image, Intel HEX, DECB).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex {

class MemoryImage {
  public:
    static constexpr std::size_t kSize = 0x10000;

    MemoryImage();
    void clear();

    // Places `n` bytes from `addr` on; past $FFFF they go on at $0000, as
    // the location counter wraps.  A byte written twice keeps the later value.
    void put(uint16_t addr, const uint8_t* bytes, std::size_t n);

    bool empty() const { return count_ == 0; }
    bool written(uint16_t addr) const { return (written_[addr >> 6] >> (addr & 63)) & 1; }
    uint8_t at(uint16_t addr) const { return bytes_[addr]; }
    // Lowest and highest address written; both 0 while empty.
    uint16_t lowest() const { return low_; }
    uint16_t highest() const { return high_; }
    // Address of the first byte put, in the order of the calls; 0 while empty.
    uint16_t first() const { return first_; }
    // Bytes from the lowest to the highest address written, both included.
    std::size_t span() const { return empty() ? 0 : std::size_t(high_ - low_) + 1; }

    // Calls fn(addr, data, length) for every run of written bytes without a
    // gap, from the lowest address up; a run never passes $FFFF.
    template <class Fn> void forEachRun(Fn fn) const {
        std::size_t a = empty() ? kSize : low_;
        while (a < kSize) {
            std::size_t end = nextGap(a);
            fn(uint16_t(a), &bytes_[a], end - a);
            a = nextWritten(end);
        }
    }

  private:
    void markWritten(std::size_t from, std::size_t to);  // addresses [from, to)
    std::size_t nextGap(std::size_t from) const;      // first unwritten address >= from, or kSize
    std::size_t nextWritten(std::size_t from) const;  // first written address >= from, or kSize

    std::vector<uint8_t> bytes_;
    std::vector<uint64_t> written_;  // one bit per address
    std::size_t count_ = 0;          // non-zero once anything is written
    uint16_t low_ = 0, high_ = 0, first_ = 0;
};

}  // namespace orvex
