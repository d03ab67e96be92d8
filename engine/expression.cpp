// Expressions: terms combined strictly from left to right on 16-bit values.
#include "engine/engine.h"

namespace orvex {

namespace {

bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '&' || c == '|';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

uint16_t Engine::expr() {
    maxref = 0;
    uint16_t acc = 0;
    char op = '+';
    if (at() == '+' || at() == '-') op = linebuf[pos++];
    while (isOperator(op)) {
        uint16_t t = term();
        switch (op) {
        case '+': acc = uint16_t(acc + t); break;
        case '-': acc = uint16_t(acc - t); break;
        case '*': acc = uint16_t(uint32_t(acc) * t); break;
        case '&': acc = acc & t; break;
        case '|': acc = acc | t; break;
        case '/':
            if (t != 0) {
                acc = uint16_t(acc / t);
            } else if (pass == 2) {
                throw ZeroDivisor(lineno);
            } else {
                // In pass 1 a symbol defined further down still counts as 0;
                // pass 2 decides whether the divisor really is zero.
                acc = 0;
            }
            break;
        }
        op = linebuf[pos++];
    }
    --pos;  // back onto the character that ended the expression
    return acc;
}

uint16_t Engine::term() {
    char c = upch(linebuf[pos++]);
    if (isDigit(c)) {
        uint16_t v = uint16_t(c - '0');
        while (isDigit(at())) v = uint16_t(v * 10 + (linebuf[pos++] - '0'));
        return v;
    }
    if ((c >= 'A' && c <= 'Z') || c == '.' || c == '_') {
        const char* p = linebuf + pos;
        int n = 0;
        lblbuf[n++] = c;
        for (;; ++p) {
            char d = upch(*p);
            if (!((d >= 'A' && d <= 'Z') || isDigit(d) || d == '_' || d == '.' || d == '$')) break;
            if (n < 8) lblbuf[n++] = d;
        }
        lblbuf[n] = '\0';
        pos = int(p - linebuf);
        if (!srchlabel()) {
            error(kErrUndefined);
            maxref = kForwardMark;
            return 0;
        }
        const Symbol& s = symbols[symidx];
        if (s.line > maxref) maxref = s.line;
        return s.val;
    }
    switch (c) {
    case '$': {
        uint16_t v = 0;
        for (;;) {
            char d = upch(at());
            if (isDigit(d))
                v = uint16_t(v * 16 + (d - '0'));
            else if (d >= 'A' && d <= 'F')
                v = uint16_t(v * 16 + (d - 'A' + 10));
            else
                break;
            ++pos;
        }
        return v;
    }
    case '%': {
        uint16_t v = 0;
        while (at() == '0' || at() == '1') v = uint16_t(v * 2 + (linebuf[pos++] - '0'));
        return v;
    }
    case '\'': {
        char d = at();
        if (d == '\0') return 0x20;
        ++pos;
        return uint8_t(d);
    }
    case '*': return loc;
    default:
        error(kErrSyntax);
        if (c == '\0') --pos;  // a term never passes the end of the line
        return 0;
    }
}

}  // namespace orvex
