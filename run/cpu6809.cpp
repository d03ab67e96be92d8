/*
 * Interprets 6809 instructions against the bus and counts their cycles. run and step both enter
 * exec, which polls the devices and gives runTo a cycle limit; runTo fetches an opcode, charges
 * its base cycles and calls execute, which passes prefixed opcodes on to page10 or page11.
 * Interrupts, waits, traps and guards are kept off this fast path, in attend. A stop sets stop_
 * and puts limit_ to 0, which ends the loop, while an undefined encoding throws Illegal and runTo
 * takes the instruction back.
 */
#include "run/cpu6809.h"

#include <cstdint>

#include "run/cycles6809.h"

namespace orvex::run {

namespace {

// These are the places that hold the handlers' addresses. They are read when an interrupt is
// taken, so a program with RAM there can change its handlers while it runs.
constexpr uint16_t kVecSwi3 = 0xFFF2, kVecSwi2 = 0xFFF4, kVecFirq = 0xFFF6, kVecIrq = 0xFFF8,
                   kVecSwi = 0xFFFA, kVecNmi = 0xFFFC, kVecReset = 0xFFFE;

// Returns N and Z with the other bits 0, so callers clear the old flags and OR this in. $80 gives
// N, $00 gives Z and $01 neither.
uint8_t nz8(uint8_t v) { return uint8_t((v & 0x80 ? kN : 0) | (v ? 0 : kZ)); }
uint8_t nz16(uint16_t v) { return uint8_t((v & 0x8000 ? kN : 0) | (v ? 0 : kZ)); }

// Whether the branch of opcode low nibble `cond` is taken, by CC's low four bits.
constexpr auto buildConditions() {
    struct T {
        bool taken[16][16];
    } t{};
    for (int cc = 0; cc < 16; ++cc) {
        bool c = cc & kC, v = cc & kV, z = cc & kZ, n = cc & kN;
        // Neighbours are opposites: nibble 2 is taken when C and Z are both clear, nibble 3 when
        // either is set. With just N and V set, n == v holds, so nibble $C (BGE) is taken and $D
        // (BLT) is not.
        bool is[16] = {true, false, !(c || z), c || z, !c,     c,      !z,           z,
                       !v,   v,     !n,        n,      n == v, n != v, !z && n == v, z || n != v};
        for (int k = 0; k < 16; ++k) t.taken[k][cc] = is[k];
    }
    return t;
}
constexpr auto kConditions = buildConditions();
// Masking the opcode lets the short branches and the long ones of page 10 share the table.
bool taken(uint8_t op, uint8_t cc) { return kConditions.taken[op & 0x0F][cc & 0x0F]; }

}  // namespace

Cpu6809::Cpu6809(Bus& bus) : bus_(bus) {}

// Memory must hold the reset vector before this is called. The cycle and instruction counts run
// on, and an NMI is not taken until the program has loaded S.
void Cpu6809::reset() {
    r = Registers{};
    r.pc = rd16(kVecReset);
    nmiArmed = false;
    nmiPending_ = false;
    wait = Wait::kNone;
}

// The mark makes runTo call attend before the instruction at this address; without a monitor it
// stops nothing.
void Cpu6809::setTrap(uint16_t addr) { attend_[addr] |= kTrapMark; }

Stop Cpu6809::run(uint64_t limit) { return exec(limit, false); }
Stop Cpu6809::step() { return exec(UINT64_MAX, true); }

// Devices are polled at the first instruction boundary past every
// pollInterval cycles, whether the processor runs or steps, so that a run
// and its trace see the same input at the same instruction.
Stop Cpu6809::exec(uint64_t limit, bool single) {
    stop_ = Stop::kNone;
    for (;;) {
        if (cycles >= nextPoll_) {
            if (bus_.wantsPolling()) bus_.poll();
            nextPoll_ = cycles + pollInterval;
        }
        // The nearer of the two bounds runTo. With a limit of 1000 and a poll due at 400, runTo
        // comes back at the first instruction boundary at or past 400, the devices are polled, and
        // it is called again.
        limit_ = nextPoll_ < limit ? nextPoll_ : limit;
        runTo(single);
        // Tested before the cycle limit, so that an instruction which both stops the run and
        // passes the limit reports its own reason.
        if (stop_ != Stop::kNone) return stop_;
        if (single) return Stop::kNone;
        if (cycles >= limit) return Stop::kCycleLimit;
    }
}

void Cpu6809::runTo(bool single) {
    // Declared outside the try block because the handler needs them to put PC and the cycles back.
    uint16_t opPc = r.pc;
    uint64_t opCycles = cycles;
    try {
        while (cycles < limit_) {
            // One OR of four sources replaces four tests in the usual case. A masked line brings
            // control here too, before each instruction for as long as it is asserted.
            if ((bus_.lines | attend_[r.pc] | uint8_t(wait != Wait::kNone) |
                 uint8_t(nmiPending_)) != 0) [[unlikely]] {
                // opPc still names the instruction executed last, the one that led to this
                // address; before the first instruction of a call it is PC itself.
                cameFrom = opPc;
                switch (attend()) {
                case Attend::kGo: break;
                case Attend::kAgain:
                    // A step ends after an interrupt's entry, before the handler's first
                    // instruction. A run goes round again, because the new address may have a trap
                    // or another interrupt of its own.
                    if (single) return;
                    continue;
                case Attend::kStop: return;
                }
            }
            opPc = r.pc;
            opCycles = cycles;
            const uint8_t op = fetch();
            // The base cost only: indexed modes, stacked registers, a full RTI and long branches
            // that are taken add theirs during execution.
            cycles += kCycles[0][op];
            execute(op, opPc);
            ++instructions;
            if (single) return;
        }
    } catch (const Illegal& fault) {
        illegalPostbyte = fault.postbyte;
        // Nothing of the instruction was written: only PC and the cycles
        // moved, and they go back to the instruction.
        illegalLength = 0;
        // As the processor read them: a device's register, not the RAM under it.
        for (uint16_t a = opPc; a != r.pc && illegalLength < 3; ++a)
            illegalBytes[std::size_t(illegalLength++)] = bus_.lastRead(a);
        stopAt = opPc;
        r.pc = opPc;
        cycles = opCycles;
        stop_ = Stop::kIllegal;
    }
}

// Before an instruction, when a line is asserted (or a device asks the
// run to end), the processor waits, an NMI is pending or PC is at a trap
// or a guarded address.
Cpu6809::Attend Cpu6809::attend() {
    // Comes first, so that the end of input ends the run even when an interrupt or a trap is due
    // at the same instruction.
    if (bus_.lines & kStopLine) {
        stopAt = r.pc;
        stop_ = Stop::kDevice;
        limit_ = 0;
        return Attend::kStop;
    }
    // An NMI that arrives before S was loaded is dropped, not kept for later. This must precede
    // the tests below, which take nmiPending_ to mean an NMI that can be served.
    if (nmiPending_ && !nmiArmed) nmiPending_ = false;
    auto pending = [&] {
        return nmiPending_ || ((bus_.lines & kFirqLine) && !(r.cc & kF)) ||
               ((bus_.lines & kIrqLine) && !(r.cc & kI));
    };
    if (wait != Wait::kNone) {
        // SYNC ends at any line, masked or not; CWAI at an interrupt it takes.
        auto wakes = [&] {
            return wait == Wait::kSync ? (bus_.lines != 0 || nmiPending_) : pending();
        };
        // idle() may block for input and raise a line, so the condition is asked a second time. If
        // it still fails, the run halts here instead of spinning.
        if (!wakes()) bus_.idle();
        if (!wakes()) {
            stopAt = r.pc;
            stop_ = Stop::kHalt;
            limit_ = 0;
            return Attend::kStop;
        }
        if (wait == Wait::kSync && !pending()) {
            wait = Wait::kNone;  // a masked line: go on with the next instruction
            return Attend::kAgain;
        }
    }
    if (nmiPending_) {
        nmiPending_ = false;
        interrupt(kVecNmi, kI | kF, true, 19);
        return Attend::kAgain;
    }
    if ((bus_.lines & kFirqLine) && !(r.cc & kF)) {
        interrupt(kVecFirq, kI | kF, false, 10);
        return Attend::kAgain;
    }
    if ((bus_.lines & kIrqLine) && !(r.cc & kI)) {
        interrupt(kVecIrq, kI, true, 19);
        return Attend::kAgain;
    }
    // After the interrupts, so that the monitor sees a trapped address just when its instruction
    // is the next to run; if an interrupt goes first, the trap waits until the handler returns.
    if ((attend_[r.pc] & kTrapMark) && monitor) {
        const uint16_t at = r.pc;
        if (monitor->atTrap(*this)) {
            stopAt = at;
            stop_ = Stop::kTrap;
            limit_ = 0;
            return Attend::kStop;
        }
        // The monitor may have moved PC, and the new address then gets its own checks. If PC is
        // unchanged, the guard test follows and the instruction itself can run.
        if (r.pc != at) return Attend::kAgain;
    }
    if (attend_[r.pc] & kGuardMark) {
        stopAt = r.pc;
        stop_ = Stop::kRunaway;
        limit_ = 0;
        return Attend::kStop;
    }
    return Attend::kGo;
}

// An interrupt's entry: the entire state (E set) or the fast frame of PC
// and CC (E clear) onto S, then the mask bits and the vector.  After CWAI
// the state is on the stack already.
void Cpu6809::interrupt(uint16_t vector, uint8_t mask, bool entire, unsigned cost) {
    if (wait == Wait::kCwai) {
        // The cost is not charged on this path, and E stays as CWAI stacked it. A FIRQ that ends a
        // CWAI therefore returns through a full RTI, not the short one.
        wait = Wait::kNone;
    } else {
        wait = Wait::kNone;
        if (entire) {
            // E must be in CC before the push: RTI reads it from the stacked copy to decide
            // between a frame of 12 bytes and one of 3.
            r.cc |= kE;
            pushEntire();
        } else {
            r.cc &= uint8_t(~kE);
            push16(r.s, r.pc);
            push8(r.s, r.cc);
        }
        cycles += cost;
    }
    // Set after the push, so that RTI brings back the masks of the interrupted program.
    r.cc |= mask;
    r.pc = rd16(vector);
}

// CC goes last, to the lowest address, so that RTI can pull it first and test E. From S = $8000
// the twelve bytes leave S at $7FF4, with CC there and PC at $7FFE.
void Cpu6809::pushEntire() {
    push16(r.s, r.pc);
    push16(r.s, r.u);
    push16(r.s, r.y);
    push16(r.s, r.x);
    push8(r.s, r.dp);
    push8(r.s, r.b);
    push8(r.s, r.a);
    push8(r.s, r.cc);
}

// PSHS/PSHU: PC, U or S, Y, X, DP, B, A, CC from bit 7 down, a cycle a byte.
void Cpu6809::pushRegisters(uint16_t& sp, uint16_t& other, uint8_t list) {
    // The stack pointer in use cannot stack itself: bit 6 means the other one, which is why
    // callers pass S and U in either order. List $06 pushes B, then A, for 2 extra cycles.
    if (list & 0x80) push16(sp, r.pc), cycles += 2;
    if (list & 0x40) push16(sp, other), cycles += 2;
    if (list & 0x20) push16(sp, r.y), cycles += 2;
    if (list & 0x10) push16(sp, r.x), cycles += 2;
    if (list & 0x08) push8(sp, r.dp), cycles += 1;
    if (list & 0x04) push8(sp, r.b), cycles += 1;
    if (list & 0x02) push8(sp, r.a), cycles += 1;
    if (list & 0x01) push8(sp, r.cc), cycles += 1;
}

// The reverse order of pushRegisters, so the same list restores what it saved. Bit 7 turns the
// pull into a return: list $82 takes A, then PC, for 3 extra cycles.
void Cpu6809::pullRegisters(uint16_t& sp, uint16_t& other, uint8_t list) {
    if (list & 0x01) r.cc = pull8(sp), cycles += 1;
    if (list & 0x02) r.a = pull8(sp), cycles += 1;
    if (list & 0x04) r.b = pull8(sp), cycles += 1;
    if (list & 0x08) r.dp = pull8(sp), cycles += 1;
    if (list & 0x10) r.x = pull16(sp), cycles += 2;
    if (list & 0x20) r.y = pull16(sp), cycles += 2;
    if (list & 0x40) {
        other = pull16(sp), cycles += 2;
        if (&other == &r.s) nmiArmed = true;  // PULU S loads S
    }
    if (list & 0x80) r.pc = pull16(sp), cycles += 2;
}

// The effective address of an indexed operand, its extra cycles counted.
uint16_t Cpu6809::indexed() {
    const uint8_t pb = fetch();
    uint16_t* const regs[4] = {&r.x, &r.y, &r.u, &r.s};
    // Bits 6 and 5 choose the register: $C4 gives index 2, which is U. It is a reference so that
    // the increment and decrement modes can change the register itself.
    uint16_t& reg = *regs[(pb >> 5) & 3];
    if (!(pb & 0x80)) {  // 5-bit offset
        cycles += 1;
        // The offset runs from -16 to 15: postbyte $1F gives 31 - 32 = -1, and $0F gives 15.
        return uint16_t(reg + ((pb & 0x10) ? int(pb & 0x1F) - 32 : int(pb & 0x0F)));
    }
    const uint8_t extra = kIndexedExtra[pb & 0x1F];
    // Thrown before a register changes. runTo puts back only PC and the cycles, so an increment
    // made before this point would remain.
    if (extra == kNoMode) throw Illegal{true};
    cycles += extra;
    uint16_t ea;
    switch (pb & 0x0F) {
    // The increment modes use the address from before the change, the decrement modes the one from
    // after it.
    case 0x0: ea = reg, reg = uint16_t(reg + 1); break;
    case 0x1: ea = reg, reg = uint16_t(reg + 2); break;
    case 0x2: ea = reg = uint16_t(reg - 1); break;
    case 0x3: ea = reg = uint16_t(reg - 2); break;
    case 0x4: ea = reg; break;
    case 0x5: ea = uint16_t(reg + int8_t(r.b)); break;
    case 0x6: ea = uint16_t(reg + int8_t(r.a)); break;
    case 0x8: ea = uint16_t(reg + int8_t(fetch())); break;
    case 0x9: ea = fetch16(), ea = uint16_t(reg + ea); break;
    case 0xB: ea = uint16_t(reg + r.d()); break;
    // The offset is fetched in a step of its own because fetch() moves PC, and the address counts
    // from the byte after the offset. In a single expression, PC might be read too early.
    case 0xC: ea = uint16_t(int8_t(fetch())), ea = uint16_t(r.pc + ea); break;
    case 0xD: ea = fetch16(), ea = uint16_t(r.pc + ea); break;
    default: ea = fetch16(); break;  // 0xF with I set: [n16]
    }
    // Bit 4 asks for indirection in these modes; in the 5-bit form, which has returned above, it
    // is the offset's sign.
    if (pb & 0x10) ea = rd16(ea);
    return ea;
}

// ---- arithmetic and flags, as the programming manual gives them

uint8_t Cpu6809::add8(uint8_t a, uint8_t b, unsigned carry) {
    // V is set when both operands have the same sign and the result has the other. $7F + $01 gives
    // $80 with H, N and V set and C clear.
    const unsigned res = unsigned(a) + b + carry;
    r.cc = uint8_t((r.cc & ~(kH | kN | kZ | kV | kC)) | (((a ^ b ^ res) & 0x10) << 1) |
                   nz8(uint8_t(res)) | (((a ^ res) & (b ^ res) & 0x80) >> 6) | ((res >> 8) & 1));
    return uint8_t(res);
}

// H is undefined after a subtraction: it is left as it was.
uint8_t Cpu6809::sub8(uint8_t a, uint8_t b, unsigned borrow) {
    // A result below zero wraps, which sets bit 8, and that becomes C, the borrow: $00 - $01 gives
    // $FF with N and C but no V. The compare instructions call this and drop the result.
    const unsigned res = unsigned(a) - b - borrow;
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV | kC)) | nz8(uint8_t(res)) |
                   (((a ^ b) & (a ^ res) & 0x80) >> 6) | ((res >> 8) & 1));
    return uint8_t(res);
}

