// Repeated first passes that settle the sizes of forward references.  Each
// such pass would read every line again, though most lines cannot change:
// an instruction whose form no moving value chose, or a data line, has the
// size of its text, and a label goes where the location counter is.  The
// first pass records the runs of such lines; the next ones read only the
// lines between the runs (directives, conditions, macros, forms chosen by
// an address) and replay each run from its record, which is what reading
// its lines would have done.
//
// A value moves from one pass to the next when it rests on an address: a
// label, "*", ".", an anonymous label, or an EQU or SET of such a value.
// The lines that are read give what they gave in a full pass, so the
// stream of lines is the same, unless a condition comes out otherwise:
// from there on the pass reads every line.
#include "engine/engine.h"

namespace orvex {

// A line of a first pass that records: the first line of a run of the
// pass before, replayed with the rest of the run, or else read, and kept
// in this pass's runs when it is fixed.
void Engine::recordedLine() {
    if (replaying_) {
        while (runAt_ < runs_.size() && runs_[runAt_].first <= lineno) ++runAt_;
        if (runAt_ < runs_.size() && runs_[runAt_].first == lineno + 1) return replayRun(runAt_++);
    }
    const uint32_t end = uint32_t(source.offset());
    movedRead_ = valueSized_ = lineFixed_ = false;
    lineLabel_ = -1;
    const uint16_t before = loc;
    processLine();
    if (lineFixed_) keepFixed(uint16_t(loc - before), end);
    joins_ = true;
}

// The fixed line just read: it goes on the run of the line before when that
// is the last run's, in the same file or expansion.
void Engine::keepFixed(uint16_t step, uint32_t end) {
    if (nextRuns_.empty() || !joins_ || nextRuns_.back().first + nextRuns_.back().count != lineno)
        nextRuns_.push_back(Run{lineno, 0, 0, 0, uint32_t(nextLabels_.size()), 0});
    Run& r = nextRuns_.back();
    if (lineLabel_ >= 0) nextLabels_.push_back(RunLabel{lineLabel_, r.step});
    ++r.count;
    r.step = uint16_t(r.step + step);
    r.end = end;
    r.scope = scope_;
}

// Run k of the pass before, whose first line was just read: what reading
// its lines would do, without reading them.
void Engine::replayRun(std::size_t k) {
    const Run r = runs_[k];
    const std::size_t last = k + 1 < runs_.size() ? runs_[k + 1].labels : runLabels_.size();
    Run kept = r;
    kept.labels = uint32_t(nextLabels_.size());
    for (std::size_t i = r.labels; i < last; ++i) {
        const RunLabel& l = runLabels_[i];
        Symbol& s = symbols[l.symbol];  // as reading its line sets it
        s.val = uint16_t(loc + l.offset);
        s.line = s.created;
        s.fixed = false;
        nextLabels_.push_back(l);
    }
    nextRuns_.push_back(kept);
    if (r.count > 1) source.skip(r.count - 1, r.end);
    loc = uint16_t(loc + r.step);
    lineno += r.count;
    linesReplayed += r.count;
    scope_ = r.scope;
    joins_ = true;
}

// The end of a first pass that recorded: its runs are those the next replays.
void Engine::recorded() {
    runs_.swap(nextRuns_);
    runLabels_.swap(nextLabels_);
    nextRuns_.clear();
    nextLabels_.clear();
    runAt_ = 0;
    outcomes_.resize(outcomeAt_);  // a pass that met fewer conditions than the one before
    if (checkSizes) passSizes_.resize(lineno);
}

// True when some symbol's value rests on a forward reference.
bool Engine::restingOnForward() const {
    for (int i = 0; i < symbols.size(); ++i)
        if (symbols[i].line == kForwardMark) return true;
    return false;
}

// A condition's result: where it differs from the pass before, the lines
// that follow are not those recorded.
void Engine::noteOutcome(bool value) {
    if (!recording_) return;
    if (outcomeAt_ < outcomes_.size()) {
        if (outcomes_[outcomeAt_] != value) {
            replaying_ = false;
            outcomes_[outcomeAt_] = value;
        }
    } else {
        outcomes_.push_back(value);
    }
    ++outcomeAt_;
}

}  // namespace orvex
