// OS-9 modules: MOD writes the module header and opens the module, EMOD
// closes it with the complement of its CRC.  In a module RMB and ORG move
// the data address, not the code; every byte of the module goes into its
// CRC.
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

namespace {

// The module CRC: polynomial $800063, 24 bits, most significant bit first.
uint32_t crcStep(uint32_t crc, uint8_t byte) {
    crc ^= uint32_t(byte) << 16;
    for (int bit = 0; bit < 8; ++bit) {
        crc <<= 1;
        if (crc & 0x1000000) crc ^= 0x800063;
    }
    return crc & 0xFFFFFF;
}

}  // namespace

// MOD size,name,type,attrrev,exec,data: the code and data addresses start
// at 0 and the 13 bytes of the header are written: $87 $CD, size, name
// offset, type/language, attributes/revision, the header parity (the
// complement of the exclusive or of the 8 bytes before it), exec offset and
// data size.
void Engine::moduleStart() {
    uint16_t field[6] = {};
    int n = 0;
    for (;;) {
        uint16_t v = expr();
        if (n < 6) field[n] = v;
        ++n;
        if (at() != ',') break;
        ++pos;
        afterComma();
    }
    if (endOfOperand() && n != 6) error(kErrModOperands);
    if (field[2] > 255 || field[3] > 255) error(kErrRange);
    if (module_.open) reportAt(module_.at, kErrModOpen);  // a second MOD before EMOD
    loc = 0;
    if (pass == 1 && haslabel) placeLabel(loc);
    module_ = Module{true, 0xFFFFFF, 0, at_};
    dataModule_ = DataModule{};
    const uint8_t header[8] = {0x87,
                               0xCD,
                               uint8_t(field[0] >> 8),
                               uint8_t(field[0]),
                               uint8_t(field[1] >> 8),
                               uint8_t(field[1]),
                               uint8_t(field[2]),
                               uint8_t(field[3])};
    uint8_t parity = 0;
    for (uint8_t b : header) {
        append(b);
        parity ^= b;
    }
    append(uint8_t(~parity));
    append(uint8_t(field[4] >> 8));
    append(uint8_t(field[4]));
    append(uint8_t(field[5] >> 8));
    append(uint8_t(field[5]));
}

// EMOD: the complemented CRC of the module's bytes; the module ends with them.
void Engine::moduleEnd() {
    if (!module_.open) {
        error(kErrEmod);
        return;
    }
    const uint32_t crc = ~module_.crc & 0xFFFFFF;
    append(uint8_t(crc >> 16));
    append(uint8_t(crc >> 8));
    append(uint8_t(crc));
    // Pass 2 closes the module once the line's bytes are in its CRC.
    if (pass == 2)
        moduleEnded_ = true;
    else
        module_.open = false;
}

// RMB in a module: the label is the data address, which moves on; the code
// address stays.  Returns false outside a module.
bool Engine::moduleData() {
    if (!module_.open || !dialect.modules || inStruct_) return false;
    if (pass == 1 && haslabel) placeLabel(module_.data);
    module_.data = uint16_t(module_.data + val);
    return true;
}

// ORG in a module sets the data address.  Returns false outside a module.
bool Engine::moduleOrigin() {
    if (!module_.open || !dialect.modules || inStruct_) return false;
    module_.data = val;
    if (pass == 1 && haslabel) placeLabel(val);
    return true;
}

// Pass 2, after a line is assembled: its bytes go into the module's CRC.
// A module file holds the bytes outside modules too, in line order (a
// ROM's vectors, the bytes before a boot module's header, a module written
// as data); where the dialect keeps a module file to modules alone, such a
// byte is an error.
void Engine::moduleLine() {
    const bool inModule = module_.open;
    const int n = runlen != 0 ? runlen : codelen;
    if (n > 0 && inModule) {
        for (int i = 0; i < n; ++i)
            module_.crc = crcStep(module_.crc, runlen != 0 ? runbyte : code[i]);
    } else if (n > 0 && moduleOutput && dialect.modulesOnly) {
        error(kErrOutsideModule);
    } else if (moduleOutput) {
        for (int i = 0; i < n; ++i) dataModuleByte(runlen != 0 ? runbyte : code[i]);
    }
    if (moduleEnded_) {
        module_.open = false;
        moduleEnded_ = false;
    }
}

// A byte outside every module, on its way into a module file: where the
// bytes hold a module ($87 $CD, then its header), its header parity and,
// once its size is reached, its CRC are checked.
void Engine::dataModuleByte(uint8_t b) {
    DataModule& m = dataModule_;
    auto hex = [](uint32_t v, int digits) {
        Line text;
        text.add('$').hex(v, digits);
        return std::string(text.view());
    };
    auto say = [&](const std::string& what) {
        warn("the module written as data from line " + std::to_string(m.line) + " has " + what +
                 ": it would not load",
             WarningKind::kDataModule, 0, int(std::strlen(linebuf)));
        m = DataModule{};
    };
    if (m.state == 0) {
        if (m.after87 && b == 0xCD) {
            m.state = 1;
            m.header[0] = 0x87;
            m.header[1] = 0xCD;
            m.got = 2;
            m.crc = crcStep(crcStep(0xFFFFFF, 0x87), 0xCD);
            m.after87 = false;
            return;
        }
        m.after87 = b == 0x87;
        if (m.after87) m.line = at_.line;
        return;
    }
    ++m.got;
    if (m.state == 1) {
        m.header[m.got - 1] = b;
        m.crc = crcStep(m.crc, b);
        if (m.got < 9) return;
        uint8_t parity = 0;
        for (int i = 0; i < 8; ++i) parity ^= m.header[i];
        parity = uint8_t(~parity);
        if (b != parity) return say("the header parity " + hex(b, 2) + ", not " + hex(parity, 2));
        m.size = uint32_t(m.header[2] << 8 | m.header[3]);
        // Too short for a header and its CRC: no module after all.
        if (m.size < 12) {
            m = DataModule{};
            return;
        }
        m.state = 2;
        return;
    }
    if (m.got <= m.size - 3) {
        m.crc = crcStep(m.crc, b);
        return;
    }
    m.tail = (m.tail << 8) | b;
    if (m.got < m.size) return;
    const uint32_t crc = ~m.crc & 0xFFFFFF;
    if (m.tail != crc) return say("the CRC " + hex(m.tail, 6) + ", not " + hex(crc, 6));
    m = DataModule{};
}

// The end of the source: a module still open lacks its EMOD.
void Engine::modulesEnded() {
    if (module_.open) reportAt(module_.at, kErrModOpen);
    module_.open = false;
}

}  // namespace orvex
