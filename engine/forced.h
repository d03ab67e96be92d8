// Forced sizes of PC-relative LEAs whose spans hold each other.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex {

// An LEA X,PCR of the first pass: its line, and the line of the latest name
// its offset reads.
struct LeaSpan {
    uint32_t line, target;
};

// The lines of `spans` (in ascending lines) forced to the 16-bit offset, in
// ascending order.
std::vector<uint32_t> forcedLines(const std::vector<LeaSpan>& spans);

}  // namespace orvex