uint16_t Cpu6809::add16(uint16_t a, uint16_t b) {
    // The wider sum keeps the carry in bit 16. H is left as it was, unlike in add8.
    const uint32_t res = uint32_t(a) + b;
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV | kC)) | nz16(uint16_t(res)) |
                   (((a ^ res) & (b ^ res) & 0x8000) >> 14) | ((res >> 16) & 1));
    return uint16_t(res);
}

uint16_t Cpu6809::sub16(uint16_t a, uint16_t b) {
    // A borrow shows in bit 16: $0000 - $0001 gives $FFFF with N and C set.
    const uint32_t res = uint32_t(a) - b;
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV | kC)) | nz16(uint16_t(res)) |
                   (((a ^ b) & (a ^ res) & 0x8000) >> 14) | ((res >> 16) & 1));
    return uint16_t(res);
}

// Serves loads, stores and the logic instructions. V is cleared but C is kept, so a program can
// load and store between the steps of a multi-byte addition.
uint8_t Cpu6809::logic8(uint8_t v) {
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV)) | nz8(v));
    return v;
}

uint16_t Cpu6809::load16(uint16_t v) {
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV)) | nz16(v));
    return v;
}

// C is set whatever the operand: $FF becomes $00 with Z and C.
uint8_t Cpu6809::com(uint8_t m) {
    m = uint8_t(~m);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV)) | nz8(m) | kC);
    return m;
}

