// Motorola S-records: S1 data records of up to 32 bytes, broken at every gap
// in the addresses, and a fixed S9 end record.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/engine.h"

namespace orvex {

namespace {

// "00" to "FF": the two upper-case hexadecimal digits of every byte.
constexpr std::array<char, 512> buildPairs() {
    std::array<char, 512> pairs{};
    for (int b = 0; b < 256; ++b) {
        pairs[2 * b] = "0123456789ABCDEF"[b >> 4];
        pairs[2 * b + 1] = "0123456789ABCDEF"[b & 15];
    }
    return pairs;
}

constexpr auto kPairs = buildPairs();

char* putByte(char* out, uint8_t byte) {
    std::memcpy(out, &kPairs[2 * byte], 2);
    return out + 2;
}

}  // namespace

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
        for (int i = 0; i < codelen;) {
            // Addresses past $FFFF are not wrapped here, so each such byte
            // breaks the record and starts one of its own at the wrapped address.
            uint32_t addr = uint32_t(loc) + uint32_t(i);
            if (addr != nextaddr || reclen == kRecordMax) {
                if (reclen > 0) writeRecord();
                recaddr = nextaddr = uint16_t(addr);
                reclen = 0;
                recsum = 0;
            }
            // The bytes that follow without a break: while the record has room
            // and, below $10000, up to the last address.
            int run = std::min(codelen - i, kRecordMax - reclen);
            if (addr <= 0xFFFF)
                run = int(std::min<uint32_t>(uint32_t(run), 0x10000 - addr));
            else
                run = 1;
            for (int k = 0; k < run; ++k) {
                recbuf[reclen++] = code[i + k];
                recsum = uint8_t(recsum + code[i + k]);
            }
            nextaddr = uint16_t(nextaddr + run);
            i += run;
        }
        break;
    case 2:
        if (reclen > 0) writeRecord();
        if (hasStart) {
            // The start address that END named: S9, count 3, address, checksum.
            uint8_t sum = uint8_t(3 + (startaddr >> 8) + (startaddr & 0xFF));
            char rec[10] = {'S', '9', '0', '3'};
            char* p = putByte(rec + 4, uint8_t(startaddr >> 8));
            p = putByte(p, uint8_t(startaddr & 0xFF));
            putByte(p, uint8_t(255 - sum));
            objfile->writeLine(std::string_view(rec, 10));
        } else {
            objfile->writeLine("S9030000FC");
        }
        break;
    default: break;
    }
}

// A FILL or ZMB run, longer than the code buffer: the same byte `runlen`
// times from loc, in records like any other code.
void Engine::objectRun() {
    const int saved = codelen;
    const uint16_t savedLoc = loc;
    uint8_t chunk[kCodeMax];
    std::memcpy(chunk, code, sizeof chunk);
    std::memset(code, runbyte, sizeof code);
    for (uint32_t done = 0; done < runlen;) {
        uint32_t n = std::min<uint32_t>(runlen - done, kCodeMax);
        codelen = int(n);
        loc = uint16_t(savedLoc + done);
        objects(1);
        done += n;
    }
    std::memcpy(code, chunk, sizeof chunk);
    codelen = saved;
    loc = savedLoc;
}

void Engine::writeRecord() {
    uint8_t count = uint8_t(reclen + 3);
    uint8_t sum = uint8_t(recsum + (recaddr >> 8) + (recaddr & 0xFF) + count);
    char rec[2 + 2 * (3 + kRecordMax + 1)];
    char* p = rec;
    *p++ = 'S';
    *p++ = '1';
    p = putByte(p, count);
    p = putByte(p, uint8_t(recaddr >> 8));
    p = putByte(p, uint8_t(recaddr & 0xFF));
    for (int i = 0; i < reclen; ++i) p = putByte(p, recbuf[i]);
    p = putByte(p, uint8_t(255 - sum));
    objfile->writeLine(std::string_view(rec, std::size_t(p - rec)));
}

}  // namespace orvex
