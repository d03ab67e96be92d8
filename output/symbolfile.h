// The symbols file: the names a run defined, as a source of NAME EQU $VVVV
// lines that a later run assembles before its own sources (a ROM built in
// stages, each stage using the addresses of the one before).
#pragma once

#include <string_view>

#include "engine/symbols.h"
#include "platform/textfile.h"

namespace orvex {

// True for a name the file carries: a label, EQU or -D name that reads back
// as one.  Local labels (1$, kept as "1$.N") and any other name that is not
// an ordinary symbol are left out.
bool isPlainName(const char* name);

// Writes the "*" comment line `header`, then one line a plain name that SET
// did not define, sorted by name.
void writeSymbolFile(const SymbolTable& symbols, std::string_view header, TextWriter& out);

}  // namespace orvex
