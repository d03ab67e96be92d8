// Interrupts and their frames: SWI, SWI2, SWI3, IRQ, FIRQ and NMI raised
// by a device on the bus, RTI of the entire and of the fast frame, CWAI
// and SYNC; and where a run stops.
#include <cstdio>
#include <iterator>

#include "cpu_fixture.h"

namespace orvex::run::test {
namespace {

// The entire state as pushed: CC A B DP X Y U PC from S up.
constexpr const char* kEntireBefore = "CC=00 A=01 B=02 DP=03 X=0405 Y=0607 U=0809";
void expectEntireFrame(const Machine& m, uint8_t cc, uint16_t pc) {
    const Bus& b = m.bus;
    EXPECT_EQ(b.peek(0x0EF4), cc);
    const uint8_t rest[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b.peek(uint16_t(0x0EF5 + i)), rest[i]) << i;
    EXPECT_EQ(b.peek(0x0EFE), pc >> 8);
    EXPECT_EQ(b.peek(0x0EFF), pc & 0xFF);
    EXPECT_EQ(m.cpu.r.s, 0x0EF4);
}

void setVectors(Machine& m) {
    // SWI3 $3000, SWI2 $3100, FIRQ $3200, IRQ $3300, SWI $3400, NMI $3500
    const uint16_t vec[] = {0xFFF2, 0xFFF4, 0xFFF6, 0xFFF8, 0xFFFA, 0xFFFC};
    for (int i = 0; i < 6; ++i) {
        m.bus.poke(vec[i], uint8_t(0x30 + i));
        m.bus.poke(uint16_t(vec[i] + 1), 0x00);
        m.bus.poke(uint16_t((0x30 + i) << 8), 0x12);  // NOP at each handler
    }
}

std::string hexByte(unsigned v) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}
std::string hexWord(unsigned v) { return hexByte(v >> 8) + hexByte(v); }

TEST(Interrupts, SoftwareInterruptsPushTheEntireState) {
    struct Case {
        const char* bytes;
        uint16_t handler;
        uint8_t ccAfter;  // SWI masks IRQ and FIRQ, SWI2 and SWI3 do not
        uint16_t pcPushed;
        int cycles;
    } cases[] = {
        {"3F",    0x3400, 0xD0, 0x1001, 19},
        {"10 3F", 0x3100, 0x80, 0x1002, 20},
        {"11 3F", 0x3000, 0x80, 0x1002, 20},
    };
    for (const Case& c : cases) {
        Machine m;
        setVectors(m);
        m.load(c.bytes);
        m.set(kEntireBefore);
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, c.handler) << c.bytes;
        EXPECT_EQ(m.cpu.r.cc, c.ccAfter) << c.bytes;
        EXPECT_EQ(m.cpu.cycles, uint64_t(c.cycles)) << c.bytes;
        expectEntireFrame(m, 0x80, c.pcPushed);
    }
}

TEST(Interrupts, RtiPullsTheFrameItsEBitNames) {
    runRows({
        {"RTI entire", "3B",
         "S=0EF4 M0EF4=81 M0EF5=01 M0EF6=02 M0EF7=03 M0EF8=04 M0EF9=05 M0EFA=06 M0EFB=07 "
         "M0EFC=08 M0EFD=09 M0EFE=20 M0EFF=00",                               "CC=81 A=01 B=02 DP=03 X=0405 Y=0607 U=0809 PC=2000 S=0F00", 15},
        {"RTI fast",   "3B", "A=55 X=1234 S=0EFD M0EFD=01 M0EFE=20 M0EFF=00",
         "CC=01 A=55 X=1234 PC=2000 S=0F00",                                                                                               6 },
    });
}

