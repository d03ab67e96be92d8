/*
 * Sets up a 6809 machine on a bus, runs it until something ends the run, and turns that end into
 * an exit status and a sentence. The setup methods map ROMs and devices and place traps and guards
 * before run starts. During the run atTrap decides whether a trapped address stops the program and
 * leaves the reason in trapEnd_, which run turns into an End. describe then reads what the CPU and
 * atTrap left behind, so it belongs after run and before anything changes that state.
 */
#include "run/session.h"

#include <cinttypes>

namespace orvex::run {

namespace {

// How far past a name an address is still written as NAME+n: a field of
// a record or an element of a short table.
constexpr unsigned kNameReach = 15;

std::string hex4(uint16_t v) {
    char t[8];
    std::snprintf(t, sizeof t, "$%04X", unsigned(v));
    return t;
}

// " (NAME)" when the address has a name.
std::string named(uint16_t a, const Names* names) {
    if (!names) return "";
    const std::string n = names->nameNear(a, kNameReach);
    return n.empty() ? "" : " (" + n + ")";
}

}  // namespace

// The default covers the ends that count as normal, such as a return, a halt or a branch to
// itself. A signal gives 128 plus its number, so SIGINT (2) gives 130.
int exitStatus(End end) {
    switch (end) {
    case End::kLimit: return 3;
    case End::kIllegal:
    case End::kNoFlexEntry: return 4;
    case End::kRunaway: return 5;
    case End::kSignal: return 128 + (stopSignal ? int(stopSignal) : SIGINT);
    default: return 0;
    }
}

std::string ccLetters(uint8_t cc) {
    static const char letters[] = "EFHINZVC";
    std::string out;
    // Bit 7 pairs with the first letter, so $05 (bits 2 and 0) gives "-----Z-C".
    for (int bit = 7; bit >= 0; --bit) out += (cc >> bit) & 1 ? letters[7 - bit] : '-';
    return out;
}

// The CPU keeps a pointer to this object, so the session must stay at the address where it was
// built.
Session::Session(Console& console) : console_(console) { cpu.monitor = this; }

void Session::load(const Program& program) {
    program.image.forEachRun([&](uint16_t addr, const uint8_t* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) bus.poke(uint16_t(addr + i), data[i]);
    });
}

bool Session::addRom(const std::string& bytes, uint16_t address, const Program& program,
                     std::string& why) {
    if (bytes.empty()) {
        why = "the image is empty";
        return false;
    }
    // The sum is wider than 16 bits and cannot wrap: 256 bytes at $FF00 just fit, 257 are refused.
    if (address + bytes.size() > Bus::kSize) {
        why = std::to_string(bytes.size()) + " bytes at " + hex4(address) + " pass $FFFF";
        return false;
    }
    // The whole range is checked before mapping, so a clash with the program leaves the bus as it
    // was.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint16_t a = uint16_t(address + i);
        if (program.image.written(a)) {
            why = "the program has bytes at " + hex4(a) + " inside it";
            return false;
        }
    }
    if (!bus.mapRom(address, bytes.size())) {
        why = "it overlaps another ROM or a device";
        return false;
    }
    // The contents go in by poke once the range is ROM; each byte takes the address it was checked
    // at.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bus.poke(uint16_t(address + i), uint8_t(bytes[i]));
    return true;
}

bool Session::addAcia(uint16_t address, std::string& why) {
    // The device takes two addresses, and the second would wrap to $0000.
    if (address == 0xFFFF) {
        why = "ADDR+1 passes $FFFF";
        return false;
    }
    acia_ = std::make_unique<Acia6850>(bus, console_);
    aciaAt_ = address;
    // The bus gets a raw pointer; the session owns the ACIA and must keep it alive as long as the
    // bus can reach it.
    if (!bus.mapDevice(address, 2, acia_.get())) {
        why = "the ACIA's two addresses overlap a ROM or another device";
        return false;
    }
    // The console changes mode only once the mapping has succeeded.
    console_.characterMode();
    return true;
}

bool Session::addPort(uint16_t address, std::string& why) {
    port_ = std::make_unique<OutputPort>(console_);
    if (!bus.mapDevice(address, 1, port_.get())) {
        why = "the port's address is a ROM's or another device's";
        return false;
    }
    return true;
}

// Guards each address that holds neither a program byte nor ROM. Call it after the last addRom, or
// that ROM's addresses are guarded too and running into them ends the run.
void Session::guardUnloaded(const Program& program) {
    for (std::size_t a = 0; a < Bus::kSize; ++a)
        if (!program.image.written(uint16_t(a)) && !bus.isRom(uint16_t(a)))
            cpu.setGuard(uint16_t(a));
}

