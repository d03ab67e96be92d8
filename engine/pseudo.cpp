// Pseudo-operations: origin, data, symbol values, reserved space, direct
// page, and the extended syntax's data directives, start address and switch.
#include <cstring>

#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

void Engine::pseudo() {
    codelen = 0;  // the type code that srchopc placed is not object code
    const int start = pos;
    switch (pstype) {
    case kOrg:
        val = expr();
        if (forward()) error(kErrForward);
        checkGlued(start);
        if (moduleOrigin()) break;  // in a module ORG sets the data address
        loc = val;
        if (pass == 1 && haslabel) placeLabel(loc);
        // "! ORG $100": the anonymous label, like a named one, is the new
        // origin.  Only a line that defined one moves it: in a record type
        // "!" is a field, and the last anonymous label lies elsewhere.
        if (pass == 1 && anonymousLine_) anonymous_[anonSeen_ - 1].value = loc;
        break;

    case kFcc:
    case kFcn: {
        char delim = at();
        if (delim == '\0') {
            error(kErrSyntax);
            break;
        }
        ++pos;
        bool overflow = false;
        char c;
        while ((c = linebuf[pos]) != '\0' && c != delim) {
            if (codelen < stringMax())
                code[codelen++] = uint8_t(c);
            else
                overflow = true;
            ++pos;
        }
        if (pstype == kFcn) {  // the zero byte that ends the string
            if (codelen < stringMax())
                code[codelen++] = 0;
            else
                overflow = true;
        }
        if (c == delim) ++pos;
        if (pstype == kFcc && dialect.fccLists && c == delim && at() == ',') {
            ++pos;
            afterComma();
            fccItems(delim, overflow);
        }
        // A string longer than a line's 64 bytes keeps its first 64 (unless
        // strings have no limit).
        if (overflow) error(kErrRange);
        if (!endsOperand(linebuf[pos])) error(kErrSyntax);
        break;
    }

    case kFdb:
    case kFcb:
        if (dialect.dataDirectives || dialect.moreData || dialect.statementStar) {
            dataItems(pstype == kFdb);
            break;
        }
        {
            // "*" in the k-th item is the address of that item.
            uint16_t origin = loc;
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
                if (c == ',') afterComma();
            } while (c == ',' && codelen < kCodeMax);
            if (!endsOperand(c)) error(kErrSyntax);
            loc = origin;
        }
        break;

    case kEqu:
    case kSet:
        val = expr();
        checkGlued(start);
        if (!haslabel) {
            error(kErrNoLabel);
            break;
        }
        symbols[curlabel].val = val;
        symbols[curlabel].line = forward() ? kForwardMark : lineno;
        if (pstype == kSet) symbols[curlabel].variable = true;
        symbols[curlabel].round = round_;
        symbols[curlabel].fixed = fixedSymbol();
        if (forward()) noteForwardValue();
        break;

    case kRmb: {
        val = expr();
        if (forward()) error(kErrForward);
        checkGlued(start);
        // In a module the data address moves instead of the location counter.
        const bool data = moduleData();
        valueSized_ |= data || !fixedSymbol();
        break;
    }

    case kSetdp:
        val = expr();
        if (val > 255) error(kErrRange);
        if (forward()) error(kErrForward);
        checkGlued(start);
        dp = uint8_t(val);
        dpMoves_ = !fixedSymbol();
        break;

    case kOpt: option(); break;

    case kEnd:
        // END START: the address where the program starts, for the end record.
        if (dialect.endAddress && !endsOperand(at())) {
            uint16_t v = expr();
            if (!endOfOperand()) break;
            if (pass == 2) {
                hasStart = true;
                startaddr = v;
            }
        }
        break;

    case kInclude: includeFile(); break;
    case kIf:
    case kIfeq:
    case kIfgt:
    case kIfge:
    case kIflt:
    case kIfle:
    case kIfdef:
    case kIfndef:
    case kIfp1:
    case kElse:
    case kEndif: conditional(); break;
    case kMacro: macroDefinition(); break;
    case kEndm: error(kErrEndm); break;

    case kFcs: fcs(); break;
    case kFqb: quadWords(); break;

    case kOs9: os9Call(); break;
    case kDts: dateStamp(false); break;
    case kDtb: dateStamp(true); break;
    case kMod: moduleStart(); break;
    case kEmod: moduleEnd(); break;
    case kStruct: structStart(); break;
    case kEndstruct: structEnd(); break;
    case kPragma:
    case kStarPragma: switchWords(); break;
    case kFill: fill(false); break;
    case kZmb: fill(true); break;

    default:  // PAG, TTL, NAM, SPC and the ignored directives: the operand is not read
        break;
    }
    if (codelen > kCodeMax) [[unlikely]]
        longCode = true;
}

