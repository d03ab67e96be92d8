// Warnings: lines that assemble without an error but perhaps not as their
// writer meant.  They are found in pass 2 and kept in `warnings` and among
// the reports, never in the error count.
#include <string>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/span.h"

namespace orvex {

// A warning about the whole line.
void Engine::warn(std::string_view text) {
    if (pass != 2 || quiet_) return;
    const Span line = fieldsOf(linebuf, false, 0).line;
    warn(text, WarningKind::kOther, line.first, line.last);
}

// A warning about columns [first, last) of the line.
void Engine::warn(std::string_view text, WarningKind kind, int first, int last) {
    if (pass != 2 || quiet_) return;
    warnings.push_back(Warning{lineno, at_, std::string(text), std::string(linebuf)});
    Report& r = record(Severity::kWarning, unsigned(kind), first, last);
    r.message = text;
    host_.report(r);
    // A run in the extended syntax lists its warnings among its reports
    // (the window's message area, orvex-asm -e), in line order and followed
    // by their line as an error is.  The default dialect's list stays as it
    // always was.
    if (!warningsInMessages || !usedExtended) return;
    Line shown;
    place(shown, r.origin).add(":warning ").add(r.message);
    host_.appendLineAbout(shown.view(), r);
    lineerr = true;  // the line's echo follows its reports
}

// A name longer than the significant length folds into the symbol of its
// first characters; two different such names are one symbol, and the later
// definition wins without a word.  (A name of exactly the significant
// length is not recorded: every use of every such name would cost a lookup.)
void Engine::checkFold(const char* name, int length) {
    if (quiet_) return;
    std::string full(name, std::size_t(length));
    if (!dialect.caseSensitive)
        for (char& c : full) c = upch(c);
    std::string key = full.substr(0, std::size_t(dialect.nameLength()));
    std::vector<std::string>& seen = folds_[key];
    for (const std::string& s : seen)
        if (s == full) return;
    seen.push_back(full);
    if (seen.size() < 2) return;
    std::string text = full + " and " + seen.front() + " are one symbol " + key + ": names are " +
                       "significant to " + std::to_string(dialect.nameLength()) + " characters";
    const int first = int(name - linebuf);
    warn(text, WarningKind::kFoldedName, first, first + length);
}

// Text glued to a value-giving operand is comment to the default reading
// (EQU, SET, ORG, RMB and SETDP take no end-of-operand check): I EQU 10H is
// 10.  `start` is where the operand began.
void Engine::checkGlued(int start) {
    if (endsOperand(at())) return;
    int end = pos;
    while (!endsOperand(linebuf[end])) ++end;
    std::string text(linebuf + start, std::size_t(end - start));
    text += " is read as ";
    text.append(linebuf + start, std::size_t(pos - start));
    text += "; the rest is comment";
    warn(text, WarningKind::kGluedText, start, end);
}

// Records how the line that creates `s` writes its name: `length`
// characters at `spelled`.
void Engine::spellingOf(Symbol& s, const char* spelled, int length) {
    s.spelling = rawKey(spelled, length);
    if (length > 8)
        longSpellings_[int(&s - &symbols[0])] = std::string(spelled, std::size_t(length));
}

// Names are case-free: Recal and recal are one symbol, which a source
// written for an assembler that tells them apart does not mean.  Warns once
// for each spelling whose significant characters differ from those of the
// first spelling of the symbol symidx.
void Engine::checkCase(const char* spelled, int length) {
    if (quiet_ || dialect.caseSensitive) return;
    if (symbols[symidx].spelling == 0) {
        // A name no line wrote whole (a field T.f of a record type): its
        // first use spells it.
        spellingOf(symbols[symidx], spelled, length);
        return;
    }
    const std::size_t keep = std::size_t(dialect.nameLength());
    std::string_view written(spelled, std::size_t(length));
    std::string first;
    if (auto it = longSpellings_.find(symidx); it != longSpellings_.end()) {
        // The common case of a long name, spelled as before, costs no copy.
        if (written.substr(0, keep) == std::string_view(it->second).substr(0, keep)) return;
        first = it->second;
    } else {
        for (uint64_t k = symbols[symidx].spelling; k != 0; k >>= 8) first += char(k & 0xFF);
    }
    std::string significant(written.substr(0, keep));
    if (significant == first.substr(0, keep)) return;
    if (!caseWarned_.insert(std::to_string(symidx) + ' ' + significant).second) return;
    const int column = int(spelled - linebuf);
    warn(std::string(written) + " and " + first + " are one symbol: names are case-free (--case " +
             "or OPT CASE tells them apart)",
         WarningKind::kLetterCase, column, column + length);
}

}  // namespace orvex
