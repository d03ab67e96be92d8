// The Motorola 6809 processor: every documented instruction and addressing
// mode, the flags as the programming manual defines them, interrupts and
// their stacking, and the datasheet's cycle count of every instruction.
// It reaches memory and devices only through its Bus and does no I/O of
// its own; a Monitor is asked at trap addresses (FLEX calls, the end of a
// --call, --until).
//
// The decoder is one switch an opcode page (page 0, $10, $11), each case
// one opcode; register codes of TFR/EXG and the indexed postbyte's forms
// are read in one place each, so that the 6309's registers (E F W V), its
// pages' further opcodes and its indexed forms can be added as further
// cases without rewriting the decoder.
#pragma once

#include <array>
#include <cstdint>

#include "run/bus.h"

namespace orvex::run {

// The condition code register's bits.
enum CcBit : uint8_t {
    kC = 0x01,
    kV = 0x02,
    kZ = 0x04,
    kN = 0x08,
    kI = 0x10,
    kH = 0x20,
    kF = 0x40,
    kE = 0x80,
};

struct Registers {
    uint8_t a = 0, b = 0, dp = 0, cc = kI | kF;
    uint16_t x = 0, y = 0, u = 0, s = 0, pc = 0;
    uint16_t d() const { return uint16_t(a << 8 | b); }
    void setD(uint16_t v) {
        a = uint8_t(v >> 8);
        b = uint8_t(v);
    }
};

// Why run() returned.
enum class Stop {
    kNone,        // step(): one instruction done
    kCycleLimit,  // the cycle limit was reached
    kLoop,        // a branch or jump to itself, with no interrupt to come
    kIllegal,     // an undefined opcode or indexed postbyte
    kHalt,        // CWAI or SYNC with no interrupt to come
    kTrap,        // the monitor asked to stop at a trap address
    kRunaway,     // PC reached an address marked as holding no program
    kDevice,      // a device asked to end the run (Bus kStopLine)
};

class Cpu6809;

// Asked before the instruction at a trap address runs.  It may change the
// registers and memory (a FLEX call is done here and returns to its
// caller); true stops the run.
class Monitor {
  public:
    virtual ~Monitor() = default;
    virtual bool atTrap(Cpu6809& cpu) = 0;
};

class Cpu6809 {
  public:
    explicit Cpu6809(Bus& bus);

    Registers r;
    uint64_t cycles = 0;
    uint64_t instructions = 0;

    // The registers as after RESET (DP 0, I and F set, NMI disarmed until
    // S is loaded) and PC from the reset vector.
    void reset();

    // Runs until a stop, or until `cycles` reaches `limit` (kCycleLimit).
    Stop run(uint64_t limit);
    // One instruction, or the entry into an interrupt; kNone when nothing stopped.
    Stop step();

    // Trap addresses: the monitor is asked when PC reaches one.
    void setTrap(uint16_t addr);
    Monitor* monitor = nullptr;
    // An address that holds no program: PC reaching it (other than at a
    // trap that moves PC on) stops the run with kRunaway.
    void setGuard(uint16_t addr) { attend_[addr] |= kGuardMark; }
    void clearGuard(uint16_t addr) { attend_[addr] &= uint8_t(~kGuardMark); }

    // An edge on the NMI input (taken once S has been loaded).
    void nmi() { nmiPending_ = true; }

    // Waiting for an interrupt after CWAI or SYNC.
    enum class Wait : uint8_t { kNone, kCwai, kSync };
    Wait wait = Wait::kNone;
    bool nmiArmed = false;

    // Where the last run stopped: the undefined instruction's address and
    // bytes, or the address of the loop; for kRunaway, the instruction
    // that went there.
    uint16_t stopAt = 0;
    uint16_t cameFrom = 0;
    std::array<uint8_t, 3> illegalBytes{};
    int illegalLength = 0;
    bool illegalPostbyte = false;  // the opcode is one, its indexed postbyte not

    // Cycles between two polls of the devices that want it.
    uint64_t pollInterval = 4096;

