// Pseudo-operations: origin, data, symbol values, reserved space, direct page.
#include "engine/engine.h"

namespace orvex {

namespace {

bool endsOperand(char c) { return c == '\0' || c == ' ' || c == '\t'; }

}  // namespace

void Engine::pseudo() {
    codelen = 0;  // the type code that srchopc placed is not object code
    switch (pstype) {
    case kOrg:
        val = expr();
        if (forward()) error(kErrForward);
        loc = val;
        if (pass == 1 && haslabel) symbols[curlabel].val = loc;
        break;

    case kFcc: {
        char delim = at();
        if (delim == '\0') {
            error(kErrSyntax);
            break;
        }
        ++pos;
        bool overflow = false;
        char c;
        while ((c = linebuf[pos]) != '\0' && c != delim) {
            if (codelen < kCodeMax)
                code[codelen++] = uint8_t(c);
            else
                overflow = true;
            ++pos;
        }
        // A string longer than a line's 64 bytes keeps its first 64.
        if (overflow) error(kErrRange);
        if (c == delim) ++pos;
        if (!endsOperand(linebuf[pos])) error(kErrSyntax);
        break;
    }

    case kFdb:
    case kFcb: {
        // "*" in the k-th item is the address of that item.
        uint16_t start = loc;
        bool words = pstype == kFdb;
        char c;
        do {
            val = expr();
            if (words) {
                code[codelen++] = uint8_t(val >> 8);
                code[codelen++] = uint8_t(val);
                loc = uint16_t(loc + 2);
            } else {
                code[codelen++] = uint8_t(val);
                loc = uint16_t(loc + 1);
            }
            c = linebuf[pos++];
        } while (c == ',' && codelen < kCodeMax);
        if (!endsOperand(c)) error(kErrSyntax);
        loc = start;
        break;
    }

    case kEqu:
    case kSet:
        val = expr();
        if (!haslabel) {
            error(kErrNoLabel);
            break;
        }
        symbols[curlabel].val = val;
        symbols[curlabel].line = forward() ? kForwardMark : lineno;
        break;

    case kRmb:
        val = expr();
        if (forward()) error(kErrForward);
        break;

    case kSetdp:
        val = expr();
        if (val > 255) error(kErrRange);
        if (forward()) error(kErrForward);
        dp = uint8_t(val);
        break;

    default:  // PAG, END, TTL, NAM, SPC, OPT: the operand is not read
        break;
    }
}

}  // namespace orvex