// The right shifts leave V alone.
uint8_t Cpu6809::lsr(uint8_t m) {
    // Bit 7 is filled with 0, so N ends up clear: $01 becomes $00 with Z and C set.
    const uint8_t res = uint8_t(m >> 1);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kC)) | nz8(res) | (m & 1));
    return res;
}

uint8_t Cpu6809::ror(uint8_t m) {
    // The old C enters at bit 7 and must be read before the next line replaces it. With C set, $01
    // becomes $80 and C stays set.
    const uint8_t res = uint8_t((r.cc & kC) << 7 | m >> 1);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kC)) | nz8(res) | (m & 1));
    return res;
}

uint8_t Cpu6809::asr(uint8_t m) {
    // Bit 7 is copied, which keeps the sign: $81 becomes $C0 with C set.
    const uint8_t res = uint8_t((m & 0x80) | m >> 1);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kC)) | nz8(res) | (m & 1));
    return res;
}

// The left shifts: C is bit 7, V bit 7 xor bit 6 of the operand.
uint8_t Cpu6809::asl(uint8_t m) {
    // $40 becomes $80 with N and V set, because the sign changed; $C0 becomes $80 with N and C but
    // no V.
    const uint8_t res = uint8_t(m << 1);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV | kC)) | nz8(res) | (((m ^ res) & 0x80) >> 6) | (m >> 7));
    return res;
}

