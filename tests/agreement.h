// The extended presets read the default dialect's lines as it does: for
// every line that the default dialect assembles with no error and no
// warning, each mode below gives the same bytes at the same address, the
// same listing bytes, and the run the same symbols.  The few places where a
// mode differs on purpose are the rows of kIntendedDifferences (the table
// in docs/extended.md); a line that a row describes is left out of the
// comparison, and so is every line that then no longer reads cleanly.
//
// Used by the tests over the project's own sources and by the fuzz target
// over every input it makes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace orvex::agreement {

struct Mode {
    const char* name;  // as orvex-asm spells it
    Dialect dialect;
};

// -x, --precedence, -x --case, --6309, -x --6309, --keep-zero-offset, --os9.
const std::vector<Mode>& modes();

// A line as a row of intended differences looks at it.
struct LineView {
    std::string_view text;
    const std::vector<uint8_t>& bytes;  // what the default dialect made of it
    uint16_t value;                     // its operand's value in the default dialect
    // True when a name on the line is written elsewhere in the source in
    // other letters' case, or shares its first 8 characters with another
    // name of more than 8.
    bool otherCase;
    bool sharedPrefix;
};

// What a mode reads otherwise than the default dialect on purpose.
struct IntendedDifference {
    const char* name;
    // True when the row applies to the mode.
    bool (*applies)(const Dialect& mode);
    // True when the line is one the row describes.
    bool (*describes)(const LineView& line);
    // A warning of this kind in the mode marks the line too (kOther: none).
    WarningKind warning;
};

extern const std::vector<IntendedDifference> kIntendedDifferences;

struct Difference {
    uint32_t line;
    std::string source;
    std::string what;  // "bytes 86 01 at $1000, -x gives 86 02 at $1000"
};

struct Outcome {
    bool compared = false;  // false when the default run was abandoned (a zero divisor)
    int lines = 0;          // lines compared
    std::vector<Difference> differences;
};

// One source against several modes: the default dialect's clean lines are
// found once.
class Comparison {
  public:
    Comparison(std::string_view source, std::vector<Predefined> defines);
    Outcome against(const Mode& mode,
                    const std::vector<IntendedDifference>& rows = kIntendedDifferences) const;

  private:
    using LineFilter =
        std::function<bool(std::size_t line, const std::vector<uint8_t>& bytes, uint16_t value)>;
    bool settle(std::vector<std::string>& body, std::vector<bool>& dropped,
                const LineFilter& alsoDrop) const;
    std::vector<Predefined> defines_;
    std::vector<std::string> lines_;  // from 1; lines_[0] is empty
    std::vector<std::string> body_;   // what is assembled: lines_ from 1, dropped ones as "*"
    std::vector<bool> dropped_;
    bool settled_ = false;
};

// Compares the source (main file only; -D names as given) in the default
// dialect and in `mode`, leaving out the lines of those `rows` that apply to it.
Outcome compare(std::string_view source, const std::vector<Predefined>& defines, const Mode& mode,
                const std::vector<IntendedDifference>& rows = kIntendedDifferences);

// Repeated first passes that settle the shortest forms replay the lines
// that cannot change: the run (with --os9, and with the extended syntax and
// shortest forms alone) must be the one that reads every line in every
// pass.  Empty when it is, else where the two first differ.
std::string replayDifference(std::string_view source, const std::vector<Predefined>& defines);

}  // namespace orvex::agreement
