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
#include "engine/forced.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "engine/engine.h"

namespace orvex {

// An LEA settles once no LEA in its span waits.  Where an LEA stops
// waiting, at position q, the LEAs that may settle by it are those whose
// spans hold q and no other waiting position: spans that start after the
// waiting position below q and end at or before the one above it.  The
// waiting positions are counted in a Fenwick tree (so that the neighbours
// of q are found by rank), and the waiting LEAs, ordered by the start of
// their spans, sit in a tree of the least span end beneath each node: each
// LEA found there settles, so every step does work that counts, and the
// whole costs O(n log n) where the spans are long and many.
std::vector<uint32_t> forcedLines(const std::vector<LeaSpan>& spans) {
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

    // Waiting positions: a Fenwick tree of ones.
    std::vector<int> count(n + 1, 0);
    for (std::size_t k = 1; k <= n; ++k) {
        count[k] += 1;
        if (std::size_t up = k + (k & -k); up <= n) count[up] += count[k];
    }
    auto below = [&](std::size_t k) {  // waiting positions below k
        int sum = 0;
        for (; k > 0; k -= k & -k) sum += count[k];
        return sum;
    };
    std::size_t top = 1;
    while (top * 2 <= n) top *= 2;
    auto ranked = [&](int r) {  // the waiting position of rank r (from 1); n if none
        std::size_t k = 0;
        for (std::size_t step = top; step > 0; step /= 2)
            if (k + step <= n && count[k + step] < r) k += step, r -= count[k];
        return k;
    };

    // Waiting LEAs by the start of their spans; ends[] is a segment tree of
    // the least span end of the waiting LEAs beneath each node.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> byStart(n), slot(n);
    std::iota(byStart.begin(), byStart.end(), std::size_t(0));
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](std::size_t a, std::size_t b) { return lo[a] < lo[b]; });
    std::vector<std::size_t> starts(n);
    for (std::size_t k = 0; k < n; ++k) {
        slot[byStart[k]] = k;
        starts[k] = lo[byStart[k]];
    }
    std::size_t leaves = 1;
    while (leaves < n) leaves *= 2;
    std::vector<std::size_t> ends(2 * leaves, kNone);
    for (std::size_t k = 0; k < n; ++k) ends[leaves + k] = hi[byStart[k]];
    for (std::size_t v = leaves - 1; v > 0; --v) ends[v] = std::min(ends[2 * v], ends[2 * v + 1]);
    // The first waiting LEA in [from, to) of byStart whose span ends at or
    // before `end`; kNone when there is none.
    auto findEnd = [&](auto& self, std::size_t v, std::size_t vlo, std::size_t vhi,
                       std::size_t from, std::size_t to, std::size_t end) -> std::size_t {
        if (vhi <= from || to <= vlo || ends[v] > end) return kNone;
        if (v >= leaves) return v - leaves;
        const std::size_t mid = (vlo + vhi) / 2;
        const std::size_t k = self(self, 2 * v, vlo, mid, from, to, end);
        return k != kNone ? k : self(self, 2 * v + 1, mid, vhi, from, to, end);
    };

    std::size_t waiting = n;
    std::vector<std::size_t> stopped;  // positions whose waiting ended, to look at
    auto stop = [&](std::size_t i) {
        for (std::size_t k = i + 1; k <= n; k += k & -k) count[k] -= 1;
        std::size_t v = leaves + slot[i];
        ends[v] = kNone;
        for (v /= 2; v > 0; v /= 2) ends[v] = std::min(ends[2 * v], ends[2 * v + 1]);
        --waiting;
        stopped.push_back(i);
    };
    // Settles the LEAs that the stopped positions free, and those theirs free.
    auto settle = [&] {
        while (!stopped.empty()) {
            const std::size_t q = stopped.back();
            stopped.pop_back();
            const int rank = below(q);
            const std::size_t from =
                rank == 0 ? 0 : ranked(rank) + 1;      // after the waiting one below
            const std::size_t end = ranked(rank + 1);  // the waiting one above
            const std::size_t first =
                std::size_t(std::lower_bound(starts.begin(), starts.end(), from) - starts.begin());
            const std::size_t last =
                std::size_t(std::upper_bound(starts.begin(), starts.end(), q) - starts.begin());
            for (std::size_t k; (k = findEnd(findEnd, 1, 0, leaves, first, last, end)) != kNone;)
                stop(byStart[k]);
        }
    };

    // Empty spans settle at once; then the LEAs they free, and so on.
    for (std::size_t i = 0; i < n; ++i)
        if (hi[i] <= lo[i]) stop(i);
    settle();
    // What still waits holds itself up in a ring: the first LEA in the
    // source takes the 16-bit offset, and the rest settle again.
    std::vector<uint32_t> forced;
    while (waiting > 0) {
        const std::size_t first = ranked(1);
        forced.push_back(spans[first].line);
        stop(first);
        settle();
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
