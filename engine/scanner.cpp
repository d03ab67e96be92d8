// Splitting a source line into its label and mnemonic fields.
#include "engine/engine.h"

namespace orvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void Engine::skipspc() {
    while (isBlank(linebuf[pos])) ++pos;
}

// The label field runs from the first column to a blank, ":" or the end of
// the line; only its first 8 characters name the symbol.
bool Engine::getlabel() {
    int n = 0;
    int start = pos;
    for (char c; (c = linebuf[pos]) != '\0' && !isBlank(c) && c != ':'; ++pos) {
        if (n < 8) lblbuf[n++] = c;
    }
    lblbuf[n] = '\0';
    bool taken = pos > start;
    if (linebuf[pos] == ':') ++pos;
    upstr(lblbuf);
    return taken;
}

// The mnemonic field runs to a blank or the end of the line; a field longer
// than 15 characters is cut and then matches no mnemonic.
bool Engine::getopc() {
    codelen = 0;
    int n = 0;
    int start = pos;
    for (char c; (c = linebuf[pos]) != '\0' && !isBlank(c); ++pos) {
        if (n < 15) opcbuf[n++] = c;
    }
    opcbuf[n] = '\0';
    lowstr(opcbuf);
    return pos > start;
}

void Engine::upstr(char* s) {
    for (; *s; ++s) *s = upch(*s);
}

void Engine::lowstr(char* s) {
    for (; *s; ++s) *s = lowch(*s);
}

bool Engine::namecmp(const char* name, const char* buffer) {
    for (;; ++name, ++buffer) {
        if (*name != *buffer) return false;
        if (*name == '\0') return true;
    }
}

char Engine::upch(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

char Engine::lowch(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

}  // namespace orvex
