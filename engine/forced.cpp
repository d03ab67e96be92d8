// Forced sizes: the offset of an LEA X,PCR spans the lines between the LEA
// and X.  An LEA is sized by its offset once no LEA of unsettled size lies
// in its span; LEAs whose spans hold each other (leax later,pcr with a
// leay earlier,pcr between it and later, earlier at or above the leax)
// never settle that way.  The first such LEA in the source then takes the
// 16-bit offset, whatever its value, and the others settle again by their
// spans, until none is left unsettled.  A line after the LEA never makes
// an earlier one wait unless something ahead of it waits too, so the LEAs
// forced are forward references; where forward references take the
// longest form, the rule changes nothing.
//
// The spans are lines: a forward offset spans the lines after the LEA and
// before the line of the latest name it reads, a backward one the lines
// from that name's line to the LEA.
#include <algorithm>

#include "engine/engine.h"

namespace orvex {

// The lines of `spans` (in ascending lines) forced to the 16-bit offset.
std::vector<uint32_t> Engine::forcedLines(const std::vector<LeaSpan>& spans) {
    const std::size_t n = spans.size();
    std::vector<bool> waiting(n, true);
    std::vector<uint32_t> lines;
    // Settles every LEA whose span holds no waiting LEA, until none settles.
    auto settle = [&] {
        for (bool settled = true; settled;) {
            settled = false;
            lines.clear();
            for (std::size_t i = 0; i < n; ++i)
                if (waiting[i]) lines.push_back(spans[i].line);
            for (std::size_t i = 0; i < n; ++i) {
                if (!waiting[i]) continue;
                const LeaSpan& s = spans[i];
                const bool ahead = s.target > s.line;
                const uint32_t from = ahead ? s.line + 1 : s.target;
                const uint32_t to = ahead ? s.target : s.line;
                auto first = std::lower_bound(lines.begin(), lines.end(), from);
                if (first == lines.end() || *first >= to) {
                    waiting[i] = false;
                    settled = true;
                }
            }
        }
    };
    std::vector<uint32_t> forced;
    settle();
    for (std::size_t i = 0; i < n; ++i) {
        if (!waiting[i]) continue;
        forced.push_back(spans[i].line);
        waiting[i] = false;
        settle();
    }
    return forced;
}

// True when the line being read is forced to the 16-bit offset.
bool Engine::forcedLong() const {
    return std::binary_search(forcedLeas_.begin(), forcedLeas_.end(), lineno);
}

// The end of a first pass: the lines forced from its LEAs, for the passes
// that follow.  True when they are not those this pass forced.
bool Engine::refreshForced() {
    std::sort(leaSpans_.begin(), leaSpans_.end(),
              [](const LeaSpan& a, const LeaSpan& b) { return a.line < b.line; });
    std::vector<uint32_t> forced = forcedLines(leaSpans_);
    const bool moved = forced != forcedLeas_;
    forcedLeas_.swap(forced);
    return moved;
}

}  // namespace orvex
