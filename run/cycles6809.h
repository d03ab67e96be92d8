// The MC6809's cycle counts, from the datasheet's tables: one table an
// opcode page, 0 where the page has no instruction.  An indexed
// instruction's count is the base count here plus the postbyte's extra
// cycles; PSH and PUL add one a byte moved; a long conditional branch adds
// one when taken; RTI adds nine when it pulls the entire state.
#pragma once

#include <cstdint>

namespace orvex::run {

extern const uint8_t kCycles[3][256];  // page 0, page $10, page $11

// Extra cycles of the indexed forms, by the low five bits of the postbyte
// 1RRITTTT; kNoMode where the postbyte is no mode of the 6809.
constexpr uint8_t kNoMode = 0xFF;
extern const uint8_t kIndexedExtra[32];
// A 5-bit offset (0RRnnnnn) takes one extra cycle.
inline uint8_t indexedExtra(uint8_t postbyte) {
    return postbyte & 0x80 ? kIndexedExtra[postbyte & 0x1F] : 1;
}

}  // namespace orvex::run
