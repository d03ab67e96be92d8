// The listing file's lines: each source line as it was assembled, and the
// symbol table that ends the listing.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/symbols.h"
#include "platform/textfile.h"

namespace orvex {

// What the listing shows of one source line.
struct ListedLine {
    uint32_t number;        // the line's number in its file
    bool expanded;          // a line of a macro expansion, marked "+"
    bool value;             // an EQU or SET: its value, and no byte field
    uint16_t address;       // the location counter, or the value
    const char* bytes;      // the byte field: 12 characters
    std::string_view text;  // the line as read
};

// "NNNNN AAAA BBBBBBBBBBBB text": the line number with at least five
// digits, the address and byte field, the line.
void writeListedLine(const ListedLine& line, TextWriter& out);

// "SYMBOL TABLE", then four entries a row (value, attribute, name), in the
// order the names were first defined, then "Total symbol=N".  Nothing for
// an empty table.
void writeSymbolTable(const SymbolTable& symbols, TextWriter& out);

}  // namespace orvex
