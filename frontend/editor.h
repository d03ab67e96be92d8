// Opening the source at the line of an error in the user's editor, from a
// double-click in the message area.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace orvex::gui {

// The file and line a message line speaks of: a report ("Line 12:error
// ...", "Line 12:warning ...") or its echo ("00012 1000 ..."), as the
// engine's record of the report gives them.  `file` is an included file's
// name as the run found it (bytes, like every file name of the window),
// else empty for the source itself; a line of a macro expansion is its
// calling line.
struct MessagePlace {
    std::string file;
    int line = 0;
};

struct EditorEnv {
    QString visual, editor;  // $VISUAL, $EDITOR: a command, perhaps with options
    QString terminal;        // $TERMINAL; empty: x-terminal-emulator
    static EditorEnv fromEnvironment();
};

struct EditorLaunch {
    // Program first, then its arguments, as the bytes the program gets:
    // a file name that is not UTF-8 (Shift-JIS) must reach the editor as
    // the name it has on disk, which a QString cannot carry.
    std::vector<std::string> command;
    QString editor;            // the editor's own program
    QString editorVariable;    // "VISUAL" or "EDITOR": the one that named it
    bool inTerminal = false;   // command runs the editor in a terminal
    bool terminalSet = false;  // the terminal is $TERMINAL's, not x-terminal-emulator
};

// The command that opens `file` at `line`: the editor with +LINE FILE,
// inside a terminal ("TERMINAL -e EDITOR ...") unless it is known to open
// a window of its own.  Nothing when neither VISUAL nor EDITOR is set:
// then the desktop's application for the file is the one to use.
std::optional<EditorLaunch> editorLaunch(const EditorEnv& env, const std::string& file, int line);

// What the error box says when `launch` could not be started: the editor
// that was to run, and when the editor was found but its terminal failed,
// which terminal and the variables that choose another.
enum class NotStarted { editor, terminal };
QString notStartedMessage(const EditorLaunch& launch, NotStarted which);

// Starts the editor (or the desktop's application) on the file's own bytes
// and returns at once.  The editor is looked up on the search path first,
// so that a missing one is reported here and not in a terminal.  Throws
// IoError when there is no application for the file, and
// std::runtime_error (notStartedMessage) when the editor or its terminal
// cannot be started.
void openSourceAt(const std::string& file, int line);

}  // namespace orvex::gui
