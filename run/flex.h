// The FLEX operating system's console entry points, done as calls: when
// the program reaches one of them (a JSR or JMP to $CDxx), the routine's
// work is done here and the program goes on behind its call.  A FLEX
// utility or test program runs unchanged, without FLEX itself.
#pragma once

#include <cstdint>

#include "run/console.h"
#include "run/cpu6809.h"

namespace orvex::run {

struct FlexEntry {
    const char* name;
    uint16_t address;
};

// The entry points of FLEX's jump table (FLEX 9.x, from $CD00).
// clang-format off
inline constexpr FlexEntry kFlexEntries[] = {
    {"COLDS",  0xCD00}, {"WARMS",  0xCD03}, {"RENTER", 0xCD06}, {"INCH",   0xCD09},
    {"INCH2",  0xCD0C}, {"OUTCH",  0xCD0F}, {"OUTCH2", 0xCD12}, {"GETCHR", 0xCD15},
    {"PUTCHR", 0xCD18}, {"INBUFF", 0xCD1B}, {"PSTRNG", 0xCD1E}, {"CLASS",  0xCD21},
    {"PCRLF",  0xCD24}, {"NXTCH",  0xCD27}, {"RSTRIO", 0xCD2A}, {"GETFIL", 0xCD2D},
    {"LOAD",   0xCD30}, {"SETEXT", 0xCD33}, {"ADDBX",  0xCD36}, {"OUTDEC", 0xCD39},
    {"OUTHEX", 0xCD3C}, {"RPTERR", 0xCD3F}, {"GETHEX", 0xCD42}, {"OUTADR", 0xCD45},
    {"INDEC",  0xCD48}, {"DOCMND", 0xCD4B}, {"STAT",   0xCD4E},
};
// clang-format on

// FLEX's line buffer and its pointer, which INBUFF fills and sets.
constexpr uint16_t kFlexLineBuffer = 0xC080;
constexpr uint16_t kFlexLinePointer = 0xCC14;
// The stack a FLEX utility starts with.
constexpr uint16_t kFlexStack = 0xC07F;

class Flex {
  public:
    enum class Outcome {
        kReturned,    // the routine is done; the program goes on
        kWarmStart,   // WARMS: back to FLEX, which ends the run
        kInputEnded,  // a read at the end of the input
        kMissing,     // an entry point that is not provided
    };

    explicit Flex(Console& console) : console_(console) {}

    static bool isEntry(uint16_t address);
    static const char* nameOf(uint16_t address);
    // Does the routine at PC, then returns to the caller (PC from S).
    Outcome call(Cpu6809& cpu, Bus& bus);

  private:
    void out(uint8_t c) { console_.put(c); }
    void crlf() {
        out('\r');
        out('\n');
    }
    int in();

    Console& console_;
};

}  // namespace orvex::run
