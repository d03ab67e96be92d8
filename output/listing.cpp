// The symbol table at the end of the listing, and the hex digits of the
// listing's byte field.
#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

void Engine::hex(char* out, uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    out[0] = digits[byte >> 4];
    out[1] = digits[byte & 15];
}

// Four entries a row, in the order pass 1 first defined the names.
void Engine::symbollist() {
    if (!host_.listingOn() || symbols.size() == 0) return;
    lstfile->endLine();
    lstfile->writeLine("SYMBOL TABLE");
    lstfile->endLine();
    // Names longer than 8 characters (the extended syntax's) widen every column.
    std::size_t width = 8;
    for (int slot = 0; slot < symbols.size(); ++slot)
        width = std::max(width, std::strlen(symbols[slot].name));
    int column = 0;
    for (int slot = 0; slot < symbols.size(); ++slot) {
        const Symbol& s = symbols[slot];
        Line entry;
        entry.hex(s.val, 4).add(' ').hex(s.attr, 1).add(' ').left(s.name, width);
        lstfile->write(entry.view());
        if (column == 3) {
            lstfile->endLine();
            column = 0;
        } else {
            lstfile->write("   ");
            ++column;
        }
    }
    lstfile->endLine();
    lstfile->endLine();
    Line total;
    total.add("Total symbol=").dec(uint32_t(symbols.size()));
    lstfile->writeLine(total.view());
}

}  // namespace orvex