uint8_t Cpu6809::rol(uint8_t m) {
    // The old C enters at bit 0, so ASL on a low byte followed by ROL on the high byte shifts a
    // 16-bit value.
    const uint8_t res = uint8_t(m << 1 | (r.cc & kC));
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV | kC)) | nz8(res) | (((m ^ (m << 1)) & 0x80) >> 6) |
                   (m >> 7));
    return res;
}

// C is left alone, so a loop counter does not disturb a carry. V marks the one step that changes
// the sign the wrong way, $80 to $7F.
uint8_t Cpu6809::dec(uint8_t m) {
    const uint8_t res = uint8_t(m - 1);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV)) | nz8(res) | (m == 0x80 ? kV : 0));
    return res;
}

// C is left alone here too: $FF wraps to $00 with Z set and no sign of the carry.
uint8_t Cpu6809::inc(uint8_t m) {
    const uint8_t res = uint8_t(m + 1);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV)) | nz8(res) | (m == 0x7F ? kV : 0));
    return res;
}

// Unlike a load of zero, this clears C as well.
uint8_t Cpu6809::clr() {
    r.cc = uint8_t((r.cc & ~(kN | kV | kC)) | kZ);
    return 0;
}

// DAA corrects A after an addition of two BCD bytes by H, C and the
// digits; C stays set once set.  V, undefined in the manual, is cleared,
// as the processor leaves it.
void Cpu6809::daa() {
    // $19 + $28 leaves $41 with H set, and adding $06 gives $47. $99 + $01 leaves $9A, where both
    // digits need fixing: adding $66 gives $00 with C set.
    const uint8_t lo = r.a & 0x0F, hi = r.a >> 4;
    unsigned fix = 0;
    if ((r.cc & kH) || lo > 9) fix |= 0x06;
    if ((r.cc & kC) || hi > 9 || (hi > 8 && lo > 9)) fix |= 0x60;
    const unsigned res = r.a + fix;
    r.a = uint8_t(res);
    r.cc = uint8_t((r.cc & ~(kN | kZ | kV)) | nz8(r.a) | ((res >> 8) & 1));
}

