// Hints for new users: a line that the dialect in force rejects but a switch
// would take.  A front end shows the first hint of a run after its errors;
// a hint changes no output and no count.
#pragma once

#include <cstdint>
#include <string>

#include "source/origin.h"

namespace orvex {

enum class HintKind : uint8_t {
    kNone,
    kSemicolon,        // ; comment lines and comments
    kBlankAfterComma,  // FCB 1, 2
    kSignedByte,       // LDB #-1
    kLongName,         // names cut to 8 characters clash
    kMnemonic,         // FCN, DS, FILL, INCLUDE ... (the detail names it)
    kClosingQuote,     // 'A'
    kRegisterName,     // D64IRQ
    kOperators,        // ~ << >> ^ ( )
    kRadix,            // 10H, @17
    kStrings,          // "..." in FCB and FDB
    kEmptyList,        // PSHS
    kRegisterSizes,    // EXG B,X
    k6309,             // LDQ without the 6309's switch (the detail names it)
};

struct Hint {
    HintKind kind = HintKind::kNone;
    uint32_t line = 0;   // the line's place in the run
    Origin origin;       // the file and line it came from
    std::string detail;  // what the text names, for kinds that name something
};

// The text of a hint: which switch takes the line, and what it reads.
std::string hintText(const Hint& hint);

}  // namespace orvex
