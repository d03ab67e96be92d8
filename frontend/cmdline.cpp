/*
 * Sorts the parameters in one pass from left to right into a CommandLine. Help, version and usage
 * errors return at once, so the first of them decides and later parameters are not looked at.
 * Otherwise the action stays Run, with the files in the order given. Nothing is printed here; the
 * texts are returned as strings.
 */
#include "frontend/cmdline.h"

#include <utility>

namespace orvex::gui {

namespace {

// Starts from a fresh CommandLine, so what was gathered before is dropped: "a.asm --help" gives
// Help with no files.
CommandLine only(CommandLine::Action action, std::string message = {}) {
    CommandLine cl;
    cl.action = action;
    cl.message = std::move(message);
    return cl;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& params) {
    CommandLine cl;
    bool options = true;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string& p = params[i];
        // The empty() test must come before p[0]; an empty parameter counts as a file. A lone "-"
        // does not, and ends as an unknown option.
        if (!options || p.empty() || p[0] != '-') {
            cl.files.push_back(p);
        } else if (p == "--") {
            // Only the first "--" is consumed; a second one is taken as a file name.
            options = false;
        } else if (p == "--help" || p == "-h") {
            return only(CommandLine::Help);
        } else if (p == "--version") {
            return only(CommandLine::Version);
        } else if (p == "--open" || p == "--demo-screenshot") {
            if (i + 1 == params.size()) return only(CommandLine::Usage, p + " needs a FILE");
            // Both options store into the same field, so one of each is refused just as a repeated
            // one is.
            if (!cl.open.empty()) return only(CommandLine::Usage, p + " may be given once");
            // The next parameter is taken whatever it looks like: "--open --help" chooses a file
            // named "--help".
            cl.open = params[++i];
            // For frontend/screenshot.sh: also assembled.
            cl.assembleOpen = p == "--demo-screenshot";
        } else {
            return only(CommandLine::Usage, "unknown option " + p);
        }
    }
    // Tested after the loop because files may stand before or after the option.
    if (!cl.open.empty() && !cl.files.empty())
        return only(CommandLine::Usage, "--open takes one file and no others");
    return cl;
}

// Keep this text in step with parseCommandLine() and the BatchStatus values, which it describes to
// the user.
std::string helpText() {
    return "Usage: orvex [FILE...]\n"
           "       orvex --open FILE\n"
           "The ORVEX 6809 cross assembler's window.\n"
           "\n"
           "Without FILE the window opens.  With FILEs, each is assembled in turn with\n"
           "listing (.lst) and S-records (.s19) written beside it, and a box shows every\n"
           "non-zero error total; the window does not open.  A FILE without extension\n"
           "is read as FILE.ASM (or FILE.asm when only that exists).  Without a display\n"
           "(or with QT_QPA_PLATFORM=offscreen or minimal) the totals go to standard\n"
           "error, and without FILE orvex ends at once with status 2.\n"
           "\n"
           "  --open FILE  open the window with FILE chosen, as FileName chooses it\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n"
           "  --           every parameter after it is a FILE, even one starting with -\n"
           "\n"
           "Exit status: 0 no errors, 1 errors in a file, 2 a file failed or a usage error.\n"
           "For shells and Makefiles: orvex-asm(1).\n";
}

std::string versionText() { return "orvex (ORVEX 6809 cross assembler) ver1.42\n"; }

}  // namespace orvex::gui