// ---- registers of TFR and EXG by code

uint16_t Cpu6809::readRegister(unsigned code) const {
    switch (code) {
    case 0x0: return r.d();
    case 0x1: return r.x;
    case 0x2: return r.y;
    case 0x3: return r.u;
    case 0x4: return r.s;
    case 0x5: return r.pc;
    // An 8-bit register reads with a high byte of ones, so TFR A,X with A = $12 gives X = $FF12.
    // In the other direction writeRegister keeps the low byte.
    case 0x8: return uint16_t(0xFF00 | r.a);
    case 0x9: return uint16_t(0xFF00 | r.b);
    case 0xA: return uint16_t(0xFF00 | r.cc);
    case 0xB: return uint16_t(0xFF00 | r.dp);
    default: return 0xFFFF;  // no register of the 6809
    }
}

void Cpu6809::writeRegister(unsigned code, uint16_t value) {
    switch (code) {
    case 0x0: r.setD(value); break;
    case 0x1: r.x = value; break;
    case 0x2: r.y = value; break;
    case 0x3: r.u = value; break;
    // A load of S by TFR or EXG arms the NMI as LDS does.
    case 0x4: r.s = value, nmiArmed = true; break;
    case 0x5: r.pc = value; break;
    case 0x8: r.a = uint8_t(value); break;
    case 0x9: r.b = uint8_t(value); break;
    case 0xA: r.cc = uint8_t(value); break;
    case 0xB: r.dp = uint8_t(value); break;
    default: break;
    }
}

void Cpu6809::transfer(uint8_t postbyte, bool exchange) {
    const unsigned src = postbyte >> 4, dst = postbyte & 0x0F;
    // Both are read before either is written, or an exchange would lose one value. PC has already
    // passed the postbyte, so as a source it gives the next instruction's address.
    const uint16_t a = readRegister(src), b = readRegister(dst);
    writeRegister(dst, a);
    if (exchange) writeRegister(src, b);
}

