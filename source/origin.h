// Where a line came from: a file and its own line number, and for a line of
// a macro expansion, the macro and the body line it was made from.
#pragma once

#include <cstdint>

namespace orvex {

struct Origin {
    int file = 0;           // index into the source's list of files; 0 is the main source
    uint32_t line = 0;      // the file's own line number (for an expansion: the calling line)
    int macro = -1;         // the macro being expanded, or -1
    uint32_t bodyLine = 0;  // for an expansion: the definition's line in its file
    int bodyFile = 0;
};

}  // namespace orvex
