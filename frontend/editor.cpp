#include "frontend/editor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frontend/filenames.h"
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

std::vector<std::string> encoded(const QStringList& words) {
    std::vector<std::string> out;
    for (const QString& w : words) out.push_back(QFile::encodeName(w).toStdString());
    return out;
}

// The file a program name runs, found as execvp finds it: a name with a
// slash as it stands, else the first executable file of that name in a
// folder of $PATH.
std::optional<std::string> findProgram(const std::string& name) {
    const auto runnable = [](const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::access(path.c_str(), X_OK) == 0;
    };
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos)
        return runnable(name) ? std::optional(name) : std::nullopt;
    const char* searchPath = std::getenv("PATH");
    std::string_view folders = searchPath ? searchPath : "/bin:/usr/bin";
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string file =
            (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (runnable(file)) return file;
        if (colon == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

// Runs `program` with `command` as its arguments (command[0] its name),
// detached from the window: as the grandchild of a fork, so that nobody
// has to wait for it.  The arguments go to execv as they are: QProcess
// would pass them through QString, which turns every byte that is not
// UTF-8 into U+FFFD.  Returns 0, or the errno of the fork or exec that
// failed, which the grandchild sends back through a pipe closed by a
// successful exec.
int startDetached(const std::string& program, const std::vector<std::string>& command) {
    // Everything the children use is made before the fork: the window has
    // threads, and a forked child may only call async-signal-safe functions.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t child = ::fork();
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild > 0) ::_exit(0);
        if (grandchild == 0) {
            ::setsid();  // not ended with the window's session or its terminal
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            ::execv(program.c_str(), argv.data());
        }
        const int error = errno;  // of the fork or the exec
        while (::write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    }
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    ::close(report[1]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return got == ssize_t(sizeof error) ? error : 0;
}

// A file: URL that carries the name's bytes percent-encoded: the desktop's
// opener (xdg-open) decodes them back byte for byte.
QUrl fileUrl(const std::string& file) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(file).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

}  // namespace

EditorEnv EditorEnv::fromEnvironment() {
    return {qEnvironmentVariable("VISUAL"), qEnvironmentVariable("EDITOR"),
            qEnvironmentVariable("TERMINAL")};
}

std::optional<EditorLaunch> editorLaunch(const EditorEnv& env, const std::string& file, int line) {
    const bool visual = !env.visual.trimmed().isEmpty();
    QStringList editor = QProcess::splitCommand(visual ? env.visual : env.editor);
    if (editor.isEmpty()) return std::nullopt;
    EditorLaunch launch;
    launch.editor = editor.front();
    launch.editorVariable = QString::fromLatin1(visual ? "VISUAL" : "EDITOR");
    editor << QStringLiteral("+%1").arg(line);
    if (!opensWindow(launch.editor)) {
        QStringList terminal = QProcess::splitCommand(env.terminal);
        launch.inTerminal = true;
        launch.terminalSet = !terminal.isEmpty();
        if (terminal.isEmpty()) terminal << QString::fromLatin1(kDefaultTerminal);
        editor = terminal << QStringLiteral("-e") << editor;
    }
    launch.command = encoded(editor);
    launch.command.push_back(file);
    return launch;
}

QString notStartedMessage(const EditorLaunch& launch, NotStarted which) {
    const QString editor =
        QStringLiteral("The editor %1 (from $%2)").arg(launch.editor, launch.editorVariable);
    if (which == NotStarted::editor)
        return editor + QStringLiteral(" could not be started.\nSet $VISUAL or $EDITOR to an "
                                       "installed editor.");
    const QString program = QFile::decodeName(QByteArray::fromStdString(launch.command.front()));
    const QString terminal =
        launch.terminalSet
            ? QStringLiteral("the terminal %1 (from $TERMINAL)").arg(program)
            : QStringLiteral("%1, the terminal used when $TERMINAL is unset,").arg(program);
    return editor +
           QStringLiteral(" needs a terminal to run in, but %1 could not be started.\n"
                          "Set $TERMINAL to a terminal program (xterm, for example), or $VISUAL "
                          "to an editor with a window of its own (gvim, kate, gedit, ...).")
               .arg(terminal);
}

void openSourceAt(const std::string& file, int line) {
    const std::optional<EditorLaunch> launch =
        editorLaunch(EditorEnv::fromEnvironment(), file, line);
    if (!launch) {
        if (!QDesktopServices::openUrl(fileUrl(file)))
            throw IoError(showName(file).toStdString(), "no application to open it with");
        return;
    }
    // A terminal would start whatever it is given and show the failure in
    // its own window: the editor is looked for here, so that a missing one
    // is named in the window's box wherever it runs.
    if (!findProgram(QFile::encodeName(launch->editor).toStdString()))
        throw std::runtime_error(notStartedMessage(*launch, NotStarted::editor).toStdString());
    const std::optional<std::string> program = findProgram(launch->command.front());
    if (!program || startDetached(*program, launch->command) != 0)
        throw std::runtime_error(notStartedMessage(*launch, launch->inTerminal
                                                                ? NotStarted::terminal
                                                                : NotStarted::editor)
                                     .toStdString());
}

}  // namespace orvex::gui
