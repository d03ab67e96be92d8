#include "frontend/editor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/textfile.h"

namespace orvex::gui {

namespace {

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
    QStringList command =
        QProcess::splitCommand(env.visual.trimmed().isEmpty() ? env.editor : env.visual);
    if (command.isEmpty()) return std::nullopt;
    command << QStringLiteral("+%1").arg(line) << file;
    if (opensWindow(command.front())) return EditorLaunch{command.takeFirst(), command};
    QStringList terminal = QProcess::splitCommand(env.terminal);
    if (terminal.isEmpty()) terminal << QStringLiteral("x-terminal-emulator");
    const QString program = terminal.takeFirst();
    return EditorLaunch{program, terminal << QStringLiteral("-e") << command};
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
        throw IoError(launch->program.toStdString(), "the editor could not be started");
}

}  // namespace orvex::gui
