// The readings of OS-9 sources that are no module and no record type:
// comments where a field may begin, two-character constants, local names
// of a block, the OS9 system call, PRAGMA, and immediates of a complement.
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The six characters "pragma" at `p`, in any case.
bool spellsPragma(const char* p) {
    static constexpr char kWord[] = "pragma";
    for (int i = 0; i < 6; ++i)
        if ((p[i] | 0x20) != kWord[i]) return false;
    return true;
}

}  // namespace

// At the start of the mnemonic field: a "*" begins a comment (not the
// "*PRAGMA" directive).  A ";" there already ends the field.
bool Engine::starField() const {
    if (at() != '*') return false;
    return !(dialect.pragmas && spellsPragma(linebuf + pos + 1));
}

// "@" or "?" where a term begins: a local name (err@, @loop, ?x), unless
// "@" starts an octal number.
bool Engine::atLocalStart(char c) const {
    if (!dialect.atLocals) return false;
    char d = at();
    return isLetter(d) || d == '_' || d == '@' || d == '?' || (c == '?' && d >= '0' && d <= '9');
}

// Makes the name in lblbuf[0, length), which holds "@" or "?", the name of
// its block's symbol: the block's number goes behind it in braces, which no
// written name holds.
void Engine::blockName(int length) {
    Line suffix;
    suffix.add('{').dec(block_).add('}');
    std::string_view s = suffix.view();
    const int room = kNameMax - int(s.size());
    if (length > room) length = room;
    std::memcpy(lblbuf + length, s.data(), s.size());
    lblbuf[length + int(s.size())] = '\0';
}

// A blank line ends the block of local names.
void Engine::newBlock() { block_ = ++blocks_; }

// An included file or an expansion is a block of its own; the one it
// interrupted goes on after it.
void Engine::enterBlockFrame() {
    outerBlocks_.push_back(block_);
    newBlock();
}

void Engine::leaveBlockFrame() {
    if (outerBlocks_.empty()) {
        newBlock();  // a joined source that ended: the next one is a block of its own
        return;
    }
    block_ = outerBlocks_.back();
    outerBlocks_.pop_back();
}

// "xy: x*256+y, the closing quote optional; "x" alone is x.
uint16_t Engine::twoCharacters() {
    char x = at();
    if (x == '\0') {
        error(kErrSyntax);
        return 0;
    }
    ++pos;
    uint16_t v = uint8_t(x);
    char y = at();
    if (y != '\0' && y != '"') {
        ++pos;
        v = uint16_t(v * 256 + uint8_t(y));
    }
    if (at() == '"') ++pos;
    return v;
}

// OS9 call: the system call SWI2 (10 3F) and the low byte of the operand,
// the call's number.
void Engine::os9Call() {
    val = expr();
    append(0x10);
    append(0x3F);
    append(uint8_t(val));
    endOfOperand();
}

// DTS: the date and time as text, "Tue Nov 14 22:13:20 2023" (24 bytes);
// DTB: six bytes, the year less 1900, month, day, hour, minute, second.  A
// source stamps its build with them; the operand field is comment.
void Engine::dateStamp(bool binary) {
    if (clock) {
        stamp = clock();
        clock = nullptr;  // one stamp for every pass
    }
    if (binary) {
        const int fields[6] = {stamp.year - 1900, stamp.month,  stamp.day,
                               stamp.hour,        stamp.minute, stamp.second};
        for (int f : fields) append(uint8_t(f));
        return;
    }
    static constexpr char kDays[] = "SunMonTueWedThuFriSat";
    static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    Line text;
    text.add(std::string_view(kDays + 3 * (stamp.weekday % 7), 3)).add(' ');
    text.add(std::string_view(kMonths + 3 * ((stamp.month + 11) % 12), 3)).add(' ');
    if (stamp.day < 10) text.add(' ');
    text.dec(uint64_t(stamp.day)).add(' ').dec(uint64_t(stamp.hour), 2).add(':');
    text.dec(uint64_t(stamp.minute), 2).add(':');
    text.dec(uint64_t(stamp.second), 2).add(' ').dec(uint64_t(stamp.year));
    for (char c : text.view()) append(uint8_t(c));
}

// The words of an OPT, PRAGMA or *PRAGMA line, each switching its rule on
// as its command-line switch does.  Once any extension is on no word goes
// unremarked: PRAGMA makes an unknown word an error (with --pragma), and
// every other word that changes nothing is warned of, naming it, since a
// source that counts on it may assemble otherwise than its writer meant.
// Without --pragma a PRAGMA line switches nothing on (the extended syntax
// passes it over), not even a word that OPT knows.
void Engine::switchWords() {
    const bool acts = pstype == kOpt || dialect.pragmas;
    const char* directive = pstype == kOpt ? "OPT" : pstype == kPragma ? "PRAGMA" : "*PRAGMA";
    Dialect d = dialect;
    for (;;) {
        const int first = pos;
        char word[20];
        int n = 0;
        bool tooLong = false;
        while (!endsOperand(at()) && at() != ',') {
            if (n < int(sizeof word) - 1)
                word[n++] = upch(at());
            else
                tooLong = true;
            ++pos;
        }
        word[n] = '\0';
        const DialectSwitch* s = tooLong || n == 0 ? nullptr : optSwitch(word);
        if (s && acts) {
            s->apply(d);
        } else if (pstype == kPragma && acts) {
            error(kErrPragma, std::string_view(word, std::size_t(n)));
        } else if (n > 0) {
            // The word as written, with its directive: "PRAGMA autobranchlength".
            std::string text = std::string(directive) + ' ';
            text.append(linebuf + first, std::size_t(pos - first));
            if (s)
                warn(text + ": passed over without --pragma (OPT " + word + " switches it on)",
                     WarningKind::kInactiveWord, first, pos);
            else
                warn(text + ": an unknown word, passed over", WarningKind::kUnknownWord, first,
                     pos);
        }
        if (at() != ',') break;
        ++pos;
        afterComma();
    }
    setDialect(d);
    if (dialect.extended()) usedExtended = true;
}

// True when the expression at `start` begins with a complement (~, or ^
// where it is one): its 8-bit immediate is the low byte.
bool Engine::complementFirst(int start) const {
    char c = linebuf[start];
    return c == '~' || (c == '^' && dialect.caretComplement);
}

}  // namespace orvex
