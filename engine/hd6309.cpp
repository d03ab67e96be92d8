// The Hitachi 6309's operands that the 6809 has no form for: TFM, the bit
// transfers, the memory instructions with an immediate byte, LDQ's 32-bit
// immediate and FQB.  Its register pairs are read with the 6809's in
// operand.cpp, its indexed modes with the others in addressing.cpp.
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/operators.h"

namespace orvex {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    c = Engine::upch(c);
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

}  // namespace

void Engine::operand6309(int cls) {
    switch (cls) {
    case kLdq: ldq(); break;
    case kTfm: tfm(); break;
    case kBitTransfer: bitTransfer(); break;
    case kMemImm: memoryImmediate(); break;
    default: break;
    }
}

// TFM r+,r+ / r-,r- / r+,r / r,r+: a block move through D, X, Y, U or S.
void Engine::tfm() {
    int regs[2];
    char steps[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            if (at() != ',') {
                error(kErrSyntax);
                return;
            }
            ++pos;
            afterComma();
        }
        regs[i] = pairRegister();
        if (regs[i] < 0) {
            error(kErrSyntax);
            return;
        }
        steps[i] = at() == '+' || at() == '-' ? linebuf[pos++] : ' ';
    }
    int form = -1;
    if (steps[0] == '+' && steps[1] == '+') form = 0;
    if (steps[0] == '-' && steps[1] == '-') form = 1;
    if (steps[0] == '+' && steps[1] == ' ') form = 2;
    if (steps[0] == ' ' && steps[1] == '+') form = 3;
    // Only D, X, Y, U and S (codes 0 to 4) may point at the blocks.
    if (form < 0 || regs[0] > 4 || regs[1] > 4) {
        error(kErrSyntax);
        return;
    }
    lastOpcode() = uint8_t(lastOpcode() + form);
    append(uint8_t(regs[0] * 16 + regs[1]));
    endOfOperand();
}

// BAND A,1,2,addr: the register (CC, A or B), a bit of it, a bit of the
// byte at the direct address; all in one postbyte and the address byte.
void Engine::bitTransfer() {
    int reg = getreg(bitregname);
    if (reg < 0) {
        error(kErrSyntax);
        return;
    }
    uint8_t postbyte = uint8_t(reg << 6);
    for (int shift : {3, 0}) {
        if (at() != ',') {
            error(kErrSyntax);
            return;
        }
        ++pos;
        afterComma();
        uint16_t bit = expr();
        if (bit > 7) error(kErrRange);
        postbyte = uint8_t(postbyte | (bit & 7) << shift);
    }
    if (at() != ',') {
        error(kErrSyntax);
        return;
    }
    ++pos;
    afterComma();
    // The address is direct only: "<" takes its low byte as it stands,
    // otherwise it must lie in the direct page.
    bool forced = at() == '<';
    if (forced) ++pos;
    val = expr();
    if (!forced && (val >> 8) != dp) error(kErrRange);
    append(postbyte);
    append(uint8_t(val));
    endOfOperand();
}

// OIM #v,addr: the immediate byte stands between the opcode and the memory
// operand.  The opcode is built in the second byte and the two swapped
// afterwards, so that a PCR offset counts the immediate byte in.
void Engine::memoryImmediate() {
    if (at() != '#') {
        error(kErrSyntax);
        return;
    }
    ++pos;
    if (dialect.blankAfterHash) skipspc();
    const int start = pos;
    uint16_t v = expr();
    if (!fitsByte(v) && !(dialect.complementByte && complementFirst(start))) error(kErrRange);
    if (at() != ',') {
        error(kErrSyntax);
        return;
    }
    ++pos;
    afterComma();
    code[1] = code[0];
    code[0] = uint8_t(v);
    codelen = 2;
    indirect = 0;
    memop(adjmemimm, false);
    std::swap(code[0], code[1]);
}

// LDQ: the memory forms as LDD's on page 2, and the immediate of 32 bits
// under an opcode of its own on page 1.
void Engine::ldq() {
    indirect = 0;
    if (at() != '#') {
        memop(adjdata, false);
        return;
    }
    ++pos;
    if (dialect.blankAfterHash) skipspc();
    uint32_t v = expr32();
    codelen = 0;
    append(kLdqImmediate);
    for (int shift = 24; shift >= 0; shift -= 8) append(uint8_t(v >> shift));
    val = uint16_t(v);
    endOfOperand();
}