void Session::enableFlex() {
    flex_ = std::make_unique<Flex>(console_);
    for (const FlexEntry& e : kFlexEntries) cpu.setTrap(e.address);
}

void Session::setUntil(uint16_t address) {
    until_ = address;
    cpu.setTrap(address);
}

// Pushes kCallReturn as a JSR would, so that the routine's final RTS lands on the trap. The start
// value of S must be set first, since the push goes just below it.
bool Session::prepareCall() {
    calling_ = true;
    cpu.setTrap(kCallReturn);
    const uint16_t s = uint16_t(cpu.r.s - 2);
    bus.write(s, uint8_t(kCallReturn >> 8));
    bus.write(uint16_t(s + 1), uint8_t(kCallReturn & 0xFF));
    // Reads the address back, because a stack in ROM or on a device would not hold it. S moves
    // only when both bytes are in place.
    if (bus.peek(s) != kCallReturn >> 8 || bus.peek(uint16_t(s + 1)) != (kCallReturn & 0xFF) ||
        bus.isDevice(s) || bus.isDevice(uint16_t(s + 1)))
        return false;
    cpu.r.s = s;
    return true;
}

// True stops the run, with trapEnd_ holding the reason; false lets the program go on. The return
// and until tests come first, so an until address that is also a FLEX entry stops before the call
// is served.
bool Session::atTrap(Cpu6809& c) {
    const uint16_t pc = c.r.pc;
    if (calling_ && pc == kCallReturn) {
        trapEnd_ = End::kReturned;
        return true;
    }
    if (until_ && pc == *until_) {
        trapEnd_ = End::kUntil;
        return true;
    }
    if (flex_ && Flex::isEntry(pc)) {
        // Kept for describe, which names the entry from it.
        flexAt_ = pc;
        switch (flex_->call(c, bus)) {
        case Flex::Outcome::kReturned: return false;
        case Flex::Outcome::kWarmStart: trapEnd_ = End::kWarmStart; return true;
        case Flex::Outcome::kInputEnded: trapEnd_ = End::kInputEnded; return true;
        case Flex::Outcome::kMissing: trapEnd_ = End::kNoFlexEntry; return true;
        }
    }
    return false;
}

End Session::run(uint64_t maxCycles, std::FILE* trace, const Names* names) {
    // Saturates instead of wrapping: with 100 cycles already used, a maxCycles of UINT64_MAX gives
    // UINT64_MAX, not 99.
    const uint64_t limit =
        maxCycles > UINT64_MAX - cpu.cycles ? UINT64_MAX : cpu.cycles + maxCycles;
    // Run in slices, so that a signal ends the run within a slice.
    constexpr uint64_t kSlice = 1u << 20;
    Stop stop = Stop::kNone;
    if (!trace) {
        for (;;) {
            // With 3,000,000 cycles to go, the first two slices are 1,048,576 each and the last
            // runs to the limit. The subtraction cannot go below zero, since the loop ends once
            // cycles reach the limit.
            stop = cpu.run(limit - cpu.cycles > kSlice ? cpu.cycles + kSlice : limit);
            // A cycle stop at the end of a slice is not the end of the run unless the real limit
            // is reached.
            if (stop != Stop::kCycleLimit || cpu.cycles >= limit || stopSignal) break;
        }
    } else {
        for (;;) {
            if (stopSignal) break;
            if (cpu.cycles >= limit) {
                stop = Stop::kCycleLimit;
                break;
            }
            // PC, the instruction count and the disassembly are taken before the step, which can
            // change PC and DP.
            const uint16_t pc = cpu.r.pc;
            const uint64_t count = cpu.instructions;
            const bool flexCall = flex_ && Flex::isEntry(pc);
            const Disassembly d = disassembler_.at(
                pc, [&](uint16_t a) { return bus.peek(a); },
                [&](uint16_t a) { return names ? names->nameNear(a, kNameReach) : std::string(); },
                cpu.r.dp);
            stop = cpu.step();
            // The count tells what the step did: if it rose, an instruction ran. If not, the step
            // was a served FLEX call or, when PC still moved, the entry to an interrupt.
            if (cpu.instructions != count) {
                traceLine(trace, pc, d, names);
            } else if (flexCall && stop == Stop::kNone) {
                std::fprintf(trace, "%04X  FLEX %s\n", unsigned(pc), Flex::nameOf(pc));
            } else if (stop == Stop::kNone && cpu.r.pc != pc) {
                std::fprintf(trace, "      interrupt: %s%s\n", hex4(cpu.r.pc).c_str(),
                             named(cpu.r.pc, names).c_str());
            }
            if (stop != Stop::kNone) break;
        }
    }
    console_.flush();
    // A signal outranks whatever stop the CPU gave in the same slice.
    if (stopSignal) return End::kSignal;
    switch (stop) {
    case Stop::kRunaway: return End::kRunaway;
    case Stop::kDevice: return End::kInputWait;
    case Stop::kCycleLimit: return End::kLimit;
    case Stop::kLoop: return End::kLoop;
    case Stop::kIllegal: return End::kIllegal;
    case Stop::kHalt: return End::kHalt;
    case Stop::kTrap: return trapEnd_.value_or(End::kUntil);
    case Stop::kNone: break;
    }
    return End::kLimit;
}

