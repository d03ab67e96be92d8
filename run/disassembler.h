// The disassembler of orvex-run's trace: bytes back to a line of ORVEX's
// syntax.  Its opcodes, mnemonics and operand classes come from the
// assembler's own instruction table (engine/tables.h), read backwards, so
// that the two cannot disagree.  A line it writes assembles to the same
// bytes: in the default syntax, or where only the extended syntax can say
// it (an 8-bit offset that would fit 5 bits, a forced zero 5-bit offset,
// EXG/TFR of mixed sizes, PSHS with no register) in the extended syntax,
// and the result says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::run {

struct Disassembly {
    int length = 1;              // bytes taken
    std::string mnemonic;        // upper case; FCB for bytes that are no instruction
    std::string operand;         // empty when there is none
    bool valid = false;          // an instruction of the 6809
    bool needsExtended = false;  // the line assembles to these bytes only with -x
    // False for a postbyte that no source line gives: n,PCR and [n] with
    // register bits other than 00, which the processor ignores.  Its line
    // assembles to the same instruction with those bits clear.
    bool canonical = true;
    std::string text() const { return operand.empty() ? mnemonic : mnemonic + " " + operand; }
};

class Disassembler {
  public:
    using Reader = std::function<uint8_t(uint16_t)>;
    // A name for an address, or an empty string.
    using Namer = std::function<std::string(uint16_t)>;

    Disassembler();
    // The instruction at `addr`; addresses wrap at $FFFF.  With `namer`,
    // branch targets, extended and PC-relative addresses take the
    // program's names, and direct ones too when the direct page `dp` is
    // given (the trace knows it; a listing would not).
    Disassembly at(uint16_t addr, const Reader& read, const Namer& namer = {}, int dp = -1) const;

  private:
    enum Mode : uint8_t {
        kNone,
        kNoOperand,
        kImm8,
        kImm16,
        kDirect,
        kIndexed,
        kExtended,
        kRel8,
        kRel16,
        kStackS,  // PSHS/PULS: U in the list
        kStackU,  // PSHU/PULU: S in the list
        kPair,
        kCc,
    };
    struct Entry {
        const char* name = nullptr;  // lower case, from the instruction table
        Mode mode = kNone;
    };
    void add(int page, uint8_t op, const char* name, Mode mode);

    Entry table_[3][256];  // page 0, $10, $11
};

}  // namespace orvex::run
