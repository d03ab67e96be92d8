// The binary operators' binding strength, shared by the 16-bit reader and
// the 32-bit one (LDQ's immediate, FQB), so that both group an expression
// the same way.
#pragma once

namespace orvex {

// Loosest first.
enum Level : int { kNone = 0, kOr, kXor, kAnd, kShift, kSum, kProduct };

// The level of the operator at `p` (and its length in `width`), or kNone.
// `operators` is the extended syntax's ^, << and >>; `bangOr` the "!" of
// OS-9 sources as "|" (but not the "!=" of a condition).
inline Level levelAt(const char* p, bool operators, bool bangOr, int& width) {
    width = 1;
    switch (p[0]) {
    case '|': return kOr;
    case '!': return bangOr && p[1] != '=' ? kOr : kNone;
    case '&': return kAnd;
    case '+':
    case '-': return kSum;
    case '*':
    case '/': return kProduct;
    case '^': return operators ? kXor : kNone;
    case '<':
    case '>':
        if (!operators || p[1] != p[0]) return kNone;
        width = 2;
        return kShift;
    default: return kNone;
    }
}

}  // namespace orvex
