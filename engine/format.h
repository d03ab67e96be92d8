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
        while (n--) add(' ');
        return *this;
    }
    // "%d" for width 1, "%5.5d" for width 5: at least `width` digits, leading zeros.
    Line& dec(uint64_t v, int width = 1) {
        char tmp[24];
        int n = 0;
        do {
            tmp[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n < width) tmp[n++] = '0';
        while (n) add(tmp[--n]);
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
        char tmp[8];
        int n = 0;
        do {
            tmp[n++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while (v);
        while (n < width) tmp[n++] = '0';
        while (n) add(tmp[--n]);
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
    char buf_[kCap];
    std::size_t len_ = 0;
};

}  // namespace orvex
