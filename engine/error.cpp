// Reporting faults in the source: counted and shown in pass 2 only.
#include "engine/engine.h"
#include "engine/format.h"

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
    at_ = origin;
    elsewhere_ = true;
    error(code);
    elsewhere_ = false;
    at_ = current;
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
    // After these reports the two passes may legitimately place lines apart.
    if (code == kErrForward || code == kErrRedefined) sizesComparable_ = false;
    Line text;
    place(text, at_).add(":error ").add(code < kErrorCodes ? errmsg[code] : "?");
    if (!detail.empty()) text.add(": ").add(detail);
    host_.appendLine(text.view());
    if (host_.listingOn()) lstfile->writeLine(text.view());
}

}  // namespace orvex
