// One run of the engine over a program for the editor, and what the
// editor asks of it afterwards: the reports of each file, the line under
// the cursor, the name under the cursor, its definitions and uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "lsp/editorfiles.h"
#include "lsp/project.h"

namespace orvex::lsp {

// A place in a file of the run: `file` indexes Analysis::files; lines
// count from 1, columns are bytes from 0.
struct Place {
    int file = -1;
    uint32_t line = 0;
    uint16_t column = 0;
    uint16_t length = 0;
};

struct Diagnostic {
    Place place;       // length 0 with column 0: the whole line
    int severity = 1;  // the protocol's: 1 error, 2 warning, 3 information
    std::string code;  // "undefined-label", "evaluation-order" ...
    std::string message;
    Place body;  // for a line of an expansion: the macro's body line (file -1 otherwise)
};

// A name as the editor sees it: a symbol or a macro.
struct Target {
    std::string name;  // as shown: a local label without its scope number
    bool macro = false;
    UseKind kind = UseKind::kReference;  // how it was defined (kReference: never)
    uint16_t value = 0;
    Place definedAt;  // file -1 for a -D name or no definition
};

struct NameRef {
    Place place;
    UseKind kind;  // kReference, or the kind of definition (kMacroCall stands for any macro use)
    int target;    // index into Analysis::targets
    bool defines() const { return kind != UseKind::kReference && kind != UseKind::kMacroCall; }
};

struct LineInfo {
    Place place;             // the line, and its mnemonic field as column and length
    bool expansion = false;  // a line of a macro expansion called from this line
    uint16_t address = 0;
    uint16_t value = 0;
    uint16_t length = 0;  // bytes generated
    uint32_t code = 0;    // the first of them kept in Analysis::bytes
    uint8_t kept = 0;     // how many are kept there
    int8_t cls = -1;
    uint8_t pstype = 0;
    int macro = -1;  // an expansion's macro (index into Analysis::macroNames)
};

struct Analysis {
    std::string root;  // the program's main source (the first of joined sources)
    Dialect dialect;   // the dialect the run started in
    bool usedExtended = false;
    std::vector<std::string> files;  // normal paths
    std::vector<Diagnostic> diagnostics;
    std::vector<Target> targets;
    std::vector<NameRef> refs;    // by file, line, column
    std::vector<LineInfo> lines;  // by file, line
    std::vector<uint8_t> bytes;
    std::vector<std::string> macroNames;
    std::string abandoned;  // why the run stopped early, or empty

    int fileIndex(const std::string& path) const;
    // The name at a place, or nullptr.
    const NameRef* refAt(int file, uint32_t line, uint16_t column) const;
    // The lines made from file line `line` (the line itself, then its expansion's).
    std::vector<const LineInfo*> linesAt(int file, uint32_t line) const;
};

// Assembles the program whose main source is `root` (or, when the project
// joins sources, all of them in order), reading open files from `buffers`.
std::shared_ptr<const Analysis> analyse(const std::string& root, const Project& project,
                                        const Buffers& buffers);

}  // namespace orvex::lsp