// OPT EXTENDED and OPT PRECEDENCE switch the extended syntax on from this
// line on, OPT KEEPZERO the written zero offset, OPT CASE case-sensitive
// names and OPT 6309 the 6309's instructions (each as its command-line
// switch does, keeping the others as they are).  The default dialect reads
// the first word only and passes over any other option without a word, as
// it always has; once an extension is on, every word of the list counts.
void Engine::option() {
    if (dialect.extended()) return switchWords();
    char word[20];
    int n = 0;
    for (int p = pos; n < 19; ++p) {
        char c = upch(linebuf[p]);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) break;
        word[n++] = c;
    }
    word[n] = '\0';
    if (endsOperand(linebuf[pos + n]) || linebuf[pos + n] == ',') {
        const DialectSwitch* s = optSwitch(word);
        if (!s) return;
        Dialect d = dialect;
        s->apply(d);
        setDialect(d);
        if (dialect.extended()) switchWords();  // the rest of the list, in the new dialect
    }
}

// FCB and FDB items of the extended syntax: expressions and "strings", one
// byte (FCB) or one word (FDB) for each character; in FCB also 'strings'
// of more than one character.  "*" in an item is the address of that item,
// or with statementStar the statement's, as in most other assemblers.
void Engine::dataItems(bool words) {
    const uint16_t origin = loc;
    const bool itemStar = !dialect.statementStar;
    const int size = words ? 2 : 1;
    bool full = false;
    auto put = [&](uint16_t v) {
        if (codelen + size > kCodeMax) {
            full = true;
            return;
        }
        if (words) code[codelen++] = uint8_t(v >> 8);
        code[codelen++] = uint8_t(v);
        if (itemStar) loc = uint16_t(loc + size);
    };
    char c;
    do {
        int close;
        if (at() == '"' && dialect.dataDirectives) {
            ++pos;
            while (at() != '\0' && at() != '"') put(uint8_t(linebuf[pos++]));
            if (at() == '"')
                ++pos;
            else
                error(kErrSyntax);
        } else if (!words && dialect.moreData && (close = quotedString()) > 0) {
            for (++pos; pos < close; ++pos) put(uint8_t(linebuf[pos]));
            ++pos;
        } else {
            put(expr());
        }
        c = itemEnd();
    } while (c == ',' && !full);
    // More than a line's 64 bytes: the first 64 are kept, as with FCC.
    listEnd(full, c);
    loc = origin;
}

// FCC 'MUL',EOT and FCC "AB",13,10: after FCC's string, more items, each
// a string in the same delimiter (or "..." or '...' as in FCB) or an
// expression giving one byte.
void Engine::fccItems(char delim, bool& overflow) {
    auto put = [&](uint16_t v) {
        if (codelen < stringMax())
            code[codelen++] = uint8_t(v);
        else
            overflow = true;
    };
    for (;;) {
        const char c = at();
        int close;
        if (c != '\'' && (c == delim || (c == '"' && dialect.dataDirectives))) {
            const char* end = std::strchr(linebuf + pos + 1, c);
            if (!end) {
                error(kErrSyntax);
                pos = int(std::strlen(linebuf));
                return;
            }
            for (++pos; linebuf + pos < end; ++pos) put(uint8_t(at()));
            ++pos;
        } else if ((close = quotedString()) > 0) {
            for (++pos; pos < close; ++pos) put(uint8_t(at()));
            ++pos;
        } else {
            put(expr());
        }
        if (at() != ',') return;
        ++pos;
        afterComma();
    }
}

