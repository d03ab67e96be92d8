// Instruction operands: immediates, branches, register lists and pairs; memory
// operands go on to memop.
#include <string>

#include "engine/engine.h"
#include "engine/span.h"

namespace orvex {

namespace {

// 16-bit registers have codes 0 to 7; the 6309's zero register goes with either size.
bool sizesMatch(int a, int b) {
    if (a == kZeroRegister || b == kZeroRegister) return true;
    return (a < 8) == (b < 8);
}

// The name of a register code, for messages: the 6309's names include the 6809's.
const char* pairName(int code) {
    for (int i = 0; i < k6309PairRegisters; ++i)
        if (paircode6309[i] == code) return pairname6309[i];
    return "0";
}

}  // namespace

// An 8-bit immediate: 0 to 255, and in the extended syntax also -128 to -1.
bool Engine::fitsByte(uint16_t v) const { return v <= 255 || (dialect.signedBytes && v >= 0xFF80); }

// Reads the character behind an operand: the end of the line, a blank or a
// tab completes it, and what follows is comment.
bool Engine::endOfOperand() {
    char c = at();
    if (c != '\0') ++pos;
    if (endsOperand(c)) return true;
    error(kErrSyntax);
    return false;
}

// EXG and TFR between an 8- and a 16-bit register: the processor does it
// (the 8-bit side reads as $FF or takes the low byte), but rarely is it meant.
void Engine::warnSizes(int first, int second) {
    if (pass != 2 || quiet_) return;
    std::string text = "register sizes differ: ";
    for (const char* r = pairName(first); *r; ++r) text += upch(*r);
    text += first >= 8 ? " has 8 bits, " : " has 16 bits, ";
    for (const char* r = pairName(second); *r; ++r) text += upch(*r);
    text += second >= 8 ? " 8" : " 16";
    const Span operand = fieldsOf(linebuf, ext_ && dialect.semicolonComments, pos).operand;
    warn(text, WarningKind::kRegisterSizes, operand.first, operand.last);
}

// A register of TFR, EXG, the 6309's register-to-register instructions and
// TFM: its code, or -1.  The 6309 adds W, V, E, F and the zero register.
int Engine::pairRegister() {
    if (!dialect.cpu6309) {
        int r = getreg(regname);
        return r < 0 ? -1 : regcode[r];
    }
    if (at() == '0') {
        ++pos;
        return kZeroRegister;
    }
    int r = getreg(pairname6309);
    return r < 0 ? -1 : paircode6309[r];
}

void Engine::operand(bool hasopc, int cls) {
    if (!hasopc) return;
    switch (cls) {
    case kPseudo: pseudo(); break;

    case kInherent:  // the row's bytes are the instruction; the rest is comment
        break;

    case kData8:
    case kData16: {
        indirect = 0;
        if (at() != '#') {
            memop(adjdata, false);
            break;
        }
        ++pos;
        if (dialect.blankAfterHash) skipspc();
        const int start = pos;
        val = expr();
        if (cls == kData8) {
            if (!fitsByte(val) && !(dialect.complementByte && complementFirst(start)))
                error(kErrRange);
        } else {
            append(uint8_t(val >> 8));
        }
        append(uint8_t(val));
        endOfOperand();
        break;
    }

    case kModify:
        indirect = 0;
        memop(adjmodify, false);
        break;
    case kStore:
        indirect = 0;
        memop(adjstore, false);
        break;
    case kLea:
        indirect = 0;
        memop(adjlea, true);
        break;

    case kBranch: {
        val = expr();
        uint16_t offset = uint16_t(val - loc - 2);
        if (offset >= 0x80 && offset <= 0xFF7F) error(kErrRange);
        append(uint8_t(offset));
        endOfOperand();
        break;
    }

    case kLongBranch: {
        val = expr();
        uint16_t offset = uint16_t(val - loc - codelen - 2);
        append(uint8_t(offset >> 8));
        append(uint8_t(offset));
        endOfOperand();
        break;
    }

    case kStack: {
        uint8_t postbyte = 0;
        if (dialect.emptyRegisterList && endsOperand(at())) {
            append(0);  // PSHS alone: no register
            break;
        }
        char c;
        do {
            int reg = getreg(regname);
            if (reg < 0) {
                error(kErrSyntax);
                return;
            }
            postbyte |= regbit[reg];
            c = itemEnd();
        } while (c == ',');
        append(postbyte);
        if (!endsOperand(c)) error(kErrSyntax);
        break;
    }

    case kRegPair: {
        int first = pairRegister();
        if (first < 0) {
            error(kErrSyntax);
            return;
        }
        char c = at();
        if (c != '\0') ++pos;
        if (c != ',') {
            error(kErrSyntax);
            return;
        }
        afterComma();
        int second = pairRegister();
        if (second < 0) {
            error(kErrSyntax);
            return;
        }
        if (!sizesMatch(first, second)) {
            if (!dialect.mixedRegisters) {
                error(kErrRegSize);
                return;
            }
            warnSizes(first, second);
        }
        append(uint8_t(first * 16 + second));
        endOfOperand();
        break;
    }

    case kCcImm: {
        char c = at();
        if (c != '\0') ++pos;
        if (c != '#') {
            error(kErrSyntax);
            append(0);
            return;
        }
        if (dialect.blankAfterHash) skipspc();
        const int start = pos;
        val = expr();
        if (!fitsByte(val) && !(dialect.complementByte && complementFirst(start))) error(kErrRange);
        append(uint8_t(val));
        endOfOperand();
        break;
    }

    case kMacroCall: macroCall(); break;
    case kInstance:
        val = types_[std::size_t(instanceType_)].size;
        moduleData();
        structInstance(instanceType_);
        endOfOperand();
        break;

    case kLdq:
    case kTfm:
    case kBitTransfer:
    case kMemImm: operand6309(cls); break;

    default:  // not in the table: the driver reports it
        break;
    }
}

}  // namespace orvex
