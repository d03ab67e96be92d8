#include "run/flex.h"

#include <cstdio>
#include <cstring>

namespace orvex::run {

bool Flex::isEntry(uint16_t address) { return nameOf(address) != nullptr; }

const char* Flex::nameOf(uint16_t address) {
    for (const FlexEntry& e : kFlexEntries)
        if (e.address == address) return e.name;
    return nullptr;
}

// A character of input; a line ends in CR for FLEX, so LF becomes CR.
int Flex::in() {
    const int c = console_.get(true);
    if (c == '\n') return '\r';
    return c;
}

Flex::Outcome Flex::call(Cpu6809& cpu, Bus& bus) {
    Registers& r = cpu.r;
    const char* name = nameOf(r.pc);
    if (!name) return Outcome::kMissing;
    const std::string_view routine = name;
    if (routine == "WARMS") return Outcome::kWarmStart;
    if (routine == "INCH" || routine == "INCH2" || routine == "GETCHR") {
        const int c = in();
        if (c < 0) return Outcome::kInputEnded;
        r.a = uint8_t(c);
    } else if (routine == "OUTCH" || routine == "OUTCH2" || routine == "PUTCHR") {
        out(r.a);
    } else if (routine == "PCRLF") {
        crlf();
    } else if (routine == "PSTRNG") {
        // CR LF, then the text at X up to its EOT byte ($04).
        crlf();
        for (uint16_t a = r.x, n = 0; n < 0xFFFF; ++a, ++n) {
            const uint8_t c = bus.read(a);
            if (c == 0x04) break;
            out(c);
        }
    } else if (routine == "OUTDEC") {
        // The 16-bit number at X in decimal; B non-zero pads it to five
        // places with spaces.
        const unsigned v = unsigned(bus.read(r.x) << 8 | bus.read(uint16_t(r.x + 1)));
        char text[8];
        std::snprintf(text, sizeof text, r.b ? "%5u" : "%u", v);
        for (const char* p = text; *p; ++p) out(uint8_t(*p));
    } else if (routine == "OUTHEX" || routine == "OUTADR") {
        // The byte (OUTHEX) or the word (OUTADR) at X in hexadecimal.
        char text[8];
        if (routine == "OUTHEX")
            std::snprintf(text, sizeof text, "%02X", bus.read(r.x));
        else
            std::snprintf(text, sizeof text, "%02X%02X", bus.read(r.x),
                          bus.read(uint16_t(r.x + 1)));
        for (const char* p = text; *p; ++p) out(uint8_t(*p));
    } else if (routine == "INBUFF") {
        // A line into the line buffer, ended by CR; the pointer to its start.
        uint16_t a = kFlexLineBuffer;
        for (;;) {
            const int c = in();
            if (c < 0 && a == kFlexLineBuffer) return Outcome::kInputEnded;
            if (c < 0 || c == '\r') break;
            if (a < kFlexLineBuffer + 127) bus.write(a++, uint8_t(c));
        }
        bus.write(a, '\r');
        bus.write(kFlexLinePointer, uint8_t(kFlexLineBuffer >> 8));
        bus.write(uint16_t(kFlexLinePointer + 1), uint8_t(kFlexLineBuffer & 0xFF));
    } else {
        return Outcome::kMissing;
    }
    // RTS: back behind the call.
    r.pc = uint16_t(bus.read(r.s) << 8 | bus.read(uint16_t(r.s + 1)));
    r.s = uint16_t(r.s + 2);
    return Outcome::kReturned;
}

}  // namespace orvex::run