TEST(Interrupts, IrqAndNmiStackTheEntireStateFirqTheFastFrame) {
    {  // IRQ: entire frame, I set, F as it was
        Machine m;
        setVectors(m);
        m.load("12");
        m.set(kEntireBefore);
        m.bus.raise(kIrqLine);
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x3300);
        EXPECT_EQ(m.cpu.r.cc, 0x90);
        EXPECT_EQ(m.cpu.cycles, 19u);
        expectEntireFrame(m, 0x80, 0x1000);
        m.bus.lower(kIrqLine);
        m.cpu.step();  // the handler's NOP
        m.bus.poke(0x3301, 0x3B);
        m.cpu.step();  // RTI: the whole state back, 15 cycles
        EXPECT_EQ(m.cpu.r.pc, 0x1000);
        EXPECT_EQ(m.cpu.r.s, 0x0F00);
        EXPECT_EQ(m.cpu.r.cc, 0x80);
        EXPECT_EQ(m.cpu.cycles, 19u + 2 + 15);
    }
    {  // FIRQ: PC and CC only, E clear; RTI in 6 cycles
        Machine m;
        setVectors(m);
        m.load("12");
        m.set("CC=01 A=01");
        m.bus.raise(kFirqLine);
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x3200);
        EXPECT_EQ(m.cpu.r.cc, 0x51);
        EXPECT_EQ(m.cpu.r.s, 0x0EFD);
        m.expect("M0EFD=01 M0EFE=10 M0EFF=00", "FIRQ frame");
        EXPECT_EQ(m.cpu.cycles, 10u);
        m.bus.lower(kFirqLine);
        m.bus.poke(0x3200, 0x3B);
        m.cpu.step();
        m.expect("PC=1000 S=0F00 CC=01 A=01", "RTI of the fast frame");
        EXPECT_EQ(m.cpu.cycles, 16u);
    }
    {  // NMI: entire frame, I and F set; ignored until S has been loaded
        Machine m;
        setVectors(m);
        m.load("12 12");
        m.set(kEntireBefore);
        m.cpu.nmiArmed = false;
        m.cpu.nmi();
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x1001);
        m.cpu.nmiArmed = true;
        m.cpu.nmi();
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x3500);
        EXPECT_EQ(m.cpu.r.cc, 0xD0);
        EXPECT_EQ(m.cpu.cycles, 2u + 19);
    }
    {  // masked lines wait; FIRQ before IRQ
        Machine m;
        setVectors(m);
        m.load("12 12");
        m.set("CC=50");
        m.bus.raise(kIrqLine);
        m.bus.raise(kFirqLine);
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x1001);
        m.cpu.r.cc = 0;
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x3200);
    }
}

TEST(Interrupts, CwaiStacksFirstAndTheInterruptNoMore) {
    Machine m;
    setVectors(m);
    m.load("3C EF");  // CWAI #$EF: clear I, wait
    m.set("CC=10 A=01 B=02 DP=03 X=0405 Y=0607 U=0809");
    m.cpu.step();
    EXPECT_EQ(m.cpu.cycles, 20u);
    EXPECT_EQ(m.cpu.wait, Cpu6809::Wait::kCwai);
    expectEntireFrame(m, 0x80, 0x1002);
    // Nothing can interrupt: the run halts there.
    EXPECT_EQ(m.cpu.run(1000), Stop::kHalt);
    // A FIRQ after CWAI finds the entire state stacked, E set.
    m.bus.raise(kFirqLine);
    m.cpu.step();
    EXPECT_EQ(m.cpu.r.pc, 0x3200);
    EXPECT_EQ(m.cpu.r.s, 0x0EF4);
    EXPECT_EQ(m.cpu.r.cc, 0xD0);
    m.bus.lower(kFirqLine);
    m.bus.poke(0x3200, 0x3B);  // RTI pulls all of it
    const uint64_t before = m.cpu.cycles;
    m.cpu.step();
    m.expect("PC=1002 S=0F00 A=01 X=0405 U=0809 CC=80", "RTI after CWAI");
    EXPECT_EQ(m.cpu.cycles - before, 15u);
}

