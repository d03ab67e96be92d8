// How orvex-asm and orvex-run show a run's reports on standard error: as text for
// people (FILE:LINE:COLUMN: error: MESSAGE, then the line), or as one JSON
// object a line for tools.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/report.h"

namespace orvex {

// The reports in the order they are printed: by line, a line's errors
// before its warnings; warnings left out unless `warnings`.
std::vector<const Report*> printOrder(const std::vector<Report>& reports, bool warnings);

// "FILE:LINE:COLUMN: KIND: MESSAGE\n" and the source line; a line of an
// expansion is "FILE:LINE: in macro M (BODYFILE:BODYLINE:COLUMN): ...",
// since the column counts in the body line as expanded.  No column for a
// report about a line it has not read.  Columns count from 1, a tab
// advancing to the next multiple of 8, as in GCC's messages.
std::string textDiagnostic(const Report& report);

// One JSON object on one line, after GCC's JSON diagnostics: kind, message,
// option (the report's code name), locations with caret, start and finish
// (file, line, column, byte-column, display-column; columns from 1, finish
// the last column of the span), children (for an expansion, a note at the
// calling line), and source (the line as assembled).  `kind` replaces the
// severity's name when given ("fatal error").
std::string jsonDiagnostic(const Report& report, std::string_view kind = {});

// The display column (from 1) of byte `at` (from 0) of `line`: a tab
// advances to the next multiple of 8.
int displayColumn(std::string_view line, int at);

}  // namespace orvex
