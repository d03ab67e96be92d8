// An assembly source run directly: assembled with the engine first, with
// the options orvex-asm takes for the syntax, include folders and names,
// its bytes and start address (END START) loaded and its names kept for
// --start, --until, --call, --expect and the trace.  Its diagnostics go to
// standard error as orvex-asm prints them.
#pragma once

#include <string>
#include <vector>

#include "engine/dialect.h"
#include "engine/engine.h"
#include "run/program.h"

namespace orvex::run {

struct AssemblyOptions {
    Dialect dialect;
    std::vector<std::string> includeDirs;
    std::vector<Predefined> defines;
    bool noWarnings = false;
};

// Assembles `path` into `program`.  False when the source has errors (they
// have been printed); a file that cannot be read, or a run the engine
// abandons, is a LoadError.
bool assembleSource(const std::string& path, const AssemblyOptions& options, Program& program);

}  // namespace orvex::run
