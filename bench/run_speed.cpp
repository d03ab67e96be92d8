// The speed of orvex-run's processor: emulated instructions and cycles per
// second of CPU time on two long programs, a checksum of a 32 KiB block
// (bench/run/checksum.asm) and the project's own multiply routine
// (examples/mul16.asm) called a million times (bench/run/muldriver.asm).
//   run_bench TOP_DIR [REPEATS]
// Each program runs REPEATS times (default 5); the best and the median
// figures are printed.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "run/assembler.h"
#include "run/session.h"

using namespace orvex;
using namespace orvex::run;

namespace {

// CPU time used by this process alone, so time spent waiting while other processes run is left
// out. Only the difference between two calls is used.
double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Figures {
    uint64_t instructions, cycles;
    double seconds;
};

// Console and session are local, so nothing carries over from one repeat to the next. Loading
// happens before the clock starts and is not timed.
Figures runOnce(const std::vector<const Program*>& programs, uint16_t start) {
    StringConsole console;
    Session session(console);
    for (const Program* p : programs) session.load(*p);
    // Cleared before pc is set: the other order would wipe the start address.
    session.cpu.r = Registers{};
    session.cpu.r.pc = start;
    const double t0 = cpuSeconds();
    const End end = session.run(UINT64_MAX, nullptr, nullptr);
    const double t1 = cpuSeconds();
    if (end != End::kLoop) std::fprintf(stderr, "run_bench: the program did not end in its loop\n");
    return {session.cpu.instructions, session.cpu.cycles, t1 - t0};
}

// Takes the runs by value, so sorting leaves the caller's order alone. The list must not be empty.
void report(const char* name, std::vector<Figures> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Figures& a, const Figures& b) { return a.seconds < b.seconds; });
    const Figures& best = runs.front();
    // Five runs give index 2, the middle one; four also give index 2, the slower of the two middle
    // runs.
    const Figures& median = runs[runs.size() / 2];
    std::printf(
        "%-10s %13" PRIu64 " instructions %14" PRIu64
        " cycles  best %.3f s: %6.1f M instr/s %6.1f M cycles/s  median %.3f s: %6.1f M instr/s\n",
        name, best.instructions, best.cycles, best.seconds,
        double(best.instructions) / best.seconds / 1e6, double(best.cycles) / best.seconds / 1e6,
        median.seconds, double(median.instructions) / median.seconds / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_bench TOP_DIR [REPEATS]\n");
        return 2;
    }
    const std::string top = argv[1];
    // atoi gives 0 for text that is not a number; the floor of 1 keeps report from getting an
    // empty list.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    Program checksum, mul16, driver;
    AssemblyOptions plain;
    AssemblyOptions extended;
    extended.dialect = Dialect::extendedSyntax();
    if (!assembleSource(top + "/bench/run/checksum.asm", plain, checksum) ||
        !assembleSource(top + "/examples/mul16.asm", extended, mul16))
        return 1;
    // mul16 is assembled first because the driver needs the value of its MUL16 name, passed on
    // here as a define.
    AssemblyOptions withMul = plain;
    withMul.defines.push_back({"MUL16", *mul16.names.find("MUL16")});
    if (!assembleSource(top + "/bench/run/muldriver.asm", withMul, driver)) return 1;

    std::vector<Figures> a, b;
    // The two programs alternate, so a change in machine load tends to touch both.
    for (int i = 0; i < repeats; ++i) {
        a.push_back(runOnce({&checksum}, *checksum.names.find("START")));
        b.push_back(runOnce({&mul16, &driver}, *driver.names.find("START")));
    }
    report("checksum", a);
    report("mul16", b);
    return 0;
}
