#include "run/disassembler.h"

#include <cctype>
#include <cstdio>

#include "engine/tables.h"

namespace orvex::run {

namespace {

// $HH and $HHHH, after `prefix` ("#", "<", ">"): one string made at
// once, which also keeps GCC 12 from a false overlap warning on
// "literal" + std::string in Release builds.
std::string hex2(unsigned v, const char* prefix = "") {
    char t[16];
    std::snprintf(t, sizeof t, "%s$%02X", prefix, v & 0xFF);
    return t;
}
std::string hex4(unsigned v, const char* prefix = "") {
    char t[16];
    std::snprintf(t, sizeof t, "%s$%04X", prefix, v & 0xFFFF);
    return t;
}
std::string joined(const char* prefix, const std::string& text) {
    std::string out(prefix);
    out += text;
    return out;
}
std::string upper(const char* s) {
    std::string out;
    for (; *s; ++s) out += char(std::toupper(static_cast<unsigned char>(*s)));
    return out;
}

bool fits5(int v) { return v >= -16 && v <= 15; }
bool fits8(int v) { return v >= -128 && v <= 127; }

// The registers of TFR/EXG by code, as the assembler's table names them;
// nullptr where the 6809 has none.
const char* pairName(unsigned code) {
    for (int i = 0; i < kRegisters; ++i)
        if (regcode[i] == code) return regname[i];
    return nullptr;
}

}  // namespace

void Disassembler::add(int page, uint8_t op, const char* name, Mode mode) {
    Entry& e = table_[page][op];
    if (e.name) return;  // an alias (LSL of ASL, BHS of BCC): the first name stays
    e.name = name;
    e.mode = mode;
}

// The instruction table read backwards: each row's opcode in each mode
// its class allows, by the same adjustments the assembler adds.
Disassembler::Disassembler() {
    for (const Opcode& row : opctable) {
        int page = 0;
        uint8_t base = row.byte1;
        if (row.count == 2) {
            if (row.byte1 != 0x10 && row.byte1 != 0x11)
                continue;  // PSHA: an alias with its postbyte
            page = row.byte1 == 0x10 ? 1 : 2;
            base = row.byte2;
        }
        const bool wide = row.cls == kData16;
        switch (row.cls) {
        case orvex::kInherent: add(page, base, row.name, kNoOperand); break;
        case kData8:
        case kData16:
            add(page, base, row.name, wide ? kImm16 : kImm8);
            add(page, uint8_t(base + adjdata[1]), row.name, kDirect);
            add(page, uint8_t(base + adjdata[4]), row.name, kIndexed);
            add(page, uint8_t(base + adjdata[5]), row.name, kExtended);
            break;
        case kStore:
            add(page, uint8_t(base + adjstore[1]), row.name, kDirect);
            add(page, uint8_t(base + adjstore[4]), row.name, kIndexed);
            add(page, uint8_t(base + adjstore[5]), row.name, kExtended);
            break;
        case kModify:
            add(page, uint8_t(base + adjmodify[1]), row.name, kDirect);
            add(page, uint8_t(base + adjmodify[4]), row.name, kIndexed);
            add(page, uint8_t(base + adjmodify[5]), row.name, kExtended);
            break;
        case kLea: add(page, uint8_t(base + adjlea[4]), row.name, kIndexed); break;
        case kBranch: add(page, base, row.name, kRel8); break;
        case kLongBranch: add(page, base, row.name, kRel16); break;
        case kStack: add(page, base, row.name, (base & 0x02) ? kStackU : kStackS); break;
        case kRegPair: add(page, base, row.name, kPair); break;
        case kCcImm: add(page, base, row.name, kCc); break;
        default: break;
        }
    }
}

Disassembly Disassembler::at(uint16_t addr, const Reader& read, const Namer& namer, int dp) const {
    Disassembly d;
    uint16_t pc = addr;
    auto next = [&] { return read(pc++); };
    auto next16 = [&] {
        const uint8_t hi = next();
        return uint16_t(hi << 8 | next());
    };
    auto name = [&](uint16_t a, std::string number) {
        if (namer) {
            std::string n = namer(a);
            if (!n.empty()) return n;
        }
        return number;
    };
    auto undefined = [&] {
        Disassembly u;
        u.mnemonic = "FCB";
        u.operand = hex2(read(addr));
        u.length = 1;
        return u;
    };

    const uint8_t first = next();
    int page = 0;
    uint8_t op = first;
    if (first == 0x10 || first == 0x11) {
        page = first == 0x10 ? 1 : 2;
        op = next();
    }
    const Entry& e = table_[page][op];
    if (!e.name) return undefined();
    d.mnemonic = upper(e.name);
    d.valid = true;

    switch (e.mode) {
    case kNone:
    case kNoOperand: break;
    case kImm8: d.operand = hex2(next(), "#"); break;
    case kImm16: d.operand = hex4(next16(), "#"); break;
    case kCc: d.operand = hex2(next(), "#"); break;
    case kDirect: {
        const uint8_t low = next();
        d.operand = joined("<", dp >= 0 ? name(uint16_t(dp << 8 | low), hex2(low)) : hex2(low));
        break;
    }
    case kExtended: {
        const uint16_t a = next16();
        // An address in the first page would be taken for a direct one.
        d.operand = joined(a < 0x100 ? ">" : "", name(a, hex4(a)));
        break;
    }
    case kRel8: {
        const int8_t off = int8_t(next());
        const uint16_t target = uint16_t(pc + off);
        d.operand = name(target, hex4(target));
        break;
    }
    case kRel16: {
        const uint16_t off = next16();
        const uint16_t target = uint16_t(pc + off);
        d.operand = name(target, hex4(target));
        break;
    }
    case kStackS:
    case kStackU: {
        const uint8_t list = next();
        static const char* const names[8] = {"CC", "A", "B", "DP", "X", "Y", nullptr, "PC"};
        for (int bit = 0; bit < 8; ++bit) {
            if (!(list & (1 << bit))) continue;
            if (!d.operand.empty()) d.operand += ",";
            d.operand += bit == 6 ? (e.mode == kStackS ? "U" : "S") : names[bit];
        }
        d.needsExtended = list == 0;
        break;
    }
    case kPair: {
        const uint8_t pb = next();
        const char* src = pairName(pb >> 4);
        const char* dst = pairName(pb & 0x0F);
        if (!src || !dst) {
            // A code that names no register: the processor runs it, but no
            // line of source says it.
            d.mnemonic = "FCB";
            d.operand = hex2(first) + "," + hex2(pb);
            d.valid = true;
            break;
        }
        d.operand = upper(src) + "," + upper(dst);
        d.needsExtended = ((pb >> 4) < 8) != ((pb & 0x0F) < 8);
        break;
    }
    case kIndexed: {
        const uint8_t pb = next();
        static const char* const regs[4] = {"X", "Y", "U", "S"};
        const std::string r = regs[(pb >> 5) & 3];
        if (!(pb & 0x80)) {
            const int n = (pb & 0x10) ? int(pb & 0x1F) - 32 : int(pb & 0x0F);
            // A zero offset written out would become ,R: forced with <<.
            if (n == 0) d.needsExtended = true;
            d.operand = (n == 0 ? "<<0" : std::to_string(n)) + "," + r;
            break;
        }
        const bool indirect = pb & 0x10;
        const uint8_t form = pb & 0x0F;
        if ((form == 0xC || form == 0xD || form == 0xF) && (pb & 0x60)) d.canonical = false;
        std::string o;
        switch (pb & 0x0F) {
        case 0x0: o = "," + r + "+"; break;
        case 0x1: o = "," + r + "++"; break;
        case 0x2: o = ",-" + r; break;
        case 0x3: o = ",--" + r; break;
        case 0x4: o = "," + r; break;
        case 0x5: o = "B," + r; break;
        case 0x6: o = "A," + r; break;
        case 0xB: o = "D," + r; break;
        case 0x8: {
            const int n = int8_t(next());
            // Without indirection, an offset that fits 5 bits would take
            // the 5-bit form: < forces the 8-bit one in the extended
            // syntax; within brackets a zero offset needs < too.
            if (indirect) {
                o = (n == 0 ? "<0" : std::to_string(n)) + "," + r;
            } else {
                if (fits5(n)) d.needsExtended = true;
                o = (fits5(n) ? "<" : "") + std::to_string(n) + "," + r;
            }
            break;
        }
        case 0x9: {
            // Signed decimal, as the 5- and 8-bit offsets: -300,S rather than $FED4,S.
            const int n = int16_t(next16());
            o = (fits8(n) ? ">" : "") + std::to_string(n) + "," + r;
            break;
        }
        case 0xC: {
            const int n = int8_t(next());
            const uint16_t target = uint16_t(pc + n);
            o = name(target, hex4(target)) + ",PCR";
            break;
        }
        case 0xD: {
            const uint16_t n = next16();
            const uint16_t target = uint16_t(pc + n);
            o = (fits8(int16_t(n)) ? ">" : "") + name(target, hex4(target)) + ",PCR";
            break;
        }
        case 0xF:
            if (indirect) {
                const uint16_t a = next16();
                o = name(a, hex4(a));
                break;
            }
            [[fallthrough]];
        default: return undefined();  // no mode of the 6809
        }
        if (indirect && ((pb & 0x0F) == 0x0 || (pb & 0x0F) == 0x2)) return undefined();
        d.operand = indirect ? "[" + o + "]" : o;
        break;
    }
    }
    d.length = uint16_t(pc - addr);
    return d;
}

}  // namespace orvex::run