// FQB: 32-bit words, high byte first.  More than the line's 64 bytes: the
// first 64 are kept, as with FCB.
void Engine::quadWords() {
    bool full = false;
    char c;
    do {
        uint32_t v = expr32();
        if (codelen + 4 > kCodeMax)
            full = true;
        else
            for (int shift = 24; shift >= 0; shift -= 8) append(uint8_t(v >> shift));
        c = itemEnd();
    } while (c == ',' && !full);
    listEnd(full, c);
}

// An expression evaluated to 32 bits, for LDQ's immediate and FQB: numbers
// keep all 32 bits, names and characters are 16-bit values as everywhere,
// and the operators group as the 16-bit reader groups them.  A number of
// more than 32 bits is out of range.
uint32_t Engine::expr32() {
    maxref = 0;
    wideOverflow_ = false;
    exprStart_ = pos;  // without the extended operators a sign stands only here
    uint32_t v = binary32(kOr, dialect.precedence);
    exprStart_ = -1;
    if (wideOverflow_) error(kErrRange);
    return v;
}

uint32_t Engine::binary32(int minLevel, bool ordered) {
    uint32_t acc = unary32();
    for (;;) {
        int width;
        Level level = levelAt(linebuf + pos, dialect.operators, dialect.bangOr, width);
        if (level == kNone || (ordered && level < minLevel)) return acc;
        char op = linebuf[pos];
        pos += width;
        uint32_t rhs = ordered ? binary32(level + 1, true) : unary32();
        acc = apply32(op, acc, rhs);
    }
}

uint32_t Engine::unary32() {
    char c = at();
    if (c == '+' || c == '-' || ((c == '~' || c == '(') && dialect.operators) ||
        (c == '^' && dialect.caretComplement)) {
        if (!dialect.operators && exprStart_ != pos && c != '^') return term32();
        ++pos;
        if (c == '(') {
            uint32_t v = binary32(kOr, dialect.precedence);
            if (at() == ')')
                ++pos;
            else
                error(kErrSyntax);
            return v;
        }
        uint32_t v = unary32();
        if (c == '-') return 0u - v;
        if (c == '~' || c == '^') return ~v;
        return v;
    }
    return term32();
}

uint32_t Engine::apply32(char op, uint32_t a, uint32_t b) {
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '&': return a & b;
    case '|':
    case '!': return a | b;
    case '^': return a ^ b;
    case '<': return b > 31 ? 0 : a << b;
    case '>': return b > 31 ? 0 : a >> b;
    case '/':
        if (b != 0) return a / b;
        // As in the 16-bit reader: pass 2 decides whether the divisor is zero.
        if (pass == 2 && !quiet_) throw ZeroDivisor(lineno);
        return 0;
    default: return a;
    }
}

// A number of up to 32 bits; anything else is a term of the 16-bit reader.
uint32_t Engine::term32() {
    char c = at();
    int base = 0;
    int end = -1;  // where a number closed by H ends
    if (c == '$') {
        base = 16;
    } else if (c == '%') {
        base = 2;
    } else if (c == '@' && dialect.radixSuffixes) {
        base = 8;
    } else if (isDigit(c)) {
        int length;
        if (dialect.localLabels && localName(linebuf + pos, length)) return term();
        base = 10;
        if (dialect.radixSuffixes) {
            int p = pos;
            while (digitValue(linebuf[p]) < 16) ++p;
            if (upch(linebuf[p]) == 'H') {
                base = 16;
                end = p;
            }
        }
        --pos;  // no prefix to pass
    }
    if (base == 0) return term();
    ++pos;
    uint64_t v = 0;
    for (int d; (d = digitValue(at())) < base && (end < 0 || pos < end); ++pos) {
        v = v * unsigned(base) + unsigned(d);
        if (v > 0xFFFFFFFFu) {
            wideOverflow_ = true;
            v &= 0xFFFFFFFFu;
        }
    }
    if (end >= 0) ++pos;  // the H
    return uint32_t(v);
}

// A mnemonic the table does not know: when the 6309's switch is off and it
// is one of the 6309's, the run's first such line is kept for a hint.
void Engine::noteUnknown() {
    if (dialect.cpu6309 || hint6309.kind != HintKind::kNone) return;
    for (const ExtendedOpcode& row : hd6309table) {
        if (!namecmp(row.op.name, opcbuf)) continue;
        hint6309.kind = HintKind::k6309;
        hint6309.line = lineno;
        hint6309.origin = at_;
        for (const char* p = row.op.name; *p; ++p) hint6309.detail += upch(*p);
        return;
    }
}

}  // namespace orvex
