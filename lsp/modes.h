// The addressing mode of an assembled instruction, told from its operand
// class and its bytes the way a disassembler tells it.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::lsp {

// "immediate", "direct", "extended", "indexed, 5-bit offset", "extended
// indirect", "relative, 8-bit offset" ...; empty for a directive or a line
// without a mnemonic.
std::string addressingMode(int cls, const uint8_t* bytes, int count);

}  // namespace orvex::lsp
