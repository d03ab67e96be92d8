// orvex: the window program.  Every parameter is a source file for batch
// mode; when no window could be seen, batch mode runs on the console.
#include <cstdio>
#include <filesystem>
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
    // batch mode reports on standard error instead.  Qt aborts the program
    // when its platform cannot start, so the window opens only where it can.
    const DisplayCheck display = findDisplay();
    if (!cl.files.empty() && display.state != DisplayState::Usable)
        return runHeadlessBatch(cl.files);
    // A window nobody can see would wait for ever to be closed.
    if (display.state != DisplayState::Usable) {
        std::fprintf(stderr,
                     "orvex: no display to open the window on:%s\n"
                     "give source files for batch mode, or use orvex-asm\n",
                     display.why.c_str());
        return kBatchFailed;
    }

    // Qt sees no parameters of ours (each one is a source file name), only
    // the platform that was found to answer.
    std::vector<char*> qtArgv{argv[0]};
    std::string platformOption = "-platform", platform = display.platform;
    if (!platform.empty()) qtArgv.insert(qtArgv.end(), {platformOption.data(), platform.data()});
    int qtArgc = int(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    QtDialogs dialogs;
    MainWindow window(dialogs, cl.files);
    const BatchResult& batch = window.batchResult();
    if (!cl.files.empty() && batch.finished()) return batch.status;
    if (!cl.open.empty()) {
        // The name's own bytes: it need not be UTF-8.
        window.chooseSourceBytes(std::filesystem::absolute(cl.open).lexically_normal().string());
        if (cl.assembleOpen) window.guarded([&] { window.Button2Click(); });
    }
    window.show();
    const int status = app.exec();
    return batch.status == kBatchFailed ? batch.status : status;
}
