// Motorola S-records: S1 data records of up to 32 bytes, broken at every gap
// in the addresses, and a fixed S9 end record.
#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

void Engine::objects(int kind) {
    if (!host_.objectOn()) return;
    switch (kind) {
    case 0:
        reclen = 0;
        nextaddr = 0;
        recaddr = 0;
        recsum = 0;
        break;
    case 1:
        for (int i = 0; i < codelen; ++i) {
            // Addresses past $FFFF are not wrapped here, so each such byte
            // breaks the record and starts one of its own at the wrapped address.
            uint32_t addr = uint32_t(loc) + uint32_t(i);
            if (addr != nextaddr || reclen == kRecordMax) {
                if (reclen > 0) writeRecord();
                recaddr = nextaddr = uint16_t(addr);
                reclen = 0;
                recsum = 0;
            }
            recbuf[reclen++] = code[i];
            recsum = uint8_t(recsum + code[i]);
            nextaddr = uint16_t(nextaddr + 1);
        }
        break;
    case 2:
        if (reclen > 0) writeRecord();
        objfile->writeLine("S9030000FC");
        break;
    default:
        break;
    }
}

void Engine::writeRecord() {
    uint8_t count = uint8_t(reclen + 3);
    uint8_t sum = uint8_t(recsum + (recaddr >> 8) + (recaddr & 0xFF) + count);
    Line rec;
    rec.add("S1").hex(count, 2).hex(recaddr, 4);
    for (int i = 0; i < reclen; ++i) rec.hex(recbuf[i], 2);
    rec.hex(uint8_t(255 - sum), 2);
    objfile->writeLine(rec.view());
}

}  // namespace orvex
