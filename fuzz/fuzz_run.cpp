// libFuzzer target of orvex-run's processor: arbitrary bytes as a memory
// image, run for a bounded number of cycles, and traps when the run breaks
// one of the processor's invariants.
//
// The input's first five bytes choose the set-up: the start address (two
// bytes), the cycle budget (1 to 256 times 256 cycles), and the pages of a
// ROM and of an ACIA at $xxF0 fed with the input's own bytes; the rest is
// placed at $0000 and repeated up to $FFFF, so that the vectors and every page hold program bytes.
// The image is run twice, once by run() and once instruction by instruction with each instruction
// disassembled as the trace does; both runs must end alike, in the same state, cycles and memory.
// A run stops within the budget plus one instruction; an undefined instruction leaves PC on it.
// AddressSanitizer checks that nothing is read outside memory.
//
// Built by fuzz/CMakeLists.txt with libFuzzer; without it, fuzz/run_main.cpp
// feeds the same function the seeds of fuzz/run-corpus (ctest run.fuzz_seeds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "run/acia6850.h"
#include "run/bus.h"
#include "run/console.h"
#include "run/cpu6809.h"
#include "run/disassembler.h"

using namespace orvex::run;

namespace {

constexpr std::size_t kHeader = 5;

[[noreturn]] void violated(int line) {
    std::fprintf(stderr, "fuzz_run: the invariant of line %d broke\n", line);
    __builtin_trap();
}

#define require(ok) ((ok) ? void(0) : violated(__LINE__))

struct Machine {
    Bus bus;
    Cpu6809 cpu{bus};
    StringConsole console;
    Acia6850 acia{bus, console};
    explicit Machine(const std::string& input) : console(input) {}
};

// Sets up a machine from the input: image, ROM page, ACIA, registers.
void setUp(Machine& m, const uint8_t* data, std::size_t size) {
    const uint8_t* image = data + kHeader;
    const std::size_t n = size - kHeader;
    for (std::size_t a = 0; a < Bus::kSize; ++a) m.bus.poke(uint16_t(a), n ? image[a % n] : 0x12);
    const uint8_t romPage = data[3], aciaPage = data[4];
    if (romPage != aciaPage) m.bus.mapRom(uint16_t(romPage << 8), 0x100);
    m.bus.mapDevice(uint16_t(aciaPage << 8 | 0xF0), 2, &m.acia);
    m.cpu.r = Registers{};
    m.cpu.r.pc = uint16_t(data[0] << 8 | data[1]);
    m.cpu.r.s = 0x8000;
    m.cpu.nmiArmed = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const uint64_t budget = (uint64_t(data[2]) + 1) * 256;

    Machine fast(input);
    setUp(fast, data, size);
    const Stop a = fast.cpu.run(budget);

    static const Disassembler dis;
    Machine slow(input);
    setUp(slow, data, size);
    Stop b = Stop::kNone;
    while (b == Stop::kNone && slow.cpu.cycles < budget) {
        const uint16_t pc = slow.cpu.r.pc;
        const Disassembly d = dis.at(pc, [&](uint16_t x) { return slow.bus.peek(x); });
        require(d.length >= 1 && d.length <= 5);
        const uint64_t before = slow.cpu.instructions;
        b = slow.cpu.step();
        bool onDevice = false;
        for (int i = 0; i < 5; ++i) onDevice = onDevice || slow.bus.isDevice(uint16_t(pc + i));
        // What executed was an instruction the disassembler knows (unless
        // its bytes came from a device, which the trace cannot read).
        if (slow.cpu.instructions != before && b != Stop::kIllegal && !onDevice) require(d.valid);
    }
    if (b == Stop::kNone) b = Stop::kCycleLimit;

    require(a == b);
    require(fast.cpu.cycles == slow.cpu.cycles);
    require(fast.cpu.instructions == slow.cpu.instructions);
    require(std::memcmp(&fast.cpu.r, &slow.cpu.r, sizeof(Registers)) == 0);
    require(std::memcmp(fast.bus.data(), slow.bus.data(), Bus::kSize) == 0);
    require(fast.console.output == slow.console.output);
    require(fast.bus.romWrites() == slow.bus.romWrites());
    require(fast.cpu.cycles < budget + 32);
    if (a == Stop::kIllegal) {
        require(fast.cpu.r.pc == fast.cpu.stopAt);
        require(fast.cpu.illegalLength >= 1 && fast.cpu.illegalLength <= 3);
    }
    return 0;
}
