// Reporting faults in the source: counted and shown in pass 2 only.  Each
// report is first a record (Engine::reports); the message area's and the
// listing's lines are rendered from it.
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/span.h"

namespace orvex {

void Engine::error(unsigned code) { error(code, {}); }

// "Line N" of a report.  A line of an included file names its file; a line
// of an expansion names the calling line, then the macro and its body line.
Line& Engine::place(Line& text, const Origin& origin) const {
    text.add("Line ").dec(origin.line);
    if (origin.file != 0) text.add(" of ").add(fileName(origin.file));
    if (origin.macro >= 0) {
        text.add(", in macro ").add(source.macros[origin.macro].name).add(" line ");
        text.dec(origin.bodyLine);
        if (origin.bodyFile != origin.file) text.add(" of ").add(fileName(origin.bodyFile));
    }
    return text;
}

// Reports on another line than the current one: an IF or MACRO left open
// is found only when its file ends.
void Engine::reportAt(const Origin& origin, unsigned code) {
    Origin current = at_;
    uint32_t codes = lineCodes_;  // a report about another line is none of this line's
    at_ = origin;
    elsewhere_ = true;
    error(code);
    elsewhere_ = false;
    at_ = current;
    lineCodes_ = codes;
}

// A new report about the current line (or, while reportAt, the line it
// names), with the fault at columns [first, last).
Report& Engine::record(Severity severity, unsigned code, int first, int last) {
    Report& r = reports.emplace_back();
    r.severity = severity;
    r.code = code;
    r.order = lineno;
    r.origin = at_;
    // An engine driven line by line (a test of the expression reader) has no files.
    if (std::size_t(at_.file) < source.files().size()) r.file = fileName(at_.file);
    if (at_.macro >= 0) {
        r.macro = source.macros[at_.macro].name;
        r.bodyFile = fileName(at_.bodyFile);
    }
    if (!elsewhere_) {
        r.source = linebuf;
        r.first = uint16_t(first);
        r.last = uint16_t(last);
    }
    return r;
}

// Where in the line an error points: the label for a label's fault, the
// mnemonic for a directive out of place, the name for an undefined one,
// the operand for the rest; the mnemonic, else the whole line, when that
// part is empty.
void Engine::spanOfError(unsigned code, int& first, int& last) const {
    const Fields f = fieldsOf(linebuf, ext_ && dialect.semicolonComments, pos);
    Span s;
    switch (code) {
    case kErrRedefined:
    case kErrMacroLabel:
    case kErrMacroName: s = f.label; break;
    case kErrUnknownOpcode:
    case kErrNoLabel:
    case kErrElse:
    case kErrEndif:
    case kErrEndm:
    case kErrMacroDepth:
    case kErrMacroLines: s = f.mnemonic; break;
    case kErrUndefined:
        s = nameBefore(linebuf, pos);
        if (s.empty()) s = f.operand;
        break;
    default: s = f.operand; break;
    }
    if (s.empty()) s = f.mnemonic;
    if (s.empty()) s = f.line;
    first = s.first;
    last = s.last;
}

void Engine::error(unsigned code, std::string_view detail) {
    if (pass == 1 || quiet_) return;
    if (code == kErrSyntax && dialect.oneSyntaxReport) {
        // One fault, one report: the operand reader may meet it twice.
        if (syntaxShown_) return;
        syntaxShown_ = true;
    }
    ++errcnt;
    lineerr = true;
    if (code < 32) lineCodes_ |= 1u << code;
    // After these reports the two passes may legitimately place lines apart.
    if (code == kErrForward || code == kErrRedefined) sizesComparable_ = false;
    int first = 0, last = 0;
    if (!elsewhere_) spanOfError(code, first, last);
    Report& r = record(Severity::kError, code, first, last);
    r.message = code < kErrorCodes ? errmsg[code] : "?";
    if (!detail.empty()) r.message.append(": ").append(detail);
    host_.report(r);
    Line text;
    place(text, r.origin).add(":error ").add(r.message);
    host_.appendLineAbout(text.view(), r);
    if (host_.listingOn()) lstfile->writeLine(text.view());
}

}  // namespace orvex
