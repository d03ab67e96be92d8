/*
 * Turns the text of command-line values into numbers and assignments, then writes those
 * assignments to the machine or reads the same places back. parseAssignments cuts a list at its
 * commas, settles the kind of each item from its left side and leaves addresses and values to
 * parseValue, which tries a plain number first and a program name second. Text that fits no form
 * throws UsageError; apply and actual rely on that and do not check names again. Those two must
 * agree on byte order and flag bits, since one reads what the other writes.
 */
#include "run/settings.h"

#include <cctype>

namespace orvex::run {

namespace {

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for negative values other than EOF, which a plain
    // char above 0x7F can be.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* const kRegisterNames[] = {"A", "B", "D", "X", "Y", "U", "S", "DP", "CC", "PC"};
// Ordered from bit 7 of CC down to bit 0, so the letter at index i has the mask 0x80 >> i.
// Parsing, apply and actual all depend on this order.
const char kFlags[] = "EFHINZVC";

// The comparison is exact, so the name must already be in upper case.
bool isRegister(const std::string& n) {
    for (const char* r : kRegisterNames)
        if (n == r) return true;
    return false;
}

std::string tooWide(const char* what, const std::string& text, uint32_t max) {
    if (max == 1) return std::string(what) + " '" + text + "': a flag is 0 or 1";
    return std::string(what) + " '" + text + "' does not fit in " +
           (max == 0xFF     ? "8"
            : max == 0xFFFF ? "16"
                            : "32") +
           " bits";
}

// CC as the summary prints it, its letters EFHINZVC with '-' for a clear
// bit ("-F-I-Z--"), so that a summary can be given back; nullopt for any
// other text.
std::optional<uint8_t> ccFromLetters(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    uint8_t cc = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const char c = char(std::toupper(static_cast<unsigned char>(text[i])));
        if (c == kFlags[i])
            cc |= uint8_t(0x80 >> i);
        else if (c != '-')
            return std::nullopt;
    }
    return cc;
}

}  // namespace

std::optional<uint32_t> parseNumber(const std::string& text) {
    int base = 10;
    std::size_t at = 0;
    // A prefix counts only with something after it: a lone "$" or "%" stays in base 10 and fails
    // as a digit, and so does the x of a bare "0x".
    if (text.size() > 1 && text[0] == '$')
        base = 16, at = 1;
    else if (text.size() > 1 && text[0] == '%')
        base = 2, at = 1;
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        base = 16, at = 2;
    if (at >= text.size()) return std::nullopt;
    uint64_t n = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // 99 is above every base used here, so a character that is no digit fails the same test as
        // a digit too large for the base, such as 2 after %.
        const int d = std::isdigit(c)    ? c - '0'
                      : std::isxdigit(c) ? std::toupper(c) - 'A' + 10
                                         : 99;
        if (d >= base) return std::nullopt;
        n = n * unsigned(base) + unsigned(d);
        // Tested after each digit, so n is below 2^32 before the next multiplication and the
        // 64-bit sum cannot wrap, however long the text.
        if (n > 0xFFFFFFFFull) return std::nullopt;
    }
    return uint32_t(n);
}

uint32_t parseValue(const std::string& text, const Names& names, uint32_t max, const char* what) {
    std::optional<uint32_t> v = parseNumber(text);
    if (!v) {
        // NAME, NAME+n or NAME-n
        const std::size_t op = text.find_first_of("+-", 1);
        // The search for a sign starts at index 1, so a leading + or - belongs to the name. With
        // no sign, op is npos and the whole text is the name.
        const std::string name = text.substr(0, op);
        std::optional<uint16_t> base = names.find(name);
        if (!base) {
            if (names.empty())
                throw UsageError(
                    std::string(what) + " '" + text +
                    "' is not a number (and there are no names: give a source or --symbols)");
            throw UsageError(std::string(what) + " '" + text +
                             "' is neither a number nor a name of the program");
        }
        // Signed and 64 bits wide so that a result below zero shows: a name at $0010 with -$20
        // gives -16 and is refused, not turned into $FFF0.
        int64_t n = *base;
        if (op != std::string::npos) {
            std::optional<uint32_t> off = parseNumber(text.substr(op + 1));
            if (!off) throw UsageError(std::string(what) + " '" + text + "': bad offset");
            n = text[op] == '+' ? n + *off : n - int64_t(*off);
        }
        // NAME+n is the value it says, not wrapped: a sum past 16 bits or
        // below zero is refused as a number that large would be.
        if (n < 0 || n > int64_t(max)) throw UsageError(tooWide(what, text, max));
        v = uint32_t(n);
    }
    // Plain numbers meet their limit here; a name's value has already passed the test above.
    if (*v > max) throw UsageError(tooWide(what, text, max));
    return *v;
}

