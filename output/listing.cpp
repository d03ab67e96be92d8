/*
 * Writes the assembler's listing: one fixed-column line per source line, then a table of symbols.
 * Listed lines are built in a stack buffer and carry their own CR LF, while the table uses Line
 * and the writer's line ends.
 */
#include "output/listing.h"

#include <algorithm>
#include <cstring>

#include "engine/format.h"

namespace orvex {

namespace {

// "%5.5d": at least five digits with leading zeros.
char* putLineNumber(char* p, uint32_t n) {
    // Counts the digits first so that they can be filled in from the right: 42 gives 00042, and
    // 123456 takes six digits.
    int digits = 5;
    for (uint32_t rest = n / 100000; rest; rest /= 10) ++digits;
    for (char* q = p + digits; q > p; n /= 10) *--q = char('0' + n % 10);
    return p + digits;
}

// "%4.4X"
char* putHex4(char* p, uint16_t v) {
    static const char digits[] = "0123456789ABCDEF";
    p[0] = digits[v >> 12];
    p[1] = digits[(v >> 8) & 15];
    p[2] = digits[(v >> 4) & 15];
    p[3] = digits[v & 15];
    return p + 4;
}

constexpr std::size_t kTextMax = 255;

}  // namespace

// Formatted in place: this runs for every line of every listing.
void writeListedLine(const ListedLine& line, TextWriter& out) {
    char buf[16 + 1 + 4 + 1 + 12 + 1 + kTextMax + 2];
    char* p = putLineNumber(buf, line.number);
    *p++ = line.expanded ? '+' : ' ';
    // Both layouts fill 18 columns, so the source text lines up: 5 blanks, 4 digits and 9 blanks
    // for a value, or 4 digits, a blank, 12 characters of code and a blank.
    if (line.value) {
        std::memset(p, ' ', 5);
        p = putHex4(p + 5, line.address);
        std::memset(p, ' ', 9);
        p += 9;
    } else {
        p = putHex4(p, line.address);
        *p++ = ' ';
        std::memcpy(p, line.bytes, 12);
        p += 12;
        *p++ = ' ';
    }
    // The buffer reserves only kTextMax characters for the text, so longer text is cut here;
    // without the limit the copy would overrun it.
    const std::size_t n = std::min(line.text.size(), kTextMax);
    std::memcpy(p, line.text.data(), n);
    p += n;
    *p++ = '\r';
    *p++ = '\n';
    out.write(std::string_view(buf, std::size_t(p - buf)));
}

void writeSymbolTable(const SymbolTable& symbols, TextWriter& out) {
    if (symbols.size() == 0) return;
    out.endLine();
    out.writeLine("SYMBOL TABLE");
    out.endLine();
    // Names longer than 8 characters (the extended syntax's) widen every column.
    std::size_t width = 8;
    // The width needs a pass of its own, because the first entry printed must already be padded
    // for the longest name.
    for (int slot = 0; slot < symbols.size(); ++slot)
        width = std::max(width, std::strlen(symbols[slot].name));
    int column = 0;
    for (int slot = 0; slot < symbols.size(); ++slot) {
        const Symbol& s = symbols[slot];
        Line entry;
        entry.hex(s.val, 4).add(' ').hex(s.attr, 1).add(' ').left(s.name, width);
        out.write(entry.view());
        // Four entries to a row: the one in column 3 ends the line, the others are followed by a
        // gap of three blanks.
        if (column == 3) {
            out.endLine();
            column = 0;
        } else {
            out.write("   ");
            ++column;
        }
    }
    out.endLine();
    out.endLine();
    Line total;
    total.add("Total symbol=").dec(uint32_t(symbols.size()));
    out.writeLine(total.view());
}

}  // namespace orvex
