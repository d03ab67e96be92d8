// Splitting a source line into its label and mnemonic fields.
#include "engine/engine.h"

namespace orvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The label field runs from the first column to a blank, ":" or the end of
// the line; only its first 8 characters name the symbol.
bool Engine::getlabel() {
    // Locals, not members, in the loops: the stores into the name buffer
    // could otherwise alias them and force a reload per character.
    const char* p = linebuf + pos;
    const char* start = p;
    int n = 0;
    for (char c; (c = *p) != '\0' && !isBlank(c) && c != ':'; ++p) {
        if (n < 8) lblbuf[n++] = upch(c);
    }
    lblbuf[n] = '\0';
    bool taken = p > start;
    if (*p == ':') ++p;
    pos = int(p - linebuf);
    return taken;
}

// The mnemonic field runs to a blank or the end of the line; a field longer
// than 15 characters is cut and then matches no mnemonic.
bool Engine::getopc() {
    codelen = 0;
    const char* p = linebuf + pos;
    const char* start = p;
    int n = 0;
    for (char c; (c = *p) != '\0' && !isBlank(c); ++p) {
        if (n < 15) opcbuf[n++] = lowch(c);
    }
    opcbuf[n] = '\0';
    pos = int(p - linebuf);
    return p > start;
}

}  // namespace orvex