// ---- control flow

void Cpu6809::branch(bool isTaken, uint16_t target, uint16_t opPc) {
    if (!isTaken) return;
    // opPc is the first byte of the instruction, its prefix included. $20 $FE is such a loop: PC
    // stands at opPc + 2 when the offset of -2 is added.
    if (target == opPc) [[unlikely]]
        selfLoop(opPc);
    r.pc = target;
}

// A branch or jump to itself is a program's "done": the run stops there,
// unless a device is still to interrupt it (a program waiting in the loop
// for its interrupts).
void Cpu6809::selfLoop(uint16_t opPc) {
    auto wakes = [&] {
        return (nmiPending_ && nmiArmed) || ((bus_.lines & kIrqLine) && !(r.cc & kI)) ||
               ((bus_.lines & kFirqLine) && !(r.cc & kF));
    };
    const bool unmasked = !(r.cc & kI) || !(r.cc & kF);
    // idle() may block, so it is called only while one of the masks is open and a device can still
    // raise a line.
    if (!wakes() && unmasked && bus_.canInterrupt()) bus_.idle();
    // An interrupt is due: the branch goes round once more, and attend takes the interrupt before
    // the next instruction.
    if (wakes()) return;
    stopAt = opPc;
    stop_ = Stop::kLoop;
    limit_ = 0;
}

// clang-format off
// The four modes of an instruction that reads a byte: immediate, direct,
// indexed, extended at BASE, +$10, +$20, +$30; m is the operand.
#define READ8(BASE, ...)                                                  \
    case BASE:        { const uint8_t m = fetch();              __VA_ARGS__; break; } \
    case BASE + 0x10: { const uint8_t m = rd(direct());         __VA_ARGS__; break; } \
    case BASE + 0x20: { const uint8_t m = rd(indexed());        __VA_ARGS__; break; } \
    case BASE + 0x30: { const uint16_t ea = fetch16(); const uint8_t m = rd(ea); __VA_ARGS__; break; }
// As READ8 with a word as operand: the immediate form moves PC by two bytes, the others read two
// bytes at the address.
#define READ16(BASE, ...)                                                 \
    case BASE:        { const uint16_t m = fetch16();           __VA_ARGS__; break; } \
    case BASE + 0x10: { const uint16_t m = rd16(direct());      __VA_ARGS__; break; } \
    case BASE + 0x20: { const uint16_t m = rd16(indexed());     __VA_ARGS__; break; } \
    case BASE + 0x30: { const uint16_t ea = fetch16(); const uint16_t m = rd16(ea); __VA_ARGS__; break; }
// Direct, indexed, extended at BASE, +$10, +$20: stores, JSR; ea is the address.
#define ADDRESS3(BASE, ...)                                               \
    case BASE:        { const uint16_t ea = direct();           __VA_ARGS__; break; } \
    case BASE + 0x10: { const uint16_t ea = indexed();          __VA_ARGS__; break; } \
    case BASE + 0x20: { const uint16_t ea = fetch16();          __VA_ARGS__; break; }
// A read-modify-write instruction: direct, A, B, indexed, extended.
#define MODIFY(OP, FN)                                                    \
    case OP:        { const uint16_t ea = direct();  wr(ea, FN(rd(ea))); break; } \
    case OP + 0x40: r.a = FN(r.a); break;                                 \
    case OP + 0x50: r.b = FN(r.b); break;                                 \
    case OP + 0x60: { const uint16_t ea = indexed(); wr(ea, FN(rd(ea))); break; } \
    case OP + 0x70: { const uint16_t ea = fetch16(); wr(ea, FN(rd(ea))); break; }
// clang-format on

