// Instruction operands: immediates, branches, register lists and pairs; memory
// operands go on to memop.
#include "engine/engine.h"

namespace orvex {

namespace {

bool endsOperand(char c) { return c == '\0' || c == ' ' || c == '\t'; }

bool is8bit(int reg) { return reg <= 3; }

}  // namespace

// Reads the character behind an operand: the end of the line, a blank or a
// tab completes it, and what follows is comment.
bool Engine::endOfOperand() {
    char c = at();
    if (c != '\0') ++pos;
    if (endsOperand(c)) return true;
    error(kErrSyntax);
    return false;
}

void Engine::operand(bool hasopc, int cls) {
    if (!hasopc) return;
    switch (cls) {
    case kPseudo: pseudo(); break;

    case kInherent:  // the row's bytes are the instruction; the rest is comment
        break;

    case kData8:
    case kData16:
        indirect = 0;
        if (at() != '#') {
            memop(adjdata, false);
            break;
        }
        ++pos;
        val = expr();
        if (cls == kData8) {
            if (val > 255) error(kErrRange);
        } else {
            append(uint8_t(val >> 8));
        }
        append(uint8_t(val));
        endOfOperand();
        break;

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
        char c;
        do {
            int reg = getreg(regname);
            if (reg < 0) {
                error(kErrSyntax);
                return;
            }
            postbyte |= regbit[reg];
            c = at();
            if (c != '\0') ++pos;
        } while (c == ',');
        append(postbyte);
        if (!endsOperand(c)) error(kErrSyntax);
        break;
    }

    case kRegPair: {
        int first = getreg(regname);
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
        int second = getreg(regname);
        if (second < 0) {
            error(kErrSyntax);
            return;
        }
        if (is8bit(first) != is8bit(second)) {
            error(kErrRegSize);
            return;
        }
        append(uint8_t(regcode[first] * 16 + regcode[second]));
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
        val = expr();
        if (val > 255) error(kErrRange);
        append(uint8_t(val));
        endOfOperand();
        break;
    }

    default:  // not in the table: the driver reports it
        break;
    }
}

}  // namespace orvex
