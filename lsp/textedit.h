// Incremental changes of a document: the protocol places an edit by line
// and character, characters counted in UTF-16 code units, lines ended by
// LF, CR LF or CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::lsp {

// The byte offset of `line` and `character` in `text`; a line past the end
// gives the end of the text, a character past its line's end the line's end.
std::size_t offsetOf(std::string_view text, uint32_t line, uint32_t character);

// Replaces the text between two positions with `replacement` (an end before
// the start is taken as the start).
void applyEdit(std::string& text, uint32_t startLine, uint32_t startCharacter, uint32_t endLine,
               uint32_t endCharacter, std::string_view replacement);

}  // namespace orvex::lsp