// A '...' item at pos: the position of its closing quote, else 0.  The
// Motorola character constant comes first: ' and one character is a
// constant wherever what follows it (after an optional closing quote) can
// follow a term: a comma, the operand's end or an operator ('A,  'A'  ',
// ''  'A+1).  Only where that reading cannot hold is the item a string: two
// or more characters up to a quote that is itself followed by a comma or
// the operand's end ('MINE',$80).  Nothing is looked for beyond that quote.
int Engine::quotedString() const {
    const char* p = linebuf + pos;
    if (p[0] != '\'' || p[1] == '\0') return 0;
    const char* after = p + 2;
    if (*after == '\'' && dialect.closingQuote) ++after;
    if (after[0] == ',' || endsOperand(after[0]) || std::strchr("+-*/&|^<>!%=)", after[0]))
        return 0;
    const char* close = std::strchr(p + 2, '\'');
    if (!close || close - p < 3 || !(close[1] == ',' || endsOperand(close[1]))) return 0;
    return int(close - linebuf);
}

// A "*" in an FCB or FDB item: in a later item it is that item's address
// (unless statementStar), where sources written for other assemblers mean
// the statement's.  The items so far have moved loc on by their bytes.
void Engine::checkStar() {
    if (codelen == 0 || dialect.statementStar || pass != 2 || quiet_) return;
    static constexpr std::string_view kText = "* in a later item is that item's address $";
    // Once a line: the line's own warnings are the last ones.
    for (auto w = warnings.rbegin(); w != warnings.rend() && w->line == lineno; ++w)
        if (std::string_view(w->text).substr(0, kText.size()) == kText) return;
    Line text;
    text.add(kText).hex(loc, 4).add(", not the statement's $").hex(uint16_t(loc - codelen), 4);
    warn(text.view(), WarningKind::kStarInList, pos - 1, pos);  // the "*" just read
}

// FCS: a string whose last character has bit 7 set, the end mark many
// monitors' print routines look for.
void Engine::fcs() {
    char delim = at();
    if (endsOperand(delim)) {
        error(kErrSyntax);
        return;
    }
    ++pos;
    bool overflow = false;
    while (at() != '\0' && at() != delim) {
        if (codelen < stringMax())
            code[codelen++] = uint8_t(at());
        else
            overflow = true;
        ++pos;
    }
    if (at() != delim) {
        error(kErrSyntax);
        return;
    }
    ++pos;
    if (codelen > 0) code[codelen - 1] |= 0x80;
    if (overflow) error(kErrRange);
    if (!endsOperand(at())) error(kErrSyntax);
}

// FILL value,count and ZMB/BSZ/RZB count: a run of one byte, as long as
// the count says.  The run goes whole to the object file; the listing shows
// the bytes when they fit its code field, else the first line of them.
void Engine::fill(bool zeros) {
    uint16_t byte = 0;
    if (!zeros) {
        byte = expr();
        if (byte > 255 && byte < 0xFF80) error(kErrRange);
        if (at() != ',') {
            error(kErrSyntax);
            return;
        }
        ++pos;
        afterComma();
    }
    uint16_t count = expr();
    // The count decides the size of the line: it must be known in pass 1.
    if (forward()) error(kErrForward);
    endOfOperand();
    val = count;
    runbyte = uint8_t(byte);
    runlen = count;
    int shown = count <= kCodeMax ? count : 6;
    for (int i = 0; i < shown; ++i) code[codelen++] = runbyte;
}

}  // namespace orvex
