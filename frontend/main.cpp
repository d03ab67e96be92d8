// orvex: the window program.  Every parameter is a source file for batch
// mode; without a display, batch mode runs on the console.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "frontend/batch.h"
#include "frontend/dialogs.h"
#include "frontend/mainwindow.h"

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt can open a window: a platform is named, or an X or Wayland display is there.
bool haveDisplay() { return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> params(argv + 1, argv + argc);
    // Hidden, for frontend/screenshot.sh: open the window with FILE chosen and assembled.
    std::string demo;
    if (params.size() == 2 && params[0] == "--demo-screenshot") {
        demo = params[1];
        params.clear();
    }

    if (!haveDisplay()) {
        if (params.empty()) {
            std::fprintf(
                stderr,
                "orvex: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset);\n"
                "give source files for batch mode, or use orvex-asm\n");
            return orvex::gui::kBatchFailed;
        }
        return orvex::gui::runHeadlessBatch(params);
    }

    int qtArgc = 1;  // Qt sees no parameters: each one is a source file name
    QApplication app(qtArgc, argv);
    orvex::gui::QtDialogs dialogs;
    orvex::gui::MainWindow window(dialogs, params);
    const orvex::gui::BatchResult& batch = window.batchResult();
    if (!params.empty() && batch.finished()) return batch.status;
    if (!demo.empty()) {
        window.chooseSource(QDir::current().absoluteFilePath(QFile::decodeName(demo.c_str())));
        window.guarded([&] { window.Button2Click(); });
    }
    window.show();
    const int status = app.exec();
    return batch.status == orvex::gui::kBatchFailed ? batch.status : status;
}
