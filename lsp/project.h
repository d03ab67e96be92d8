// A project's options: the file `.orvex` in a source's folder or the
// nearest folder above it holds the orvex-asm options the program needs,
// as they would be written on its command line (-x, --precedence, --case,
// --6309, --keep-zero-offset, -I DIR, -D NAME[=VALUE], --join with its
// sources).  Lines starting with "#" are
// comments; "..." quotes a word with blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace orvex::lsp {

struct Project {
    std::string file;  // the .orvex read, or empty: the default dialect and OPT lines decide
    Dialect dialect;   // as the dialect switches ask for it
    std::vector<std::string> includeDirs;  // absolute
    std::vector<Predefined> defines;
    bool join = false;
    std::vector<std::string> sources;   // absolute, in order
    std::vector<std::string> problems;  // words that could not be used, each said why

    // True when `path` is one of the sources joined into one program.
    bool joins(const std::string& path) const;
};

// Reads the options in `text`; relative paths are taken from `folder`.
Project parseProject(std::string_view text, const std::string& folder);
// The project of the source `path`: the nearest .orvex at or above its folder.
Project projectFor(const std::string& path);

}  // namespace orvex::lsp
