// Splitting a source line into its label and mnemonic fields.
#include "engine/engine.h"

namespace orvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The label field runs from the first column to a blank, ":" or the end of
// the line (or ";" in the extended syntax); only its first 8 characters (32
// in the extended syntax) name the symbol.
bool Engine::getlabel() {
    // Locals, not members, in the loops: the stores into the name buffer
    // could otherwise alias them and force a reload per character.
    const char* p = linebuf + pos;
    const char* start = p;
    const int keep = dialect.nameLength();
    const char stop = dialect.semicolonComments ? ';' : ':';
    int n = 0;
    for (char c; (c = *p) != '\0' && !isBlank(c) && c != ':' && c != stop; ++p) {
        if (n < keep) lblbuf[n++] = upch(c);
    }
    lblbuf[n] = '\0';
    bool taken = p > start;
    if (pass == 2 && p - start > keep) checkFold(start, int(p - start));
    if (*p == ':') ++p;
    pos = int(p - linebuf);
    return taken;
}

// The mnemonic field runs to a blank or the end of the line (or ";" in the
// extended syntax); a field longer than 15 characters is cut and then
// matches no mnemonic.
bool Engine::getopc() {
    codelen = 0;
    const char* p = linebuf + pos;
    const char* start = p;
    const char stop = dialect.semicolonComments ? ';' : ' ';
    int n = 0;
    for (char c; (c = *p) != '\0' && !isBlank(c) && c != stop; ++p) {
        if (n < 15) opcbuf[n++] = lowch(c);
    }
    opcbuf[n] = '\0';
    pos = int(p - linebuf);
    return p > start;
}

// A "*" in the first column begins a comment line; in the extended syntax
// so does ";" as the first character that is not blank.
bool Engine::isCommentLine() const {
    if (linebuf[0] == '*') return true;
    if (!dialect.semicolonComments) return false;
    const char* p = linebuf;
    while (isBlank(*p)) ++p;
    return *p == ';';
}

}  // namespace orvex
