/*
 * Filters the symbol table down to names that read back as ordinary symbols, sorts pointers to
 * them and writes each as an EQU line below the header comment.
 */
#include "output/symbolfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/format.h"

namespace orvex {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// An empty name fails the first test, its NUL being no letter. Digits and "$" count only after the
// first character: A$1 passes, 1$.2 does not.
bool isPlainName(const char* name) {
    if (!isLetter(name[0]) && name[0] != '_' && name[0] != '.') return false;
    for (const char* p = name + 1; *p; ++p)
        if (!isLetter(*p) && !(*p >= '0' && *p <= '9') && *p != '_' && *p != '.' && *p != '$')
            return false;
    return true;
}

void writeSymbolFile(const SymbolTable& symbols, std::string_view header, TextWriter& out) {
    std::vector<const Symbol*> kept;
    for (int slot = 0; slot < symbols.size(); ++slot) {
        const Symbol& s = symbols[slot];
        if (!s.variable && isPlainName(s.name)) kept.push_back(&s);
    }
    // strcmp orders by character code, so "Z" comes before "a".
    std::sort(kept.begin(), kept.end(),
              [](const Symbol* a, const Symbol* b) { return std::strcmp(a->name, b->name) < 0; });
    Line line;
    line.add("* ").add(header);
    out.writeLine(line.view());
    for (const Symbol* s : kept) {
        line.clear();
        // The name starts in the first column: there it is a label, whatever
        // else it may spell (ELSE, END, SWI).
        line.add(s->name).add(" EQU $").hex(s->val, 4);
        out.writeLine(line.view());
    }
}

}  // namespace orvex
