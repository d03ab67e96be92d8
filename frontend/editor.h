// Opening the source at the line of an error in the user's editor, from a
// double-click in the message area.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace orvex::gui {

// The file and line a message line speaks of: a report ("Line 12:error
// ...", "Line 12:warning ...") or its echo ("00012 1000 ..."), as the
// engine's record of the report gives them.  `file` is an included file's
// name as the run found it, else empty for the source itself; a line of a
// macro expansion is its calling line.
struct MessagePlace {
    QString file;
    int line = 0;
};

struct EditorEnv {
    QString visual, editor;  // $VISUAL, $EDITOR: a command, perhaps with options
    QString terminal;        // $TERMINAL; empty: x-terminal-emulator
    static EditorEnv fromEnvironment();
};

struct EditorLaunch {
    QString program;
    QStringList args;
    QString editor;            // the editor's own program
    QString editorVariable;    // "VISUAL" or "EDITOR": the one that named it
    bool inTerminal = false;   // program is the terminal the editor runs in
    bool terminalSet = false;  // the terminal is $TERMINAL's, not x-terminal-emulator
};

// The command that opens `file` at `line`: the editor with +LINE FILE,
// inside a terminal ("TERMINAL -e EDITOR ...") unless it is known to open
// a window of its own.  Nothing when neither VISUAL nor EDITOR is set:
// then the desktop's application for the file is the one to use.
std::optional<EditorLaunch> editorLaunch(const EditorEnv& env, const QString& file, int line);

// What the error box says when `launch` could not be started: the editor
// that was to run, and for one that runs in a terminal, which terminal
// failed and the variables that choose another.
QString notStartedMessage(const EditorLaunch& launch);

// Starts the editor (or the desktop's application) and returns at once.
// Throws IoError when there is no application for the file, and
// std::runtime_error (notStartedMessage) when the editor cannot be started.
void openSourceAt(const QString& file, int line);

}  // namespace orvex::gui
