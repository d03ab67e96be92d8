// orvex's command line: every parameter is a source file for batch mode,
// except --help, --version, --open FILE (the file manager's way in: the
// window with FILE chosen, as FileName chooses it), and "--", after which
// even a name that starts with "-" is a file.  Any other "-..." is a usage
// error.
#pragma once

#include <string>
#include <vector>

namespace orvex::gui {

struct CommandLine {
    enum Action { Run, Help, Version, Usage } action = Run;
    std::vector<std::string> files;  // Run: the sources, in order
    std::string open;                // Run: --open FILE, the window with FILE chosen
    bool assembleOpen = false;       // the hidden --demo-screenshot FILE: chosen and assembled
    std::string message;             // Usage: what was wrong
};

CommandLine parseCommandLine(const std::vector<std::string>& params);

// The texts of --help and --version, each ending in a line end.
std::string helpText();
std::string versionText();

}  // namespace orvex::gui
