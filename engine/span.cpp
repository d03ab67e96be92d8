/*
 * Scans a line's text afresh for the byte columns of its fields or of one name, keeping no state
 * between calls.
 */
#include "engine/span.h"

#include <cstring>

namespace orvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$';
}

}  // namespace

Fields fieldsOf(const char* line, bool semicolon, int reached) {
    Fields f;
    const int length = int(std::strlen(line));
    f.line = Span{0, uint16_t(length)};
    auto ends = [&](int at) {
        char c = line[at];
        return c == '\0' || isBlank(c) || (semicolon && c == ';');
    };
    // A line that begins with a blank stops this at once, leaving the label empty.
    int at = 0;
    while (!ends(at) && line[at] != ':') ++at;
    f.label = Span{0, uint16_t(at)};
    if (line[at] == ':') ++at;
    while (isBlank(line[at])) ++at;
    int start = at;
    while (!ends(at)) ++at;
    f.mnemonic = Span{uint16_t(start), uint16_t(at)};
    while (isBlank(line[at])) ++at;
    start = at;
    while (!ends(at)) ++at;
    // A quoted blank stops the scan early; `reached` extends it, clamped to the text: 20 on a
    // 15-byte line gives 15.
    if (reached > at) at = reached < length ? reached : length;
    f.operand = Span{uint16_t(start), uint16_t(at)};
    return f;
}

Span nameBefore(const char* line, int end) {
    // `end` may equal the length, since only bytes before it are read.
    if (end < 0 || end > int(std::strlen(line))) return Span{};
    int start = end;
    while (start > 0 && isNameChar(line[start - 1])) --start;
    return Span{uint16_t(start), uint16_t(end)};
}

}  // namespace orvex
