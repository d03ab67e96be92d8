// Memory operands: direct, extended, every indexed form and their indirect
// forms.  Where the value allows, the shortest form is chosen; a forward
// reference takes the longest, so that both passes give the line one size.
#include <string>

#include "engine/engine.h"

namespace orvex {

namespace {

// Addressing-mode codes returned by index().
enum Mode {
    kNoMode = -1,
    kZeroOffset = 0,    // ,R
    kPostInc = 1,       // ,R+
    kPostInc2 = 2,      // ,R++
    kPreDec = 3,        // ,-R
    kPreDec2 = 4,       // ,--R
    kAccA = 5,          // A,R
    kAccB = 6,          // B,R
    kAccD = 7,          // D,R
    kLongAddr = 8,      // >expr
    kLongOffset = 9,    // >expr,R
    kShortAddr = 10,    // <expr
    kShortOffset = 11,  // <expr,R
    kAddr = 12,         // expr
    kOffset = 13,       // expr,R
    kTinyOffset = 14,   // <<expr,R (extended syntax: the 5-bit offset, forced)
    // the 6309's, in the order of postbase6309
    kAccE = 15,       // E,R
    kAccF = 16,       // F,R
    kAccW = 17,       // W,R
    kWZero = 18,      // ,W
    kWOffset = 19,    // expr,W (always the 16-bit offset)
    kWPostInc2 = 20,  // ,W++
    kWPreDec2 = 21,   // ,--W
};

// Positions in idxname (and idxname6309, which goes on after PCR).
constexpr int kRegX = 3, kRegS = 6, kRegPcr = 7;
constexpr int kRegE = 8, kRegW = 10;       // in idxname6309 only
constexpr uint8_t kPcr = kRegPcr - kRegX;  // idxreg of PCR

bool isIndexReg(int r) { return r >= kRegX && r <= kRegS; }
bool isIndexOrPcr(int r) { return r >= kRegX && r <= kRegPcr; }

bool fits5(uint16_t v) { return v >= 0xFFF0 || v <= 0x000F; }

// Characters that may continue a name after its letters.
bool continuesName(char c) { return (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '$'; }
bool fits8(uint16_t v) { return v >= 0xFF80 || v <= 0x007F; }

}  // namespace

void Engine::memop(const AdjustTable& adj, bool lea) {
    pcConst_ = false;
    leaOperand_ = lea;
    if (at() == '[') {
        ++pos;
        indirect = 0x10;
    }
    int mode;
    if (ext_ && (at() == '<' || at() == '>') && anonymousOperand()) {
        exprAt_ = pos;
        val = expr();  // "<" or ">" alone names an anonymous label: no forcing prefix
        mode = kAddr;
    } else {
        mode = index();
    }
    if (indirect) {
        char c = at();
        if (c != '\0') ++pos;
        if (c != ']') error(kErrSyntax);
        if (mode == kPostInc || mode == kPreDec) error(kErrSyntax);  // no [,R+] or [,-R]
    } else if (lea && (mode == kLongAddr || mode == kShortAddr || mode == kAddr)) {
        error(kErrSyntax);  // LEA needs an indexed operand
    }
    bldaddr(mode, adj);
    endOfOperand();
}

// Reads a run of letters and returns its position in `names`, or -1.  An
// empty run leaves pos where it was; a run that is no name stays read.
int Engine::getreg(const char* const* names) {
    const char* const start = linebuf + pos;
    const char* p = start;
    int n = 0;
    bool tooLong = false;
    for (char c; (c = lowch(*p)) >= 'a' && c <= 'z'; ++p) {
        if (n < 15)
            lblbuf[n++] = c;
        else
            tooLong = true;
    }
    lblbuf[n] = '\0';
    pos = int(p - linebuf);
    if (n == 0 || tooLong) return -1;
    for (int i = 0; names[i]; ++i) {
        if (!namecmp(names[i], lblbuf)) continue;
        if (continuesName(*p)) {
            // D64IRQ or X_OUT: a name that begins with a register's letters.
            if (dialect.registerLikeNames) return -1;
            warnRegister(start, names[i]);
        }
        return i;
    }
    return -1;
}

void Engine::warnRegister(const char* name, const char* reg) {
    if (pass != 2 || warnedLine_ || quiet_) return;
    warnedLine_ = true;
    const char* end = name;
    while ((*end >= 'A' && *end <= 'Z') || (*end >= 'a' && *end <= 'z') || continuesName(*end))
        ++end;
    std::string text(name, std::size_t(end - name));
    text += " is read as the register ";
    for (const char* r = reg; *r; ++r) text += upch(*r);
    text += ", not as a name";
    warn(text, WarningKind::kRegisterName, int(name - linebuf), int(end - linebuf));
}

// "PC" after the comma of an indexed operand (the extended syntax's
// constant offset from the program counter); getreg has left it in lblbuf.
bool Engine::namedPc() const {
    return dialect.indexedForms && namecmp("pc", lblbuf) && !continuesName(at());
}

// The forms that name an index register with no expression: R, R+, R++, -R, --R.
// R, R+ or R++ after the index register `r` has been read.
int Engine::registerMode(int r) {
    idxreg = uint8_t(r - kRegX);
    if (at() != '+') return kZeroOffset;
    ++pos;
    if (at() != '+') return kPostInc;
    ++pos;
    return kPostInc2;
}

int Engine::getmode() {
    int start = pos;
    if (at() == '-') {
        ++pos;
        int mode = kPreDec;
        if (at() == '-') {
            ++pos;
            mode = kPreDec2;
        }
        int r = getreg(idxnames_);
        if (isIndexReg(r)) {
            idxreg = uint8_t(r - kRegX);
            return mode;
        }
        if (r == kRegW && mode == kPreDec2) return kWPreDec2;
    } else {
        int r = getreg(idxnames_);
        if (isIndexReg(r)) return registerMode(r);
        if (r == kRegW) {
            int mode = wMode();
            if (mode != kNoMode) return mode;
        }
    }
    pos = start;
    return kNoMode;
}

// Always inlined into memop, its one caller, as the default dialect's
// readers are; GCC cannot promise it for a member declared in the header
// and would say so on every build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
int Engine::index() {
    int start = pos;
    char c = at();
    if (c == ',') {
        ++pos;
        afterComma();
        return getmode();
    }
    if (c == '<' || c == '>') {
        ++pos;
        bool tiny = c == '<' && at() == '<' && dialect.indexedForms;
        if (tiny) ++pos;
        val = expr();
        if (at() != ',') return tiny ? kNoMode : c == '<' ? kShortAddr : kLongAddr;
        ++pos;
        afterComma();
        int r = getreg(idxnames_);
        if (tiny) {
            if (!isIndexReg(r)) {
                pos = start;
                return kNoMode;
            }
            idxreg = uint8_t(r - kRegX);
            return kTinyOffset;
        }
        if (isIndexOrPcr(r) || namedPc()) {
            pcConst_ = r < 0 && !dialect.pcAsPcr;  // n,PC: an offset, or as n,PCR
            idxreg = r < 0 ? kPcr : uint8_t(r - kRegX);
            return c == '<' ? kShortOffset : kLongOffset;
        }
        if (r == kRegW && c == '>') return kWOffset;  // W has no 8-bit offset
        pos = start;
        return kNoMode;
    }

    // Register names come before expressions: A, B and D (and the 6309's
    // E, F and W) must be offsets.
    int r = getreg(idxnames_);
    if ((r >= 0 && r < kRegX) || r >= kRegE) {
        if (at() == ',') {
            ++pos;
            afterComma();
            int base = getreg(idxnames_);
            if (isIndexReg(base)) {
                idxreg = uint8_t(base - kRegX);
                return r < kRegX ? kAccA + r : kAccE + (r - kRegE);
            }
        }
        pos = start;
        return kNoMode;
    }
    // X, Y, U or S at the start is the register itself (what getmode would
    // read again); no letters at all may still be -R or --R.
    if (isIndexReg(r)) return registerMode(r);
    if (pos == start) {
        int mode = getmode();
        if (mode != kNoMode) return mode;
    }
    pos = start;

    exprAt_ = start;
    val = expr();
    zeroDigit_ = pos == start + 1 && linebuf[start] == '0';
    if (at() != ',') return kAddr;
    ++pos;
    afterComma();
    r = getreg(idxnames_);
    if (isIndexOrPcr(r) || namedPc()) {
        pcConst_ = r < 0 && !dialect.pcAsPcr;  // n,PC: an offset, or as n,PCR
        idxreg = r < 0 ? kPcr : uint8_t(r - kRegX);
        return kOffset;
    }
    if (r == kRegW) return kWOffset;
    pos = start;
    return kNoMode;
}
#pragma GCC diagnostic pop

// ,W or ,W++ once W has been read: the 6309 has no ,W+ (nor ,-W).
int Engine::wMode() {
    if (at() != '+') return kWZero;
    ++pos;
    if (at() != '+') return kNoMode;
    ++pos;
    return kWPostInc2;
}

void Engine::bldaddr(int mode, const AdjustTable& adj) {
    if (mode == kNoMode) {
        error(kErrSyntax);
        return;
    }
    const uint8_t R = uint8_t(idxreg * 32);
    const uint8_t I = indirect;
    auto extendedIndirect = [&] {
        lastOpcode() |= adj[4];
        append(0x9F);
        append(uint8_t(val >> 8));
        append(uint8_t(val));
    };
    // A zero offset is the no-offset form ,R unless the dialect keeps the
    // written offset (`keep`): then 0,X is the 5-bit form with offset 0.
    auto shortPostbyte = [&](bool keep) {
        append(val == 0 && !keep ? uint8_t(0x84 + R) : uint8_t((val & 0x1F) + R));
    };
    // The default dialect's <n,R takes the 5-bit form where the value allows.
    auto tinyByValue = [&] {
        valueSized_ |= movedRead_;
        return fits5(val) && !forward() && I == 0;
    };

    switch (mode) {
    case kLongAddr:
        if (I) return extendedIndirect();
        lastOpcode() |= adj[5];
        append(uint8_t(val >> 8));
        append(uint8_t(val));
        return;

    case kShortAddr:  // the high byte is dropped without a check against dp
        if (I) return extendedIndirect();
        lastOpcode() |= adj[1];
        append(uint8_t(val));
        return;

    case kAddr:
        if (I) return extendedIndirect();
        if (choosing() && forward()) [[unlikely]]
            noteChoice(0);
        if (!sizeForward(movedRead_ || dpMoves_) && (val >> 8) == dp) {
            lastOpcode() |= adj[1];
            append(uint8_t(val));
        } else {
            lastOpcode() |= adj[5];
            append(uint8_t(val >> 8));
            append(uint8_t(val));
        }
        return;

    case kLongOffset:
        lastOpcode() |= adj[4];
        if (idxreg == kPcr) {
            append(uint8_t(0x8D + I));
            if (!pcConst_) val = uint16_t(val - (loc + codelen + 2));
        } else {
            append(uint8_t(0x89 + R + I));
        }
        append(uint8_t(val >> 8));
        append(uint8_t(val));
        return;

    case kShortOffset:
        lastOpcode() |= adj[4];
        if (idxreg == kPcr) {
            append(uint8_t(0x8C + I));
            if (!pcConst_) val = uint16_t(val - (loc + codelen + 1));
            if (!fits8(val)) error(kErrRange);
            append(uint8_t(val));
        } else if (!dialect.indexedForms && tinyByValue()) {
            shortPostbyte(false);
        } else {
            // The default dialect drops the high byte, unlike with PCR; the
            // extended syntax's "<" asks for the 8-bit offset and checks it.
            if (dialect.indexedForms && !fits8(val)) error(kErrRange);
            append(uint8_t(0x88 + R + I));
            append(uint8_t(val));
        }
        return;

    case kTinyOffset:  // no indirect form has a 5-bit offset
        lastOpcode() |= adj[4];
        if (I)
            error(kErrSyntax);
        else if (!fits5(val))
            error(kErrRange);
        append(uint8_t((val & 0x1F) + R));
        return;

    case kOffset:
        lastOpcode() |= adj[4];
        if (idxreg == kPcr) {
            uint16_t offset = pcConst_ ? val : uint16_t(val - (loc + codelen + 2));
            if (dialect.forcedSizes) [[unlikely]]
                noteLeaSpan();
            const bool forced = dialect.forcedSizes && leaOperand_ && forcedLong();
            if (choosing() && forward()) [[unlikely]]
                noteChoice(1, forced);
            if (!sizeForward(movedRead_ || !pcConst_) && fits8(offset) && !forced) {
                append(uint8_t(0x8C + I));
                append(uint8_t(offset));
            } else {
                append(uint8_t(0x8D + I));
                if (!pcConst_) offset = uint16_t(offset - 1);  // one byte longer
                append(uint8_t(offset >> 8));
                append(uint8_t(offset));
            }
            val = offset;
        } else {
            if (choosing() && forward()) [[unlikely]]
                noteChoice(2);
            if (!sizeForward(movedRead_) && fits8(val)) {
                if (fits5(val) && I == 0) {
                    // Where only the digit 0 keeps the 5-bit form, $0, Z or 1-1 give ,R.
                    shortPostbyte(dialect.keepZeroOffset ||
                                  (dialect.zeroDigitOffset && zeroDigit_));
                } else if (val == 0 && dialect.zeroDigitOffset && !zeroDigit_) {
                    append(uint8_t(0x84 + R + I));  // [Z,U] as [,U]: no indirect form has 5 bits
                } else {
                    append(uint8_t(0x88 + R + I));
                    append(uint8_t(val));
                }
            } else {
                append(uint8_t(0x89 + R + I));
                append(uint8_t(val >> 8));
                append(uint8_t(val));
            }
        }
        return;

    case kAccE:
    case kAccF:
    case kAccW:
        lastOpcode() |= adj[4];
        append(uint8_t(postbase6309[mode - kAccE][I ? 1 : 0] + R));
        return;

    case kWZero:
    case kWOffset:
    case kWPostInc2:
    case kWPreDec2:  // W as the base: its postbytes name no other register
        lastOpcode() |= adj[4];
        if (mode == kWOffset && dialect.zeroDigitOffset) {
            // W has no 5-bit offset, so there every zero, the digit 0 too, gives ,W.
            if (choosing() && forward()) [[unlikely]]
                noteChoice(3);
            if (!sizeForward(movedRead_) && val == 0) mode = kWZero;
        }
        append(postbase6309[mode - kAccE][I ? 1 : 0]);
        if (mode == kWOffset) {
            append(uint8_t(val >> 8));
            append(uint8_t(val));
        }
        return;

    default:  // 0..7: no offset bytes
        lastOpcode() |= adj[4];
        append(uint8_t(postbase[mode] + R + I));
        return;
    }
}

// A form chosen for a forward reference: the longest in the first pass,
// by the value of the pass before in a repeated one.
void Engine::noteChoice(uint8_t kind, bool forced) {
    SizeChoice c{linebuf,  dialect,  lineno,     scope_, block_, anonSeen_,
                 exprAt_,  loc,      dp,         kind,   0,      uint8_t(codelen),
                 indirect, pcConst_, zeroDigit_, forced};
    c.form = round_ == 1 ? (kind == 2 ? 2 : 1) : formOf(c, val);
    choices_.push_back(std::move(c));
}

// The form that the value `v` takes at the choice `c`: 0 the shortest.
uint8_t Engine::formOf(const SizeChoice& c, uint16_t v) const {
    switch (c.kind) {
    case 0: return (v >> 8) == c.dp ? 0 : 1;  // direct or extended
    case 1: {                                 // 8- or 16-bit PC-relative offset
        if (c.forced) return 1;
        uint16_t offset = c.pcConst ? v : uint16_t(v - (c.loc + c.codelen + 2));
        return fits8(offset) ? 0 : 1;
    }
    case 3: return v == 0 ? 0 : 1;  // ,W or the 16-bit offset
    default:                        // no or 5-bit offset, 8-bit, 16-bit
        if (!fits8(v)) return 2;
        if (c.indirect == 0 && fits5(v)) return 0;
        if (v == 0 && c.dialect.zeroDigitOffset && !c.zeroDigit) return 0;
        return 1;
    }
}

// True when every form that the pass just ended chose by a value of the
// pass before is the form that the values it ended with give.
bool Engine::choicesHold() {
    for (const SizeChoice& c : choices_) {
        std::size_t n = c.text.size() < std::size_t(kLineMax) ? c.text.size() : kLineMax;
        c.text.copy(linebuf, n);
        linebuf[n] = '\0';
        setDialect(c.dialect);
        lineno = c.line;
        loc = c.loc;
        dp = c.dp;
        scope_ = c.scope;
        block_ = c.block;
        anonSeen_ = c.anonSeen;
        pos = c.start;
        quiet_ = true;
        const uint16_t v = expr();
        quiet_ = false;
        if (formOf(c, v) != c.form) return false;
    }
    return true;
}

}  // namespace orvex