void Cpu6809::execute(uint8_t op, uint16_t opPc) {
    switch (op) {
        // A MODIFY line makes five cases: neg at $00 also serves $40, $50, $60 and $70. The memory
        // forms work out the address once for both the read and the write, so an auto-increment
        // happens once.
        MODIFY(0x00, neg)
        MODIFY(0x03, com)
        MODIFY(0x04, lsr)
        MODIFY(0x06, ror)
        MODIFY(0x07, asr)
        MODIFY(0x08, asl)
        MODIFY(0x09, rol)
        MODIFY(0x0A, dec)
        MODIFY(0x0C, inc)
    case 0x0D: tst(rd(direct())); break;
    case 0x4D: tst(r.a); break;
    case 0x5D: tst(r.b); break;
    case 0x6D: tst(rd(indexed())); break;
    case 0x7D: tst(rd(fetch16())); break;
    case 0x0F: wr(direct(), clr()); break;
    case 0x4F: r.a = clr(); break;
    case 0x5F: r.b = clr(); break;
    case 0x6F: {
        // Kept apart from the write because the order of arguments in one call is open: clr()
        // could change CC before indexed() throws, and runTo does not put CC back.
        const uint16_t ea = indexed();
        wr(ea, clr());
        break;
    }
    case 0x7F: wr(fetch16(), clr()); break;
    // Jumps go through branch() so that a jump to itself is recognised as the end of a program.
    case 0x0E: branch(true, direct(), opPc); break;
    case 0x6E: branch(true, indexed(), opPc); break;
    case 0x7E: branch(true, fetch16(), opPc); break;

    case 0x10: page10(opPc); break;
    case 0x11: page11(opPc); break;
    case 0x12: break;  // NOP
    // Takes effect at the next instruction boundary, where attend does the waiting.
    case 0x13: wait = Wait::kSync; break;
    case 0x16: {
        const uint16_t off = fetch16();
        branch(true, uint16_t(r.pc + off), opPc);
        break;
    }
    case 0x17: {
        const uint16_t off = fetch16();
        // Pushed after the offset was fetched, so that the return address lies past the whole
        // instruction. Calls do not use branch() and so are not tested for a loop.
        push16(r.s, r.pc);
        r.pc = uint16_t(r.pc + off);
        break;
    }
    case 0x19: daa(); break;
    case 0x1A: r.cc |= fetch(); break;
    case 0x1C: r.cc &= fetch(); break;
    case 0x1D:  // SEX: V is left alone
        r.a = (r.b & 0x80) ? 0xFF : 0x00;
        r.cc = uint8_t((r.cc & ~(kN | kZ)) | nz16(r.d()));
        break;
    case 0x1E: transfer(fetch(), true); break;
    case 0x1F: transfer(fetch(), false); break;

    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B:
    case 0x2C:
    case 0x2D:
    case 0x2E:
    case 0x2F: {
        // Fetched whether or not the branch is taken, so that PC passes it; for BRN ($21), that is
        // the whole effect.
        const int8_t off = int8_t(fetch());
        branch(taken(op, r.cc), uint16_t(r.pc + off), opPc);
        break;
    }

    // LEAX and LEAY set Z, so they can count a loop; LEAS and LEAU below leave the flags alone.
    case 0x30: r.x = indexed(), r.cc = uint8_t((r.cc & ~kZ) | (r.x ? 0 : kZ)); break;
    case 0x31: r.y = indexed(), r.cc = uint8_t((r.cc & ~kZ) | (r.y ? 0 : kZ)); break;
    case 0x32: r.s = indexed(), nmiArmed = true; break;
    case 0x33: r.u = indexed(); break;
    case 0x34: pushRegisters(r.s, r.u, fetch()); break;
    case 0x35: pullRegisters(r.s, r.u, fetch()); break;
    case 0x36: pushRegisters(r.u, r.s, fetch()); break;
    case 0x37: pullRegisters(r.u, r.s, fetch()); break;
    case 0x39: r.pc = pull16(r.s); break;
    // B counts as unsigned here: $FF adds 255, while the indexed mode B,X would subtract 1.
    case 0x3A: r.x = uint16_t(r.x + r.b); break;
    case 0x3B:
        // The stacked E, not the current one, tells how much to pull. The full frame holds nine
        // bytes more than the fast one, hence the nine cycles added below.
        r.cc = pull8(r.s);
        if (r.cc & kE) {
            r.a = pull8(r.s);
            r.b = pull8(r.s);
            r.dp = pull8(r.s);
            r.x = pull16(r.s);
            r.y = pull16(r.s);
            r.u = pull16(r.s);
            cycles += 9;
        }
        r.pc = pull16(r.s);
        break;
    case 0x3C:
        // The operand can open the masks for the interrupt to come. The state is stacked now, with
        // PC past the operand, so interrupt() has only the masks and the vector left to do.
        r.cc &= fetch();
        r.cc |= kE;
        pushEntire();
        wait = Wait::kCwai;
        break;
    case 0x3D: {
        const uint16_t res = uint16_t(r.a * r.b);
        r.setD(res);
        // C is bit 7 of the product, so that adding it to A rounds the high byte: $10 * $18 =
        // $0180 gives A = 1 and C = 1, which round to 2.
        r.cc = uint8_t((r.cc & ~(kZ | kC)) | (res ? 0 : kZ) | ((res >> 7) & 1));
        break;
    }
    case 0x3F:
        r.cc |= kE;
        pushEntire();
        // Set after the push, so that RTI brings back the old masks. SWI2 and SWI3 leave both
        // masks as they are.
        r.cc |= kI | kF;
        r.pc = rd16(kVecSwi);
        break;

        // Lines that do not assign the result, such as $81 and $85, are there for the flags alone.
        // Stores and JSR use ADDRESS3 with a base $10 higher, having no immediate form.
        READ8(0x80, r.a = sub8(r.a, m, 0))
        READ8(0x81, sub8(r.a, m, 0))
        READ8(0x82, r.a = sub8(r.a, m, r.cc & kC))
        READ16(0x83, r.setD(sub16(r.d(), m)))
        READ8(0x84, r.a = logic8(r.a & m))
        READ8(0x85, logic8(r.a & m))
        READ8(0x86, r.a = logic8(m))
        ADDRESS3(0x97, wr(ea, logic8(r.a)))
        READ8(0x88, r.a = logic8(r.a ^ m))
        READ8(0x89, r.a = add8(r.a, m, r.cc & kC))
        READ8(0x8A, r.a = logic8(r.a | m))
        READ8(0x8B, r.a = add8(r.a, m, 0))
        READ16(0x8C, sub16(r.x, m))
    case 0x8D: {
        const int8_t off = int8_t(fetch());
        push16(r.s, r.pc);
        r.pc = uint16_t(r.pc + off);
        break;
    }
        // The address is worked out before the push, so an operand relative to S uses the S from
        // before the call.
        ADDRESS3(0x9D, push16(r.s, r.pc); r.pc = ea)
        READ16(0x8E, r.x = load16(m))
        ADDRESS3(0x9F, wr16(ea, load16(r.x)))

        READ8(0xC0, r.b = sub8(r.b, m, 0))
        READ8(0xC1, sub8(r.b, m, 0))
        READ8(0xC2, r.b = sub8(r.b, m, r.cc & kC))
        READ16(0xC3, r.setD(add16(r.d(), m)))
        READ8(0xC4, r.b = logic8(r.b & m))
        READ8(0xC5, logic8(r.b & m))
        READ8(0xC6, r.b = logic8(m))
        ADDRESS3(0xD7, wr(ea, logic8(r.b)))
        READ8(0xC8, r.b = logic8(r.b ^ m))
        READ8(0xC9, r.b = add8(r.b, m, r.cc & kC))
        READ8(0xCA, r.b = logic8(r.b | m))
        READ8(0xCB, r.b = add8(r.b, m, 0))
        READ16(0xCC, r.setD(load16(m)))
        ADDRESS3(0xDD, wr16(ea, load16(r.d())))
        READ16(0xCE, r.u = load16(m))
        ADDRESS3(0xDF, wr16(ea, load16(r.u)))

    default: throw Illegal{};
    }
}

