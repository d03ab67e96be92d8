// One run of orvex-run: the machine (64 KiB of RAM, ROM images, an ACIA,
// FLEX's entry points), the processor, and the reasons a run ends, with
// the trace written while it runs.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "run/acia6850.h"
#include "run/bus.h"
#include "run/console.h"
#include "run/cpu6809.h"
#include "run/disassembler.h"
#include "run/flex.h"
#include "run/program.h"

namespace orvex::run {

// Where a routine entered with --call returns to: the reserved vector of
// the 6809, where no program keeps code.
constexpr uint16_t kCallReturn = 0xFFF0;

enum class End {
    kLoop,         // a branch or jump to itself
    kUntil,        // --until reached
    kReturned,     // the routine of --call returned
    kWarmStart,    // FLEX's WARMS
    kHalt,         // CWAI or SYNC with no interrupt to come
    kInputEnded,   // a FLEX read at the end of the input
    kLimit,        // --max-cycles
    kIllegal,      // an undefined opcode or postbyte
    kNoFlexEntry,  // a FLEX entry point that is not provided
    kRunaway,      // PC reached memory that nothing loaded
    kInputWait,    // the program polls the ACIA for input that has ended
    kSignal,       // SIGINT, SIGTERM, SIGQUIT or SIGHUP (stopSignal)
};

// The exit status of an end: 0 stopped as asked, 3 limit, 4 undefined,
// 5 a runaway, 128 + the signal's number for kSignal.
int exitStatus(End end);

// Set by a signal handler to the signal's number: a run ends at the next
// check (within about a million cycles, or at once from a wait).
inline volatile std::sig_atomic_t stopSignal = 0;

// A plain output port: a byte written to it is printed (CR as a new
// line), a read gives 0.
class OutputPort : public Device {
  public:
    explicit OutputPort(Console& console) : console_(console) {}
    uint8_t read(uint16_t) override { return 0; }
    void write(uint16_t, uint8_t value) override { console_.put(value == '\r' ? '\n' : value); }

  private:
    Console& console_;
};

class Session : public Monitor {
  public:
    explicit Session(Console& console);

    Bus bus;
    Cpu6809 cpu{bus};

    // Puts the program's bytes into memory.
    void load(const Program& program);
    // A read-only image; false when it overlaps another ROM, a device or
    // the program's bytes, or passes $FFFF (`why` says which).
    bool addRom(const std::string& bytes, uint16_t address, const Program& program,
                std::string& why);
    // The ACIA at address and address + 1; false when they pass $FFFF or
    // meet a ROM or another device (`why` says which).
    bool addAcia(uint16_t address, std::string& why);
    bool addPort(uint16_t address, std::string& why);
    // Marks every address that neither the program nor a ROM fills: PC
    // reaching one ends the run (kRunaway).  loaded() undoes it for one.
    void guardUnloaded(const Program& program);
    void loaded(uint16_t address) { cpu.clearGuard(address); }
    void enableFlex();
    void setUntil(uint16_t address);
    // Pushes the return address that ends the run; false when it cannot
    // be written at S (ROM or a device there).
    bool prepareCall();

    // Runs until an end or `maxCycles` more cycles; with `trace`, a line
    // an instruction there.
    End run(uint64_t maxCycles, std::FILE* trace, const Names* names);
    // Why the run ended, for the summary: "branch to itself at $101A (DONE)".
    std::string describe(End end, const Names* names) const;

    bool atTrap(Cpu6809& cpu) override;

    // The program's output flushed before each trace line, so that the two
    // interleave on one terminal.
    bool flushBeforeTrace = false;

  private:
    void traceLine(std::FILE* out, uint16_t pc, const Disassembly& d, const Names* names);

    Console& console_;
    std::unique_ptr<Acia6850> acia_;
    uint16_t aciaAt_ = 0;
    std::unique_ptr<OutputPort> port_;
    std::unique_ptr<Flex> flex_;
    std::optional<uint16_t> until_;
    bool calling_ = false;
    std::optional<End> trapEnd_;
    uint16_t flexAt_ = 0;
    Disassembler disassembler_;
};

// CC as its letters EFHINZVC, '-' for a clear bit.
std::string ccLetters(uint8_t cc);

}  // namespace orvex::run
