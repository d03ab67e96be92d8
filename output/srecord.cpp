// Motorola S-records: S1 data records of up to 32 bytes, broken at every gap
// in the addresses, and the S9 end record.
#include "output/srecord.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvex {

namespace {

constexpr int kRecordMax = 32;

// "00" to "FF": the two upper-case hexadecimal digits of every byte.
constexpr std::array<char, 512> buildPairs() {
    std::array<char, 512> pairs{};
    for (int b = 0; b < 256; ++b) {
        pairs[2 * b] = "0123456789ABCDEF"[b >> 4];
        pairs[2 * b + 1] = "0123456789ABCDEF"[b & 15];
    }
    return pairs;
}

constexpr auto kPairs = buildPairs();

char* putByte(char* out, uint8_t byte) {
    std::memcpy(out, &kPairs[2 * byte], 2);
    return out + 2;
}

// The record being filled: bytes for recaddr, recaddr + 1, ..., and the
// address the next byte must have to join it (which wraps at $FFFF).
class Records {
  public:
    explicit Records(TextWriter& out) : out_(out) {}

    void add(uint32_t address, const uint8_t* data, uint32_t n) {
        for (uint32_t i = 0; i < n;) {
            // An address past $FFFF never equals the wrapped nextaddr: each
            // such byte breaks the record and starts one of its own.
            const uint32_t addr = address + i;
            if (addr != next_ || len_ == kRecordMax) {
                if (len_ > 0) flush();
                start_ = next_ = uint16_t(addr);
                len_ = 0;
                sum_ = 0;
            }
            // The bytes that follow without a break: while the record has
            // room and, below $10000, up to the last address.
            uint32_t run = std::min<uint32_t>(n - i, uint32_t(kRecordMax - len_));
            if (addr <= 0xFFFF)
                run = std::min<uint32_t>(run, 0x10000 - addr);
            else
                run = 1;
            for (uint32_t k = 0; k < run; ++k) {
                buf_[len_++] = data[i + k];
                sum_ = uint8_t(sum_ + data[i + k]);
            }
            next_ = uint16_t(next_ + run);
            i += run;
        }
    }

    void finish(std::optional<uint16_t> entry) {
        if (len_ > 0) flush();
        const uint16_t start = entry.value_or(0);
        // S9, count 3, the start address (0 when there is none), checksum.
        const uint8_t sum = uint8_t(3 + (start >> 8) + (start & 0xFF));
        char rec[10] = {'S', '9', '0', '3'};
        char* p = putByte(rec + 4, uint8_t(start >> 8));
        p = putByte(p, uint8_t(start & 0xFF));
        putByte(p, uint8_t(255 - sum));
        out_.writeLine(std::string_view(rec, 10));
    }

  private:
    void flush() {
        const uint8_t count = uint8_t(len_ + 3);
        const uint8_t sum = uint8_t(sum_ + (start_ >> 8) + (start_ & 0xFF) + count);
        char rec[2 + 2 * (3 + kRecordMax + 1)];
        char* p = rec;
        *p++ = 'S';
        *p++ = '1';
        p = putByte(p, count);
        p = putByte(p, uint8_t(start_ >> 8));
        p = putByte(p, uint8_t(start_ & 0xFF));
        for (int i = 0; i < len_; ++i) p = putByte(p, buf_[i]);
        p = putByte(p, uint8_t(255 - sum));
        out_.writeLine(std::string_view(rec, std::size_t(p - rec)));
    }

    TextWriter& out_;
    uint8_t buf_[kRecordMax] = {};
    int len_ = 0;
    uint16_t start_ = 0;
    uint16_t next_ = 0;
    uint8_t sum_ = 0;
};

}  // namespace

void writeSrecords(const Object& object, TextWriter& out) {
    Records records(out);
    for (const Section& s : object.sections)
        for (const Piece& p : s.pieces) records.add(p.address, s.bytes.data() + p.offset, p.length);
    records.finish(object.entry);
}

}  // namespace orvex
