// orvex: the window program.  Every parameter is a source file for batch
// mode; when no window could be seen, batch mode runs on the console.
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "frontend/batch.h"
#include "frontend/cmdline.h"
#include "frontend/dialogs.h"
#include "frontend/display.h"
#include "frontend/mainwindow.h"

int main(int argc, char** argv) {
    using namespace orvex::gui;
    const CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (cl.action) {
    case CommandLine::Help: std::fputs(helpText().c_str(), stdout); return 0;
    case CommandLine::Version: std::fputs(versionText().c_str(), stdout); return 0;
    case CommandLine::Usage:
        std::fprintf(stderr, "orvex: %s\nTry 'orvex --help'.\n", cl.message.c_str());
        return kBatchFailed;
    case CommandLine::Run: break;
    }

    // A box nobody can see would wait for ever: without a usable display
    // batch mode reports on standard error instead.
    const DisplayState display = displayState();
    if (!cl.files.empty() && display != DisplayState::Usable) return runHeadlessBatch(cl.files);
    if (display == DisplayState::None) {
        std::fprintf(stderr,
                     "orvex: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset or do not answer);\n"
                     "give source files for batch mode, or use orvex-asm\n");
        return kBatchFailed;
    }

    int qtArgc = 1;  // Qt sees no parameters: each one is a source file name
    QApplication app(qtArgc, argv);
    QtDialogs dialogs;
    MainWindow window(dialogs, cl.files);
    const BatchResult& batch = window.batchResult();
    if (!cl.files.empty() && batch.finished()) return batch.status;
    if (!cl.open.empty()) {
        window.chooseSource(QDir::current().absoluteFilePath(QFile::decodeName(cl.open.c_str())));
        if (cl.assembleOpen) window.guarded([&] { window.Button2Click(); });
    }
    window.show();
    const int status = app.exec();
    return batch.status == kBatchFailed ? batch.status : status;
}
