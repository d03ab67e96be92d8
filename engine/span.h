// Where the fields of a source line lie, for pointing a report at the part
// of the line it is about.  Found again from the line's text only when a
// report is made, so that lines without a fault pay nothing for it.
#pragma once

#include <cstdint>

namespace orvex {

// Columns [first, last), zero-based bytes.
struct Span {
    uint16_t first = 0;
    uint16_t last = 0;
    bool empty() const { return first == last; }
};

struct Fields {
    Span label, mnemonic, operand, line;
};

// The label, mnemonic and operand fields of `line` as the scanner reads
// them: the label from the first column to a blank or ":" (or ";" when
// `semicolon`), the mnemonic to a blank (or ";"), the operand to a blank
// (or ";") -- or on to `reached` when the operand reader went further (a
// string with blanks in it).
Fields fieldsOf(const char* line, bool semicolon, int reached);

// The name that ends at column `end` (an undefined name the expression
// reader has just passed); empty when no name ends there.
Span nameBefore(const char* line, int end);

}  // namespace orvex
