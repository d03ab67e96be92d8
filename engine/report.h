// A report as data: every error and warning of a run is one Report.  The
// message area, the listing, orvex-asm and the editors all render from it,
// so that nothing has to read a location back out of report text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "source/origin.h"

namespace orvex {

enum class Severity : uint8_t { kError, kWarning, kNote };

// What a warning is about; tools show it as the warning's option.
enum class WarningKind : uint8_t {
    kOther,            // a warning made without a kind of its own
    kFoldedName,       // two long names that fold into one symbol
    kGluedText,        // text glued to an operand that the reading cuts off
    kEvaluationOrder,  // a value that left to right and precedence disagree on
    kRegisterName,     // a name read as a register
    kStarInList,       // "*" in a later item of a data list: that item's address
    kRegisterSizes,    // EXG or TFR between an 8- and a 16-bit register
    kLetterCase,       // two spellings of one name that differ in letter case
    kUnknownWord,      // a word of OPT or PRAGMA that names no switch
    kInactiveWord,     // a switch's word that the line does not act on (PRAGMA without --pragma)
    kDataModule,       // a module written as data whose header parity or CRC is wrong
};

struct Report {
    Severity severity = Severity::kError;
    unsigned code = 0;   // an error's ErrorCode, or a warning's WarningKind
    uint32_t order = 0;  // the run's line number when it was made: reports sort by it
    Origin origin;  // the file and line; for an expansion the calling line, macro and body line
    // The names behind `origin`'s indexes, so that a report stands on its own.
    std::string file;      // of origin.file, as the run found it
    std::string macro;     // of origin.macro; empty outside an expansion
    std::string bodyFile;  // of origin.bodyFile; empty outside an expansion
    // The fault's columns in `source`, zero-based bytes [first, last): the
    // operand, the field or the name where that is known, else the whole
    // line.  Both 0 when the report has no line text.
    uint16_t first = 0;
    uint16_t last = 0;
    std::string message;  // "Undefined label", "Cannot include file: x.inc", a warning's text
    // The line as it was assembled (for an expansion: the body line with
    // its arguments in place); empty when the report is about another line
    // than the one being read (an IF or MACRO left open at the end of a file).
    std::string source;
};

// A short, stable name of the report's code for tools: "syntax",
// "undefined-label", "folded-name" ...
std::string_view reportCodeName(const Report& report);

}  // namespace orvex
