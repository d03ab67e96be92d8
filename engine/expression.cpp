// Expressions on 16-bit values.  The default dialect combines terms strictly
// from left to right with + - * / & |; the extended syntax adds unary ~ and
// -, << >> ^ and parentheses, and with precedence switched on evaluates
// binary operators in the usual order.  Whichever order is in force, an
// expression whose value the other order would change gets a warning, since
// a source written for the other reading assembles silently to wrong code.
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/operators.h"

namespace orvex {

namespace {

bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '&' || c == '|';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that goes on with a name: "." followed by one is a name, not the data address.
bool continuesTerm(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '_' || c == '.' ||
           c == '$' || c == '@' || c == '?';
}

}  // namespace

uint16_t Engine::expr() {
    if (!ext_) return leftToRight<false>();
    if (dialect.operators || dialect.precedence || dialect.bangOr || dialect.caretComplement)
        return exprExtended();
    return leftToRight<true>();
}

// The extended syntax's operators: unary, parentheses, and the binary
// operators by precedence when it is on.
uint16_t Engine::exprExtended() {
    const int32_t reports = errcnt;  // an expression with a fault gets no order warning
    int start = pos;
    maxref = 0;
    exprLevels_ = 0;
    exprStart_ = start;  // without the extended operators a sign stands only here
    uint16_t v = binary(kOr, dialect.precedence);
    exprStart_ = -1;
    if (pass == 2 && !quiet_ && (exprLevels_ & (exprLevels_ - 1)) && errcnt == reports)
        checkOrder(start, v, dialect.precedence);
    return v;
}

// The default dialect's expression: a sign, then terms and operators
// strictly from left to right.
template <bool kExtended> uint16_t Engine::leftToRight() {
    const int32_t reports = errcnt;  // an expression with a fault gets no order warning
    int start = pos;
    maxref = 0;
    uint16_t acc = 0;
    unsigned levels = 0;
    char op = '+';
    if (at() == '+' || at() == '-') op = linebuf[pos++];
    // The first operator is the sign (or the implicit "+") of the first term.
    for (unsigned level = 0; isOperator(op); level = 1) {
        uint16_t t = termIn<kExtended>();
        switch (op) {
        case '+': acc = uint16_t(acc + t), levels |= level << 1; break;
        case '-': acc = uint16_t(acc - t), levels |= level << 1; break;
        case '*': acc = uint16_t(uint32_t(acc) * t), levels |= level; break;
        case '&': acc = acc & t, levels |= level << 2; break;
        case '|': acc = acc | t, levels |= level << 3; break;
        case '/': acc = apply('/', acc, t), levels |= level; break;
        }
        op = linebuf[pos++];
    }
    --pos;  // back onto the character that ended the expression
    if (pass == 2 && !quiet_ && (levels & (levels - 1)) && errcnt == reports)
        checkOrder(start, acc, false);
    return acc;
}

uint16_t Engine::apply(char op, uint16_t a, uint16_t b) {
    switch (op) {
    case '+': return uint16_t(a + b);
    case '-': return uint16_t(a - b);
    case '*': return uint16_t(uint32_t(a) * b);
    case '&': return a & b;
    case '|':
    case '!': return a | b;
    case '^': return a ^ b;
    case '<': return b > 15 ? 0 : uint16_t(a << b);
    case '>': return b > 15 ? 0 : uint16_t(a >> b);
    case '/':
        if (b != 0) return uint16_t(a / b);
        // In pass 1 a symbol defined further down still counts as 0; pass 2
        // decides whether the divisor really is zero.
        if (pass == 2 && !quiet_) throw ZeroDivisor(lineno);
        return 0;
    default: return a;
    }
}

// Binary operators from `minLevel` on: by precedence when `ordered`, else
// strictly from left to right.
uint16_t Engine::binary(int minLevel, bool ordered) {
    uint16_t acc = unary();
    for (;;) {
        int width;
        Level level = levelAt(linebuf + pos, dialect.operators, dialect.bangOr, width);
        if (level == kNone || (ordered && level < minLevel)) return acc;
        exprLevels_ |= 1u << level;
        char op = linebuf[pos];
        pos += width;
        uint16_t rhs = ordered ? binary(level + 1, true) : unary();
        acc = apply(op, acc, rhs);
    }
}

// A term with its unary operators, or an expression in parentheses.  The
// default dialect has only a sign at the start of the whole expression.
uint16_t Engine::unary() {
    char c = at();
    if (c == '+' || c == '-' || ((c == '~' || c == '(') && dialect.operators) ||
        (c == '^' && dialect.caretComplement)) {
        bool atStart = exprStart_ == pos;
        if (!dialect.operators && !atStart && c != '^') return term();
        ++pos;
        if (c == '(') {
            uint16_t v = binary(kOr, dialect.precedence);
            if (at() == ')')
                ++pos;
            else
                error(kErrSyntax);
            return v;
        }
        uint16_t v = unary();
        if (c == '-') return uint16_t(-v);
        if (c == '~' || c == '^') return uint16_t(~v);
        return v;
    }
    return term();
}

// Evaluates the expression at `start` once more in the other order, silently,
// and warns when the two values differ.
void Engine::checkOrder(int start, uint16_t value, bool ordered) {
    int end = pos;
    uint32_t ref = maxref;
    int sym = symidx;
    quiet_ = true;
    pos = start;
    exprStart_ = start;
    uint16_t other = binary(kOr, !ordered);
    exprStart_ = -1;
    quiet_ = false;
    pos = end;
    maxref = ref;
    symidx = sym;
    if (other == value) return;
    uint16_t leftToRight = ordered ? other : value;
    uint16_t byPrecedence = ordered ? value : other;
    Line text;
    text.add(std::string_view(linebuf + start, std::size_t(end - start)))
        .add(" depends on the order of evaluation: left to right gives $")
        .hex(leftToRight, 4)
        .add(", operator precedence $")
        .hex(byPrecedence, 4)
        .add(ordered ? "; precedence is in force" : "; left to right is in force");
    warn(text.view(), WarningKind::kEvaluationOrder, start, end);
}

// The value of the name in lblbuf; an undefined name is reported and
// marks the expression as forward.
inline uint16_t Engine::symbolValue(const char* spelled, int length) {
    if (!srchlabel()) {
        if (condZero_) [[unlikely]]
            return 0;
        error(kErrUndefined);
        maxref = kForwardMark;
        if (pass == 1) noteMissing();
        return 0;
    }
    const Symbol& s = symbols[symidx];
    // In a condition of OS-9 sources a name first defined further down is
    // not yet defined: 0 in every pass, so that both passes take one branch.
    if (condZero_ && s.created > lineno) [[unlikely]]
        return 0;
    if (s.line > maxref) maxref = s.line;
    if (s.line == kForwardMark && tracking_) [[unlikely]]
        noteEarlyRead();
    // Written otherwise than on the line that created the name?
    if (pass == 2 && spelledOtherwise(s, spelled, length)) [[unlikely]]
        checkCase(spelled, length);
    return s.val;
}

// A term; the default dialect's reading is an instance of its own.
uint16_t Engine::term() { return ext_ ? termIn<true>() : termIn<false>(); }

// Always inlined into the left-to-right loop, where every term of the
// default dialect passes; GCC cannot promise it for the call through term()
// and would say so on every build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
template <bool kExtended> uint16_t Engine::termIn() {
    char c = upch(linebuf[pos++]);
    if (isDigit(c)) {
        int length;
        if (kExtended && dialect.localLabels && localName(linebuf + pos - 1, length)) {
            std::memcpy(lblbuf, linebuf + pos - 1, std::size_t(length));
            scopeName(length);
            const int start = pos - 1;
            pos += length - 1;
            uint16_t v = symbolValue(linebuf + pos - length, length);
            noteMoved();
            if (facts) [[unlikely]]
                noteReference(start);
            return v;
        }
        if (kExtended && dialect.radixSuffixes) {
            // A run of hexadecimal digits closed by H is a hexadecimal number.
            int end = pos;
            while (isDigit(linebuf[end]) ||
                   (upch(linebuf[end]) >= 'A' && upch(linebuf[end]) <= 'F'))
                ++end;
            if (upch(linebuf[end]) == 'H') {
                --pos;
                uint16_t v = 0;
                for (; pos < end; ++pos) {
                    char d = upch(linebuf[pos]);
                    v = uint16_t(v * 16 + (isDigit(d) ? d - '0' : d - 'A' + 10));
                }
                ++pos;  // the H
                return v;
            }
        }
        uint16_t v = uint16_t(c - '0');
        while (isDigit(at())) v = uint16_t(v * 10 + (linebuf[pos++] - '0'));
        return v;
    }
    if ((c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
        (kExtended && (c == '@' || c == '?') && atLocalStart(c))) {
        const char* p = linebuf + pos;
        const char* const spelled = p - 1;
        if (kExtended && c == '.' && dialect.dataDot && !continuesTerm(*p)) {
            movedRead_ = true;
            return dataAddress();
        }
        const int keep = kExtended ? dialect.nameLength() : 8;
        const bool exact = kExtended && dialect.caseSensitive;
        bool local = kExtended && (c == '@' || c == '?');
        int n = 0;
        lblbuf[n++] = exact ? *spelled : c;
        for (;; ++p) {
            char d = upch(*p);
            if (!((d >= 'A' && d <= 'Z') || isDigit(d) || d == '_' || d == '.' || d == '$')) {
                if (!(kExtended && (d == '@' || d == '?') && dialect.atLocals)) break;
                local = true;
            }
            if (n < keep) lblbuf[n++] = exact ? *p : d;
        }
        lblbuf[n] = '\0';
        if (kExtended && local) blockName(n);
        if (kExtended && *p == '{' && dialect.structs && sizeOfName(p)) {
            const uint16_t v = symbolValue(spelled, int(linebuf + pos - spelled));
            if constexpr (kExtended) noteMoved();
            return v;
        }
        int length = int(p - spelled);
        if (length > keep && pass == 2) checkFold(spelled, length);
        pos = int(p - linebuf);
        uint16_t v = symbolValue(spelled, length);
        if constexpr (kExtended) noteMoved();
        if (facts) [[unlikely]]
            noteReference(int(spelled - linebuf));
        return v;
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
    case '@':
        if (!kExtended || !dialect.radixSuffixes) break;
        {
            uint16_t v = 0;
            while (at() >= '0' && at() <= '7') v = uint16_t(v * 8 + (linebuf[pos++] - '0'));
            return v;
        }
    case '"':
        if (!kExtended || !dialect.twoCharConstants) break;
        return twoCharacters();
    case '\'': {
        char d = at();
        if (d == '\0') return 0x20;
        ++pos;
        if (kExtended && dialect.closingQuote && at() == '\'') ++pos;
        return uint8_t(d);
    }
    case '*':
        if (pstype == kFcb || pstype == kFdb) checkStar();
        if constexpr (kExtended) movedRead_ = true;
        return loc;
    case '<':
    case '>':
        if (kExtended && dialect.anonymousLabels) {
            int width;
            if (anonymousRef(pos - 1, width)) {
                pos += width - 1;
                movedRead_ = true;
                return anonymousValue(c, width);
            }
        }
        break;
    default: break;
    }
    error(kErrSyntax);
    if (c == '\0') --pos;  // a term never passes the end of the line
    return 0;
}
#pragma GCC diagnostic pop

}  // namespace orvex
