#include "frontend/editor.h"

#include <stdexcept>

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/textfile.h"

namespace orvex::gui {

namespace {

// Debian's choice of terminal, where the user named none.
constexpr const char* kDefaultTerminal = "x-terminal-emulator";

// Editors that open a window of their own; any other runs in a terminal.
bool opensWindow(const QString& program) {
    static const QStringList kWindowed = {
        "code",         "codium", "emacs",  "featherpad", "geany",    "gedit", "gnome-text-editor",
        "gvim",         "kate",   "kwrite", "leafpad",    "mousepad", "nedit", "pluma",
        "sublime_text", "subl",   "xed",    "xemacs"};
    return kWindowed.contains(QFileInfo(program).fileName());
}

}  // namespace

EditorEnv EditorEnv::fromEnvironment() {
    return {qEnvironmentVariable("VISUAL"), qEnvironmentVariable("EDITOR"),
            qEnvironmentVariable("TERMINAL")};
}

std::optional<EditorLaunch> editorLaunch(const EditorEnv& env, const QString& file, int line) {
    const bool visual = !env.visual.trimmed().isEmpty();
    QStringList command = QProcess::splitCommand(visual ? env.visual : env.editor);
    if (command.isEmpty()) return std::nullopt;
    EditorLaunch launch;
    launch.editor = command.front();
    launch.editorVariable = QString::fromLatin1(visual ? "VISUAL" : "EDITOR");
    command << QStringLiteral("+%1").arg(line) << file;
    if (opensWindow(command.front())) {
        launch.program = command.takeFirst();
        launch.args = command;
        return launch;
    }
    QStringList terminal = QProcess::splitCommand(env.terminal);
    launch.inTerminal = true;
    launch.terminalSet = !terminal.isEmpty();
    if (terminal.isEmpty()) terminal << QString::fromLatin1(kDefaultTerminal);
    launch.program = terminal.takeFirst();
    launch.args = terminal << QStringLiteral("-e") << command;
    return launch;
}

QString notStartedMessage(const EditorLaunch& launch) {
    const QString editor =
        QStringLiteral("The editor %1 (from $%2)").arg(launch.editor, launch.editorVariable);
    if (!launch.inTerminal)
        return editor + QStringLiteral(" could not be started.\nSet $VISUAL or $EDITOR to an "
                                       "installed editor.");
    const QString terminal =
        launch.terminalSet
            ? QStringLiteral("the terminal %1 (from $TERMINAL)").arg(launch.program)
            : QStringLiteral("%1, the terminal used when $TERMINAL is unset,").arg(launch.program);
    return editor +
           QStringLiteral(" needs a terminal to run in, but %1 could not be started.\n"
                          "Set $TERMINAL to a terminal program (xterm, for example), or $VISUAL "
                          "to an editor with a window of its own (gvim, kate, gedit, ...).")
               .arg(terminal);
}

void openSourceAt(const QString& file, int line) {
    const std::optional<EditorLaunch> launch =
        editorLaunch(EditorEnv::fromEnvironment(), file, line);
    if (!launch) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
            throw IoError(file.toStdString(), "no application to open it with");
        return;
    }
    if (!QProcess::startDetached(launch->program, launch->args))
        throw std::runtime_error(notStartedMessage(*launch).toStdString());
}

}  // namespace orvex::gui
