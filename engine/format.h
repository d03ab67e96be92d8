// A small line builder for the fixed formats of the listing, the S-records
// and the message area ("%5.5d", "%4.4X", "%2.2X", "%-8s", "%d", "%s"),
// without allocation.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvex {

class Line {
  public:
    static constexpr std::size_t kCap = 512;

    Line& add(std::string_view s) {
        std::size_t n = s.size() < kCap - len_ ? s.size() : kCap - len_;
        std::memcpy(buf_ + len_, s.data(), n);
        len_ += n;
        return *this;
    }
    Line& add(char c) {
        if (len_ < kCap) buf_[len_++] = c;
        return *this;
    }
    Line& blanks(std::size_t n) {
        if (n > kCap - len_) n = kCap - len_;
        std::memset(buf_ + len_, ' ', n);
        len_ += n;
        return *this;
    }
    // "%d" for width 1, "%5.5d" for width 5: at least `width` digits, leading zeros.
    Line& dec(uint64_t v, int width = 1) {
        int n = 1;
        for (uint64_t rest = v / 10; rest; rest /= 10) ++n;
        char* p = reserve(n > width ? n : width);
        if (!p) return slowNumber(v, 10, width);
        for (char* q = buf_ + len_; q > p; v /= 10) *--q = char('0' + v % 10);
        return *this;
    }
    Line& sdec(int64_t v) {
        if (v < 0) {
            add('-');
            return dec(uint64_t(-v));
        }
        return dec(uint64_t(v));
    }
    // "%4.4X", "%2.2X", "%1X": upper-case hexadecimal, at least `width` digits.
    Line& hex(uint32_t v, int width) {
        int n = v ? (35 - std::countl_zero(v)) / 4 : 1;  // hex digits of v
        char* p = reserve(n > width ? n : width);
        if (!p) return slowNumber(v, 16, width);
        for (char* q = buf_ + len_; q > p; v >>= 4) *--q = "0123456789ABCDEF"[v & 15];
        return *this;
    }
    // "%-8s"
    Line& left(std::string_view s, std::size_t width) {
        add(s);
        if (s.size() < width) blanks(width - s.size());
        return *this;
    }
    std::string_view view() const { return {buf_, len_}; }
    void clear() { len_ = 0; }

  private:
    static constexpr int kDigits = 24;  // more than any 64-bit number and any width used

    // Room for `n` more characters: their start, with the length already
    // counting them, or nullptr when the line is too full (then nothing changes).
    char* reserve(int n) {
        if (std::size_t(n) > kCap - len_) return nullptr;
        char* p = buf_ + len_;
        len_ += std::size_t(n);
        return p;
    }
    // A number near the end of a full line: digit by digit, cut at the capacity.
    Line& slowNumber(uint64_t v, unsigned base, int width) {
        char tmp[kDigits];
        char* end = tmp + kDigits;
        char* p = end;
        do {
            *--p = "0123456789ABCDEF"[v % base];
            v /= base;
        } while (v);
        while (p > tmp && end - p < width) *--p = '0';
        return add(std::string_view(p, std::size_t(end - p)));
    }

    char buf_[kCap];
    std::size_t len_ = 0;
};

}  // namespace orvex
