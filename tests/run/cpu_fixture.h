// A processor on a bus of plain RAM for the instruction tables: the
// instruction's bytes at $1000, registers and memory set from a short
// text ("A=7F CC=01 M2000=12"), one instruction run, the state read back.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/bus.h"
#include "run/cpu6809.h"

namespace orvex::run::test {

constexpr uint16_t kOrigin = 0x1000;

inline std::vector<uint8_t> hexBytes(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte) out.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
    return out;
}

struct Machine {
    Bus bus;
    Cpu6809 cpu{bus};

    Machine() {
        cpu.r = Registers{};
        cpu.r.s = 0x0F00;
        cpu.r.u = 0x0E00;
        cpu.r.cc = 0;
        cpu.r.pc = kOrigin;
        cpu.nmiArmed = true;
    }
    void load(const std::string& bytes, uint16_t at = kOrigin) {
        for (uint8_t b : hexBytes(bytes)) bus.poke(at++, b);
    }
    // "A=7F B=01 D=1234 X=2000 Y= U= S= DP= CC= PC= M2000=12", values in hex.
    void set(const std::string& text) {
        std::istringstream in(text);
        std::string item;
        while (in >> item) {
            const std::size_t eq = item.find('=');
            const std::string key = item.substr(0, eq);
            const unsigned v = unsigned(std::stoul(item.substr(eq + 1), nullptr, 16));
            Registers& r = cpu.r;
            if (key == "A")
                r.a = uint8_t(v);
            else if (key == "B")
                r.b = uint8_t(v);
            else if (key == "D")
                r.setD(uint16_t(v));
            else if (key == "X")
                r.x = uint16_t(v);
            else if (key == "Y")
                r.y = uint16_t(v);
            else if (key == "U")
                r.u = uint16_t(v);
            else if (key == "S")
                r.s = uint16_t(v);
            else if (key == "DP")
                r.dp = uint8_t(v);
            else if (key == "CC")
                r.cc = uint8_t(v);
            else if (key == "PC")
                r.pc = uint16_t(v);
            else if (key[0] == 'M')
                bus.poke(uint16_t(std::stoul(key.substr(1), nullptr, 16)), uint8_t(v));
            else
                ADD_FAILURE() << "unknown key " << key;
        }
    }
    // Compares the items of `text` (as set() reads them) with the state.
    void expect(const std::string& text, const std::string& what) const {
        std::istringstream in(text);
        std::string item;
        while (in >> item) {
            const std::size_t eq = item.find('=');
            const std::string key = item.substr(0, eq);
            const unsigned v = unsigned(std::stoul(item.substr(eq + 1), nullptr, 16));
            const Registers& r = cpu.r;
            unsigned got = 0;
            if (key == "A")
                got = r.a;
            else if (key == "B")
                got = r.b;
            else if (key == "D")
                got = r.d();
            else if (key == "X")
                got = r.x;
            else if (key == "Y")
                got = r.y;
            else if (key == "U")
                got = r.u;
            else if (key == "S")
                got = r.s;
            else if (key == "DP")
                got = r.dp;
            else if (key == "CC")
                got = r.cc;
            else if (key == "PC")
                got = r.pc;
            else if (key[0] == 'M')
                got = bus.peek(uint16_t(std::stoul(key.substr(1), nullptr, 16)));
            EXPECT_EQ(got, v) << what << ": " << key << " is " << std::hex << got << ", expected "
                              << v;
        }
    }
};

// One row of an instruction table: bytes at $1000, the state before, the
// state after one instruction, and its cycles.
struct Row {
    const char* text;  // the instruction, for the failure message
    const char* bytes;
    const char* before;
    const char* after;
    int cycles;
};

inline void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        Machine m;
        m.load(row.bytes);
        m.set(row.before);
        const Stop stop = m.cpu.step();
        const std::string what = std::string(row.text) + " [" + row.before + "]";
        EXPECT_EQ(stop, Stop::kNone) << what;
        m.expect(row.after, what);
        EXPECT_EQ(m.cpu.cycles, uint64_t(row.cycles)) << what;
    }
}

}  // namespace orvex::run::test