std::vector<Assignment> parseAssignments(const std::string& list, const Names& names) {
    std::vector<Assignment> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(start, comma - start);
        start = comma + 1;
        // A doubled or trailing comma is accepted, and an empty list gives no assignments.
        if (item.empty()) continue;
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == item.size())
            throw UsageError("'" + item + "' is not NAME=VALUE");
        Assignment a;
        a.text = item;
        const std::string left = upper(item.substr(0, eq));
        const std::string right = item.substr(eq + 1);
        // The upper-case copy serves only for matching. Address and value are cut from the item as
        // written, so program names reach the lookup with their case unchanged.
        if ((left.rfind("MEM[", 0) == 0 || left.rfind("MEMW[", 0) == 0) && left.back() == ']') {
            const bool word = left[3] == 'W';
            const std::size_t open = left.find('[');
            a.kind = word ? Assignment::kWord : Assignment::kByte;
            // The length leaves out both brackets: in MEM[$100]=$FF, open is 3 and eq is 9, so 4
            // characters from index 4 give $100.
            a.address = uint16_t(
                parseValue(item.substr(open + 1, eq - open - 2), names, 0xFFFF, "address"));
            a.value = uint16_t(parseValue(right, names, word ? 0xFFFF : 0xFF, "value"));
        } else if (isRegister(left)) {
            a.kind = Assignment::kRegister;
            a.name = left;
            const bool narrow = left == "A" || left == "B" || left == "DP" || left == "CC";
            // CC tries its letter form first and falls back to a number or name of at most $FF.
            std::optional<uint8_t> letters = left == "CC" ? ccFromLetters(right) : std::nullopt;
            if (letters)
                a.value = *letters;
            else
                a.value = uint16_t(parseValue(right, names, narrow ? 0xFF : 0xFFFF, "value"));
        } else if (left.size() == 1 && std::string(kFlags).find(left[0]) != std::string::npos) {
            a.kind = Assignment::kFlag;
            a.name = left;
            a.value = uint16_t(parseValue(right, names, 1, "flag value"));
        } else {
            throw UsageError("'" + item.substr(0, eq) +
                             "' is no register, flag or MEM[ADDR] / MEMW[ADDR]");
        }
        out.push_back(a);
    }
    return out;
}

void apply(const Assignment& a, Cpu6809& cpu, Bus& bus) {
    Registers& r = cpu.r;
    switch (a.kind) {
    case Assignment::kByte: bus.poke(a.address, uint8_t(a.value)); return;
    case Assignment::kWord:
        // High byte first, the 6809's order: $0BB8 puts $0B at the address and $B8 after it. The
        // cast makes a word at $FFFF continue at $0000.
        bus.poke(a.address, uint8_t(a.value >> 8));
        bus.poke(uint16_t(a.address + 1), uint8_t(a.value));
        return;
    case Assignment::kFlag: {
        // Z is at index 5, so its mask is 0x80 >> 5 = 0x04. The name must be a letter of kFlags,
        // or find gives npos and the shift is meaningless.
        const uint8_t bit = uint8_t(0x80 >> std::string(kFlags).find(a.name[0]));
        r.cc = a.value ? uint8_t(r.cc | bit) : uint8_t(r.cc & ~bit);
        return;
    }
    case Assignment::kRegister: break;
    }
    // Setting S also arms NMI, because a 6809 ignores NMI after reset until S is first loaded.
    const std::string& n = a.name;
    if (n == "A")
        r.a = uint8_t(a.value);
    else if (n == "B")
        r.b = uint8_t(a.value);
    else if (n == "D")
        r.setD(a.value);
    else if (n == "X")
        r.x = a.value;
    else if (n == "Y")
        r.y = a.value;
    else if (n == "U")
        r.u = a.value;
    else if (n == "S")
        r.s = a.value, cpu.nmiArmed = true;
    else if (n == "DP")
        r.dp = uint8_t(a.value);
    else if (n == "CC")
        r.cc = uint8_t(a.value);
    else if (n == "PC")
        r.pc = a.value;
}

// Looks at the place apply writes for the same assignment, widened to 16 bits so that it compares
// directly with a.value.
uint16_t actual(const Assignment& a, const Cpu6809& cpu, const Bus& bus) {
    const Registers& r = cpu.r;
    switch (a.kind) {
    case Assignment::kByte: return bus.peek(a.address);
    case Assignment::kWord:
        return uint16_t(bus.peek(a.address) << 8 | bus.peek(uint16_t(a.address + 1)));
    // Brings the flag down to bit 0, a shift of 2 for Z, so the result is 0 or 1.
    case Assignment::kFlag: return (r.cc >> (7 - std::string(kFlags).find(a.name[0]))) & 1;
    case Assignment::kRegister: break;
    }
    const std::string& n = a.name;
    if (n == "A") return r.a;
    if (n == "B") return r.b;
    if (n == "D") return r.d();
    if (n == "X") return r.x;
    if (n == "Y") return r.y;
    if (n == "U") return r.u;
    if (n == "S") return r.s;
    if (n == "DP") return r.dp;
    if (n == "CC") return r.cc;
    // PC is the one name left, since isRegister admits no others.
    return r.pc;
}

}  // namespace orvex::run
