// The answers to the editor's questions about a program, as protocol JSON:
// hover, definition, references, the document's symbols and completion.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"

namespace orvex::lsp {

using json = nlohmann::json;

// The protocol's range of a place on `line` (zero-based lines; a place of
// length 0 at column 0 is its whole line).
json rangeOf(const Place& place);
json locationOf(const Analysis& a, const Place& place);

// Hover at zero-based `line` and `column` of file `file`: a name, or the instruction of the line.
json hover(const Analysis& a, int file, uint32_t line, uint16_t column);
json definition(const Analysis& a, int file, uint32_t line, uint16_t column);
json references(const Analysis& a, int file, uint32_t line, uint16_t column, bool declaration);
json documentSymbols(const Analysis& a, int file);
// Mnemonics, directives and registers of the dialect, and the program's
// names; `upper` gives the words of the tables in capitals.
json completion(const Analysis* a, const Dialect& dialect, bool upper);
// The diagnostics of file `file` (may be empty).
json diagnosticsOf(const Analysis& a, int file);

}  // namespace orvex::lsp