// Every way into a handler, from every CC it can be taken from, against
// the datasheet's rules for the frame: FIRQ stacks PC and CC with E clear
// (whatever E was); everything else, CWAI whatever its mask and a FIRQ
// that ends a CWAI included, stacks the entire state with E set.  The
// handler's RTI then pulls exactly that frame back.
TEST(Interrupts, EveryEntryStacksTheFrameItsRuleNames) {
    enum Entry { kSwi, kSwi2, kSwi3, kIrq, kFirq, kNmi };
    struct Way {
        const char* name;
        Entry entry;
        bool cwai;      // CWAI #mask first, then the interrupt
        uint8_t masks;  // the CC bits the entry sets
        uint16_t handler;
    } ways[] = {
        {"SWI",        kSwi,  false, kI | kF, 0x3400},
        {"SWI2",       kSwi2, false, 0,       0x3100},
        {"SWI3",       kSwi3, false, 0,       0x3000},
        {"IRQ",        kIrq,  false, kI,      0x3300},
        {"FIRQ",       kFirq, false, kI | kF, 0x3200},
        {"NMI",        kNmi,  false, kI | kF, 0x3500},
        {"CWAI, IRQ",  kIrq,  true,  kI,      0x3300},
        {"CWAI, FIRQ", kFirq, true,  kI | kF, 0x3200},
        {"CWAI, NMI",  kNmi,  true,  kI | kF, 0x3500},
    };
    // CWAI's masks: with E's bit set and clear, each line's mask kept or cleared.
    const uint8_t cwaiMasks[] = {0xFF, 0xEF, 0xBF, 0xAF, 0x7F, 0x6F, 0x3F, 0x2F, 0x00};
    for (const Way& w : ways) {
        const std::vector<uint8_t> masks =
            w.cwai ? std::vector<uint8_t>(std::begin(cwaiMasks), std::end(cwaiMasks))
                   : std::vector<uint8_t>{0xFF};
        for (uint8_t mask : masks) {
            for (int before = 0; before < 256; ++before) {
                const uint8_t cc = uint8_t(w.cwai ? before & mask : before);
                if ((w.entry == kIrq && (cc & kI)) || (w.entry == kFirq && (cc & kF))) continue;
                std::ostringstream what;
                what << w.name << " mask " << std::hex << int(mask) << " CC " << before;
                SCOPED_TRACE(what.str());

                Machine m;
                setVectors(m);
                for (uint16_t h : {0x3000, 0x3100, 0x3200, 0x3300, 0x3400, 0x3500})
                    m.bus.poke(h, 0x3B);  // RTI at each handler
                uint16_t back = 0x1000;
                if (w.cwai) {
                    m.load("3C " + hexByte(mask));
                    back = 0x1002;
                } else if (w.entry == kSwi) {
                    m.load("3F");
                    back = 0x1001;
                } else if (w.entry == kSwi2 || w.entry == kSwi3) {
                    m.load(w.entry == kSwi2 ? "10 3F" : "11 3F");
                    back = 0x1002;
                } else {
                    m.load("12");
                }
                m.set("A=01 B=02 DP=03 X=0405 Y=0607 U=0809");
                m.cpu.r.cc = uint8_t(before);
                const auto raise = [&] {
                    if (w.entry == kIrq) m.bus.raise(kIrqLine);
                    if (w.entry == kFirq) m.bus.raise(kFirqLine);
                    if (w.entry == kNmi) m.cpu.nmi();
                };
                if (w.cwai) {
                    m.cpu.step();
                    raise();
                } else if (w.entry != kSwi && w.entry != kSwi2 && w.entry != kSwi3) {
                    raise();
                }
                m.cpu.step();  // into the handler
                m.bus.lower(kIrqLine);
                m.bus.lower(kFirqLine);

                const bool entire = w.entry != kFirq || w.cwai;
                const uint8_t stacked = entire ? uint8_t(cc | kE) : uint8_t(cc & ~kE);
                ASSERT_EQ(m.cpu.r.pc, w.handler);
                ASSERT_EQ(m.cpu.r.s, entire ? 0x0EF4 : 0x0EFD);
                EXPECT_EQ(m.bus.peek(m.cpu.r.s), stacked) << "the stacked CC";
                if (entire)
                    expectEntireFrame(m, stacked, back);
                else
                    m.expect("M0EFE=" + hexByte(back >> 8) + " M0EFF=" + hexByte(back & 0xFF),
                             "the fast frame's PC");
                EXPECT_EQ(m.cpu.r.cc, stacked | w.masks) << "CC in the handler";

                const uint64_t atRti = m.cpu.cycles;
                m.cpu.step();
                EXPECT_EQ(m.cpu.cycles - atRti, entire ? 15u : 6u) << "RTI";
                m.expect("A=01 B=02 DP=03 X=0405 Y=0607 U=0809 S=0F00 PC=" + hexWord(back) +
                             " CC=" + hexByte(stacked),
                         "after RTI");
            }
        }
    }
}

TEST(Interrupts, SyncWaitsForAnyLine) {
    {  // a masked line ends SYNC without an interrupt
        Machine m;
        setVectors(m);
        m.load("13 12");
        m.set("CC=50");
        m.cpu.step();
        EXPECT_EQ(m.cpu.cycles, 4u);
        EXPECT_EQ(m.cpu.run(1000), Stop::kHalt);
        m.bus.raise(kIrqLine);
        m.cpu.step();
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x1002);
        EXPECT_EQ(m.cpu.r.s, 0x0F00);
    }
    {  // an unmasked one is taken
        Machine m;
        setVectors(m);
        m.load("13 12");
        m.set("CC=00");
        m.cpu.step();
        m.bus.raise(kIrqLine);
        m.cpu.step();
        EXPECT_EQ(m.cpu.r.pc, 0x3300);
        EXPECT_EQ(m.cpu.r.s, 0x0EF4);
    }
}

TEST(Interrupts, ResetTakesItsVectorAndDisarmsNmi) {
    Machine m;
    m.bus.poke(0xFFFE, 0x12);
    m.bus.poke(0xFFFF, 0x34);
    m.cpu.r.a = 0x55;
    m.cpu.reset();
    m.expect("PC=1234 CC=50 A=00 DP=00", "after RESET");
    EXPECT_FALSE(m.cpu.nmiArmed);
    m.load("10 CE 20 00", 0x1234);  // LDS #$2000 arms it
    m.cpu.step();
    EXPECT_TRUE(m.cpu.nmiArmed);
}

