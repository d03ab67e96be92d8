// A small line builder for the fixed formats of the listing, the S-records
// and the message area ("%5.5d", "%4.4X", "%2.2X", "%-8s", "%d", "%s"),
// without allocation.
#pragma once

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
        char tmp[kDigits];
        char* end = tmp + kDigits;
        char* p = end;
        do {
            *--p = char('0' + v % 10);
            v /= 10;
        } while (v);
        return padded(p, end, width);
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
        char tmp[kDigits];
        char* end = tmp + kDigits;
        char* p = end;
        do {
            *--p = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v);
        return padded(p, end, width);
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

    // Adds the digits [p, end) of a number behind leading zeros up to `width`.
    Line& padded(char* p, char* end, int width) {
        std::size_t n = std::size_t(end - p);
        if (width > 0 && std::size_t(width) > n) {
            std::size_t zeros = std::size_t(width) - n;
            if (zeros > kCap - len_) zeros = kCap - len_;
            std::memset(buf_ + len_, '0', zeros);
            len_ += zeros;
        }
        return add(std::string_view(p, n));
    }

    char buf_[kCap];
    std::size_t len_ = 0;
};

}  // namespace orvex
