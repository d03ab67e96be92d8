// Splitting a source line into its label and mnemonic fields.
#include "engine/engine.h"

namespace orvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The label field runs from the first column to a blank, ":" or the end of
// the line (or ";" in the extended syntax); only its first 8 characters (32
// in the extended syntax) name the symbol.  The default dialect's reading
// is its own instance, as fast as it was before the extensions.
bool Engine::getlabel() { return ext_ ? getlabelIn<true>() : getlabelIn<false>(); }

template <bool kExtended> bool Engine::getlabelIn() {
    // Locals, not members, in the loops: the stores into the name buffer
    // could otherwise alias them and force a reload per character.
    const char* p = linebuf + pos;
    const char* start = p;
    const int keep = kExtended ? dialect.nameLength() : 8;
    const char stop = kExtended && dialect.semicolonComments ? ';' : ':';
    const bool exact = kExtended && dialect.caseSensitive;
    int n = 0;
    for (char c; (c = *p) != '\0' && !isBlank(c) && c != ':' && (!kExtended || c != stop); ++p) {
        if (n < keep) lblbuf[n++] = exact ? c : upch(c);
    }
    lblbuf[n] = '\0';
    bool taken = p > start;
    labelLength_ = int(p - start);
    if (p - start > keep && pass == 2) checkFold(start, int(p - start));
    if (*p == ':') ++p;
    pos = int(p - linebuf);
    return taken;
}

// The mnemonic field runs to a blank or the end of the line (or ";" in the
// extended syntax); a field longer than 15 characters is cut and then
// matches no mnemonic.
bool Engine::getopc() { return ext_ ? getopcIn<true>() : getopcIn<false>(); }

template <bool kExtended> bool Engine::getopcIn() {
    codelen = 0;
    const char* p = linebuf + pos;
    const char* start = p;
    const bool semicolon = kExtended && dialect.semicolonComments;
    int n = 0;
    for (char c; (c = *p) != '\0' && !isBlank(c) && !(kExtended && semicolon && c == ';'); ++p) {
        if (n < 15) opcbuf[n++] = lowch(c);
    }
    opcbuf[n] = '\0';
    pos = int(p - linebuf);
    return p > start;
}

// In the extended syntax ";" as the first character that is not blank
// also begins a comment line.
bool Engine::semicolonCommentLine() const { return *firstNonBlank() == ';'; }

}  // namespace orvex