    // The value of a TFR/EXG register code and its writing, as the
    // processor does them: an 8-bit register read as 16 bits has $FF above
    // it, a 16-bit one written to 8 bits gives its low byte, and a code
    // that names no register reads as all ones and takes nothing.
    uint16_t readRegister(unsigned code) const;
    void writeRegister(unsigned code, uint16_t value);
    static bool isWide(unsigned code) { return code < 8; }

  private:
    struct Illegal {  // thrown from inside an instruction: nothing written yet
        bool postbyte = false;
    };

    Stop exec(uint64_t limit, bool single);
    void runTo(bool single);
    enum class Attend { kGo, kAgain, kStop };
    Attend attend();
    void execute(uint8_t op, uint16_t opPc);
    void page10(uint16_t opPc);
    void page11(uint16_t opPc);

    uint8_t rd(uint16_t a) { return bus_.read(a); }
    uint16_t rd16(uint16_t a) { return uint16_t(rd(a) << 8 | rd(uint16_t(a + 1))); }
    void wr(uint16_t a, uint8_t v) { bus_.write(a, v); }
    void wr16(uint16_t a, uint16_t v) {
        wr(a, uint8_t(v >> 8));
        wr(uint16_t(a + 1), uint8_t(v));
    }
    uint8_t fetch() { return rd(r.pc++); }
    uint16_t fetch16() {
        uint16_t v = rd16(r.pc);
        r.pc = uint16_t(r.pc + 2);
        return v;
    }
    uint16_t direct() { return uint16_t(r.dp << 8 | fetch()); }
    uint16_t indexed();

    void push8(uint16_t& sp, uint8_t v) { wr(--sp, v); }
    void push16(uint16_t& sp, uint16_t v) {
        wr(--sp, uint8_t(v));
        wr(--sp, uint8_t(v >> 8));
    }
    uint8_t pull8(uint16_t& sp) { return rd(sp++); }
    uint16_t pull16(uint16_t& sp) {
        uint16_t v = rd16(sp);
        sp = uint16_t(sp + 2);
        return v;
    }
    void pushRegisters(uint16_t& sp, uint16_t& other, uint8_t list);
    void pullRegisters(uint16_t& sp, uint16_t& other, uint8_t list);
    void pushEntire();
    void interrupt(uint16_t vector, uint8_t mask, bool entire, unsigned cost);

    void branch(bool taken, uint16_t target, uint16_t opPc);
    void selfLoop(uint16_t opPc);
    void transfer(uint8_t postbyte, bool exchange);

    // The arithmetic and its flags.
    uint8_t add8(uint8_t a, uint8_t b, unsigned carry);
    uint8_t sub8(uint8_t a, uint8_t b, unsigned borrow);
    uint16_t add16(uint16_t a, uint16_t b);
    uint16_t sub16(uint16_t a, uint16_t b);
    uint8_t logic8(uint8_t v);
    uint16_t load16(uint16_t v);
    uint8_t neg(uint8_t m) { return sub8(0, m, 0); }
    uint8_t com(uint8_t m);
    uint8_t lsr(uint8_t m);
    uint8_t ror(uint8_t m);
    uint8_t asr(uint8_t m);
    uint8_t asl(uint8_t m);
    uint8_t rol(uint8_t m);
    uint8_t dec(uint8_t m);
    uint8_t inc(uint8_t m);
    void tst(uint8_t m) { logic8(m); }
    uint8_t clr();
    void daa();

    Bus& bus_;
    uint64_t limit_ = 0;  // run until cycles reaches it; set to 0 to stop
    uint64_t nextPoll_ = 0;
    Stop stop_ = Stop::kNone;
    bool nmiPending_ = false;
    // A byte an address, so that the one test before each instruction
    // costs a single load: a trap there, or no program there.
    static constexpr uint8_t kTrapMark = 1, kGuardMark = 2;
    std::array<uint8_t, Bus::kSize> attend_{};
};

}  // namespace orvex::run