TEST(Stops, LoopIllegalAndLimit) {
    {
        Machine m;
        m.load("12 20 FE");  // NOP; BRA *
        EXPECT_EQ(m.cpu.run(1000000), Stop::kLoop);
        EXPECT_EQ(m.cpu.stopAt, 0x1001);
        EXPECT_EQ(m.cpu.cycles, 5u);
        EXPECT_EQ(m.cpu.instructions, 2u);
    }
    {
        Machine m;
        m.load("7E 10 00");  // JMP *
        EXPECT_EQ(m.cpu.run(1000000), Stop::kLoop);
    }
    {
        Machine m;
        m.load("12 20 FD");  // NOP; BRA to the NOP: never ends
        EXPECT_EQ(m.cpu.run(1000), Stop::kCycleLimit);
        EXPECT_GE(m.cpu.cycles, 1000u);
        EXPECT_LT(m.cpu.cycles, 1004u);
    }
    struct Bad {
        const char* bytes;
        int length;
    } bad[] = {
        {"01",       1},
        {"87",       1},
        {"10 10",    2},
        {"10 20",    2},
        {"11 86",    2},
        {"A6 87",    2},
        {"A6 90",    2},
        {"30 8F",    2},
        {"11 A3 9A", 3},
        {"10 00",    2}
    };
    for (const Bad& b : bad) {
        Machine m;
        m.load("12");
        m.load(b.bytes, 0x1001);
        m.cpu.r.a = 0x55;
        EXPECT_EQ(m.cpu.run(1000), Stop::kIllegal) << b.bytes;
        EXPECT_EQ(m.cpu.stopAt, 0x1001) << b.bytes;
        EXPECT_EQ(m.cpu.r.pc, 0x1001) << b.bytes;
        EXPECT_EQ(m.cpu.illegalLength, b.length) << b.bytes;
        EXPECT_EQ(m.cpu.cycles, 2u) << b.bytes;
        EXPECT_EQ(m.cpu.instructions, 1u) << b.bytes;
    }
}

// A fault inside a device's registers names what the processor read
// there, not the RAM behind them.
TEST(Stops, AnUndefinedOpcodeReadFromADevice) {
    struct Answer : Device {
        uint8_t read(uint16_t offset) override { return offset == 0 ? 0x10 : 0x01; }
        void write(uint16_t, uint8_t) override {}
    } device;
    Machine m;
    m.load("7E E0 00");       // JMP $E000
    m.load("12 12", 0xE000);  // the RAM under the device: NOPs
    ASSERT_TRUE(m.bus.mapDevice(0xE000, 2, &device));
    EXPECT_EQ(m.cpu.run(1000), Stop::kIllegal);
    EXPECT_EQ(m.cpu.stopAt, 0xE000);
    ASSERT_EQ(m.cpu.illegalLength, 2);
    EXPECT_EQ(m.cpu.illegalBytes[0], 0x10);
    EXPECT_EQ(m.cpu.illegalBytes[1], 0x01);
}

// Guarded addresses stop the run when PC gets there, by whatever way:
// falling through, a jump, an interrupt's vector; a trap there comes first.
TEST(Stops, PcReachingAGuardedAddress) {
    struct Case {
        const char* name;
        const char* bytes;
        uint16_t guard;
        uint16_t stopAt, cameFrom;
    } cases[] = {
        {"falls through",     "86 01",       0x1002, 0x1002, 0x1000},
        {"a jump",            "12 7E 30 00", 0x3000, 0x3000, 0x1001},
        {"SWI to its vector", "3F",          0x4000, 0x4000, 0x1000},
    };
    for (const Case& c : cases) {
        Machine m;
        m.load(c.bytes);
        m.load("40 00", 0xFFFA);  // the SWI vector
        m.cpu.setGuard(c.guard);
        EXPECT_EQ(m.cpu.run(100000), Stop::kRunaway) << c.name;
        EXPECT_EQ(m.cpu.stopAt, c.stopAt) << c.name;
        EXPECT_EQ(m.cpu.r.pc, c.stopAt) << c.name;
        EXPECT_EQ(m.cpu.cameFrom, c.cameFrom) << c.name;
    }
    Machine m;
    m.load("12 12 20 FE");
    m.cpu.setGuard(0x1001);
    m.cpu.clearGuard(0x1001);
    EXPECT_EQ(m.cpu.run(100000), Stop::kLoop) << "a guard taken back";
}

}  // namespace
}  // namespace orvex::run::test