void Cpu6809::page10(uint16_t opPc) {
    const uint8_t op = fetch();
    const uint8_t base = kCycles[1][op];
    // A zero in the table marks an opcode that this page does not define; it is refused before
    // anything is executed.
    if (base == 0) throw Illegal{};
    cycles += base;
    switch (op) {
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B:
    case 0x2C:
    case 0x2D:
    case 0x2E:
    case 0x2F: {
        const uint16_t off = fetch16();
        // Kept in a variable because it decides both the extra cycle and the jump.
        const bool go = taken(op, r.cc);
        cycles += go;  // a long branch taken costs one more
        branch(go, uint16_t(r.pc + off), opPc);
        break;
    }
    case 0x3F:
        r.cc |= kE;
        pushEntire();
        r.pc = rd16(kVecSwi2);
        break;
        // Several opcodes match the main page with another register: $8E loads X there and Y here,
        // $CE loads U there and S here.
        READ16(0x83, sub16(r.d(), m))
        READ16(0x8C, sub16(r.y, m))
        READ16(0x8E, r.y = load16(m))
        ADDRESS3(0x9F, wr16(ea, load16(r.y)))
        READ16(0xCE, r.s = load16(m); nmiArmed = true)
        ADDRESS3(0xDF, wr16(ea, load16(r.s)))
    default: throw Illegal{};
    }
}

// The address of the instruction goes unused, since this page has no branches that could loop.
void Cpu6809::page11(uint16_t) {
    const uint8_t op = fetch();
    const uint8_t base = kCycles[2][op];
    if (base == 0) throw Illegal{};
    cycles += base;
    switch (op) {
    case 0x3F:
        r.cc |= kE;
        pushEntire();
        r.pc = rd16(kVecSwi3);
        break;
        // Both are compares, so the results are dropped and the registers keep their values.
        READ16(0x83, sub16(r.u, m))
        READ16(0x8C, sub16(r.s, m))
    default: throw Illegal{};
    }
}

}  // namespace orvex::run
