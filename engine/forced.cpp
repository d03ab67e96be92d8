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
// Each round looks only at the LEAs still waiting; most settle in the
// first, so the rounds after a forced line are short.  The waiting LEAs in
// a span are counted in a Fenwick tree over the LEAs' positions.
std::vector<uint32_t> Engine::forcedLines(const std::vector<LeaSpan>& spans) {
    const std::size_t n = spans.size();
    std::vector<uint32_t> lines(n);
    for (std::size_t i = 0; i < n; ++i) lines[i] = spans[i].line;
    // The span of LEA i holds the LEAs at positions [lo[i], hi[i]).
    std::vector<std::size_t> lo(n), hi(n);
    for (std::size_t i = 0; i < n; ++i) {
        const LeaSpan& s = spans[i];
        const bool ahead = s.target > s.line;
        const uint32_t from = ahead ? s.line + 1 : s.target, to = ahead ? s.target : s.line;
        lo[i] = std::size_t(std::lower_bound(lines.begin(), lines.end(), from) - lines.begin());
        hi[i] = std::size_t(std::lower_bound(lines.begin(), lines.end(), to) - lines.begin());
    }
    std::vector<int> tree(n + 1, 0);  // waiting LEAs, every position 1 at first
    for (std::size_t k = 1; k <= n; ++k) {
        tree[k] += 1;
        if (std::size_t up = k + (k & -k); up <= n) tree[up] += tree[k];
    }
    auto before = [&](std::size_t k) {  // waiting LEAs at positions below k
        int sum = 0;
        for (; k > 0; k -= k & -k) sum += tree[k];
        return sum;
    };
    auto stop = [&](std::size_t i) {
        for (std::size_t k = i + 1; k <= n; k += k & -k) tree[k] -= 1;
    };
    std::vector<std::size_t> waiting(n);  // in ascending lines
    for (std::size_t i = 0; i < n; ++i) waiting[i] = i;
    // Settles every LEA whose span holds no waiting LEA, until none settles.
    auto settle = [&] {
        for (bool settled = true; settled;) {
            settled = false;
            std::erase_if(waiting, [&](std::size_t i) {
                if (hi[i] > lo[i] && before(hi[i]) != before(lo[i])) return false;
                stop(i);
                settled = true;
                return true;
            });
        }
    };
    // Once the LEA at position p stops waiting, only the LEAs whose spans
    // hold p may settle, and then those whose spans hold theirs.
    auto settleAfter = [&](std::size_t p) {
        std::vector<std::size_t> stopped{p};
        while (!stopped.empty()) {
            const std::size_t q = stopped.back();
            stopped.pop_back();
            std::erase_if(waiting, [&](std::size_t i) {
                if (q < lo[i] || q >= hi[i] || before(hi[i]) != before(lo[i])) return false;
                stop(i);
                stopped.push_back(i);
                return true;
            });
        }
    };
    std::vector<uint32_t> forced;
    settle();
    while (!waiting.empty()) {
        const std::size_t first = waiting.front();
        forced.push_back(spans[first].line);
        stop(first);
        waiting.erase(waiting.begin());
        settleAfter(first);
    }
    return forced;
}

// True when the line being read is forced to the 16-bit offset.
bool Engine::forcedLong() const {
    return std::binary_search(forcedLeas_.begin(), forcedLeas_.end(), lineno);
}

// The end of a first pass: the lines forced from its LEAs, for the passes
// that follow, also marked on the choices of forms the pass recorded (so
// that choicesHold asks whether a form changes by them).  True when they
// are not those this pass forced.
bool Engine::refreshForced() {
    // LEAs that all reach back wait on earlier lines only, so none is forced.
    if (std::none_of(leaSpans_.begin(), leaSpans_.end(),
                     [](const LeaSpan& s) { return s.target > s.line; })) {
        if (forcedLeas_.empty()) return false;
        leaSpans_.clear();
    }
    std::sort(leaSpans_.begin(), leaSpans_.end(),
              [](const LeaSpan& a, const LeaSpan& b) { return a.line < b.line; });
    std::vector<uint32_t> forced = forcedLines(leaSpans_);
    const bool moved = forced != forcedLeas_;
    forcedLeas_.swap(forced);
    if (moved)
        for (SizeChoice& c : choices_)
            if (c.kind == 1)
                c.forced = std::binary_search(forcedLeas_.begin(), forcedLeas_.end(), c.line);
    return moved;
}

}  // namespace orvex
