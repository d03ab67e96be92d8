#include "lsp/textedit.h"

#include <algorithm>

namespace orvex::lsp {

std::size_t offsetOf(std::string_view text, uint32_t line, uint32_t character) {
    std::size_t at = 0;
    for (uint32_t l = 0; l < line; ++l) {
        // The next line end: LF, CR LF or a lone CR.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) return text.size();
        at = end + 1;
        if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
    // Along the line, one UTF-16 unit a character, two for one beyond the
    // basic plane (a four-byte UTF-8 sequence).
    uint32_t units = 0;
    while (at < text.size() && units < character && text[at] != '\n' && text[at] != '\r') {
        unsigned char c = static_cast<unsigned char>(text[at]);
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        units += length == 4 ? 2 : 1;
        at = std::min(text.size(), at + length);
    }
    return at;
}

void applyEdit(std::string& text, uint32_t startLine, uint32_t startCharacter, uint32_t endLine,
               uint32_t endCharacter, std::string_view replacement) {
    std::size_t start = offsetOf(text, startLine, startCharacter);
    std::size_t end = offsetOf(text, endLine, endCharacter);
    if (end < start) end = start;
    text.replace(start, end - start, replacement);
}

}  // namespace orvex::lsp
