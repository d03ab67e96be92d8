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
};

// The command that opens `file` at `line`: the editor with +LINE FILE,
// inside a terminal ("TERMINAL -e EDITOR ...") unless it is known to open
// a window of its own.  Nothing when neither VISUAL nor EDITOR is set:
// then the desktop's application for the file is the one to use.
std::optional<EditorLaunch> editorLaunch(const EditorEnv& env, const QString& file, int line);

// Starts the editor (or the desktop's application) and returns at once.
// Throws IoError when it cannot be started.
void openSourceAt(const QString& file, int line);

}  // namespace orvex::gui
