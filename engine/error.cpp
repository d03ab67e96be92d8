// Reporting faults in the source: counted and shown in pass 2 only.
#include "engine/engine.h"
#include "engine/format.h"

namespace orvex {

void Engine::error(unsigned code) {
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
    text.add("Line ").dec(lineno).add(":error ").add(code < kErrorCodes ? errmsg[code] : "?");
    host_.appendLine(text.view());
    if (host_.listingOn()) lstfile->writeLine(text.view());
}

}  // namespace orvex
