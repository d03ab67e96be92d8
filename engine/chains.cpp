// Forward chains: A SET B-4 / B EQU C / C EQU $2000.  Pass 1 gives B the
// value 0 (C is not yet known), so A rests on a wrong B; pass 2 defines B
// right, but only after line 1 has used it.  Where the first pass gave a
// forward value to a name that some earlier line used, pass 1 runs again,
// silently, recording the uses of values that the previous pass left
// resting on a forward reference.  A use whose value the pass then changed
// is a line that took a wrong value: where the dialect settles chains, pass
// 1 runs again until no such value changes; elsewhere the line is reported
// in pass 2, which keeps the two-pass result.
#include <algorithm>
#include <cstring>

#include "engine/engine.h"

namespace orvex {

// The first pass used the name in lblbuf before any line defined it.  The
// names themselves are kept, so that an unrelated name never makes a pass
// the output could show (a report of a forward reference); a use costs one
// append, and the list is sorted only when a question is asked of it.
void Engine::noteMissing() {
    if (round_ != 1) return;
    if (std::memchr(lblbuf, '\0', 9))
        missingKeys_.push_back(bufferKey(lblbuf));
    else
        missingLong_.emplace_back(lblbuf);
}

// True when the first pass used `name` before any line defined it.
bool Engine::usedEarly(const char* name) {
    auto settle = [](auto& names, std::size_t& sorted) {
        if (sorted == names.size()) return;
        std::sort(names.begin() + std::ptrdiff_t(sorted), names.end());
        std::inplace_merge(names.begin(), names.begin() + std::ptrdiff_t(sorted), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        sorted = names.size();
    };
    if (std::memchr(name, '\0', 9)) {
        settle(missingKeys_, sortedKeys_);
        return std::binary_search(missingKeys_.begin(), missingKeys_.end(), bufferKey(name));
    }
    settle(missingLong_, sortedLong_);
    return std::binary_search(missingLong_.begin(), missingLong_.end(), std::string(name));
}

// A use of a value resting on a forward reference; symidx is its symbol.
void Engine::noteEarlyRead() {
    const Symbol& s = symbols[symidx];
    if (s.round == round_) return;  // defined on an earlier line of this pass: final here
    earlyReads_.push_back(EarlyRead{lineno, symidx, s.val, dialect.forwardChains});
}

// An EQU or SET of the first pass gave `curlabel` a forward value: a chain
// when an earlier line used the name (or -D defined it before the first line).
void Engine::noteForwardValue() {
    if (round_ != 1 || maybeChain_) return;
    const Symbol& s = symbols[curlabel];
    if (s.created == 0 || usedEarly(s.name)) maybeChain_ = true;
}

// Runs pass 1 again while a chain needs it.  The values that the first
// pass left are restored when no line settles chains, so that pass 2 gives
// the two-pass result and reports the lines that used a wrong value.
void Engine::settleChains() {
    struct Kept {
        uint16_t val;
        uint32_t line;
        uint8_t round;
    };
    std::vector<Kept> first;
    first.reserve(std::size_t(symbols.size()));
    for (int i = 0; i < symbols.size(); ++i)
        first.push_back(Kept{symbols[i].val, symbols[i].line, symbols[i].round});

    bool settling = false;  // a line that settles chains took a wrong value
    bool settled = false;
    std::vector<ChainReport> unsettled;
    // Forward references of the shortest form: the passes go on while a
    // value (and so a size) changes.
    const bool sizing = shortestPending_;
    std::vector<uint16_t> before;
    for (int r = 2; r <= kMaxRounds; ++r) {
        srcfile->rewind();
        ++round_;
        ++passesRun;
        tracking_ = true;
        earlyReads_.clear();
        if (sizing) {
            before.clear();
            for (int i = 0; i < symbols.size(); ++i) before.push_back(symbols[i].val);
            for (const Anonymous& a : anonymous_) before.push_back(a.value);
            stepsBefore_.swap(steps_);
            choices_.clear();
            sizing_ = true;
            // Sizes that do not settle are found in the last two passes.
            stepping_ = r >= kMaxRounds - 1;
            // The last two passes read every line, so that what does not
            // settle is reported wherever it is used.  The first pass met
            // names it did not know yet: where one of them turned out to
            // rest on a forward reference, its uses are early reads, which
            // the second pass must see on every line that makes them.
            replaying_ = recording_ && r < kMaxRounds - 1 && (r > 2 || !restingOnForward());
        }
        runPass();
        sizing_ = stepping_ = replaying_ = false;
        tracking_ = false;
        bool again = false;
        unsettled.clear();
        if (sizing) {
            settling = true;
            std::size_t k = 0;
            for (int i = 0; i < symbols.size() && !again; ++i)
                again = symbols[i].val != before[k++];
            for (const Anonymous& a : anonymous_)
                if (!again) again = a.value != before[k++];
            // LEAs forced otherwise than in this pass.
            if (refreshForced()) again = true;
            // Values (or the forced LEAs) moved, but no form changes by
            // them: the next pass would repeat this one.
            if (again && choicesHold()) again = false;
        }
        for (const EarlyRead& e : earlyReads_) {
            if (symbols[e.slot].val == e.value) continue;
            if (e.settles) {
                again = true;
                unsettled.push_back(ChainReport{e.line, e.slot});
            } else if (r == 2) {
                chainReports_.push_back(ChainReport{e.line, e.slot});
            }
        }
        if (!again) {
            settled = true;
            break;
        }
        settling = true;
    }
    if (!settling) {
        for (std::size_t i = 0; i < first.size(); ++i) {
            Symbol& s = symbols[int(i)];
            s.val = first[i].val;
            s.line = first[i].line;
            s.round = first[i].round;
        }
    } else if (!settled) {
        // A chain that does not settle (A EQU B+1, B EQU A) is reported where it is used.
        chainReports_.insert(chainReports_.end(), unsettled.begin(), unsettled.end());
        // Sizes that do not settle: the lines whose size the last pass changed.
        if (sizing) {
            for (std::size_t i = 0; i < steps_.size() && i < stepsBefore_.size(); ++i)
                if (steps_[i] != stepsBefore_[i])
                    chainReports_.push_back(ChainReport{uint32_t(i + 1), -1});
            sizesComparable_ = false;
        }
    }
    std::sort(chainReports_.begin(), chainReports_.end());
    chainReports_.erase(std::unique(chainReports_.begin(), chainReports_.end()),
                        chainReports_.end());
    if (!chainReports_.empty()) nextChainLine_ = chainReports_.front().line;
}

// Pass 2: the line used a value before its final definition.
void Engine::reportChains() {
    while (nextChainReport_ < chainReports_.size() &&
           chainReports_[nextChainReport_].line <= lineno) {
        const ChainReport& c = chainReports_[nextChainReport_++];
        if (c.line == lineno && c.slot < 0)
            error(kErrUnsettled);
        else if (c.line == lineno)
            error(kErrForward, symbols[c.slot].name);
    }
    nextChainLine_ = nextChainReport_ < chainReports_.size() ? chainReports_[nextChainReport_].line
                                                             : kForwardMark;
}

}  // namespace orvex