// Called after the step, so the line pairs the instruction at pc with the registers and the cycle
// total it left.
void Session::traceLine(std::FILE* out, uint16_t pc, const Disassembly& d, const Names* names) {
    // Puts the program's output so far ahead of the line for the instruction just run.
    if (flushBeforeTrace) console_.flush();
    std::string bytes;
    for (int i = 0; i < d.length; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", bus.peek(uint16_t(pc + i)));
        bytes += b;
    }
    // Uses nameOf, not nameNear, so only an address with a name of its own gets a label.
    std::string label = names ? names->nameOf(pc) : "";
    // A longer label is cut to its column, and marked so.
    if (label.size() > 8) label = label.substr(0, 7) + "~";
    const Registers& r = cpu.r;
    std::fprintf(out,
                 "%04X  %-10s %-8s %-6s %-18s A=%02X B=%02X X=%04X Y=%04X U=%04X S=%04X DP=%02X "
                 "CC=%s %" PRIu64 "\n",
                 unsigned(pc), bytes.c_str(), label.c_str(), d.mnemonic.c_str(), d.operand.c_str(),
                 r.a, r.b, r.x, r.y, r.u, r.s, r.dp, ccLetters(r.cc).c_str(), cpu.cycles);
}

// Most ends report cpu.stopAt; the cycle limit and a signal can fall anywhere, so they report the
// current PC.
std::string Session::describe(End end, const Names* names) const {
    const uint16_t at = cpu.stopAt;
    switch (end) {
    case End::kLoop: return "branch to itself at " + hex4(at) + named(at, names);
    case End::kUntil: return "reached " + hex4(at) + named(at, names);
    case End::kReturned: return "the routine returned";
    case End::kWarmStart: return "FLEX warm start (WARMS)";
    case End::kHalt:
        return std::string(cpu.wait == Cpu6809::Wait::kSync ? "SYNC" : "CWAI") +
               " waits for an interrupt that nothing can give, at " + hex4(at);
    case End::kInputEnded:
        return std::string("FLEX ") + Flex::nameOf(flexAt_) + " at the end of the input";
    case End::kLimit: return "cycle limit reached at " + hex4(cpu.r.pc);
    case End::kIllegal: {
        std::string bytes;
        // The bytes are joined by spaces, so $10 and $01 read "$10 $01".
        for (int i = 0; i < cpu.illegalLength; ++i) {
            char b[8];
            std::snprintf(b, sizeof b, "%s$%02X", i ? " " : "", cpu.illegalBytes[std::size_t(i)]);
            bytes += b;
        }
        return std::string(cpu.illegalPostbyte ? "undefined indexed postbyte"
                                               : "undefined opcode") +
               " at " + hex4(at) + ": " + bytes;
    }
    case End::kNoFlexEntry:
        return std::string("FLEX entry ") + Flex::nameOf(flexAt_) + " at " + hex4(flexAt_) +
               " is not provided";
    case End::kRunaway:
        // With no instruction run, the start address itself is at fault and there is no previous
        // instruction to name.
        if (cpu.instructions == 0)
            return "the start " + hex4(at) + named(at, names) + " is where nothing was loaded";
        return "PC reached " + hex4(at) + named(at, names) +
               ", where nothing was loaded, after the instruction at " + hex4(cpu.cameFrom) +
               named(cpu.cameFrom, names) + " (--run-anywhere runs there)";
    case End::kInputWait:
        return "input ended while the program waits for it (polling the ACIA at " + hex4(aciaAt_) +
               "), at " + hex4(at) + named(at, names);
    case End::kSignal:
        // Signals not listed here, and none at all, read as SIGINT.
        return std::string("interrupted by ") +
               (stopSignal == SIGTERM   ? "SIGTERM"
                : stopSignal == SIGQUIT ? "SIGQUIT"
                : stopSignal == SIGHUP  ? "SIGHUP"
                                        : "SIGINT") +
               " at " + hex4(cpu.r.pc) + named(cpu.r.pc, names);
    }
    return "";
}

}  // namespace orvex::run
