// How long the window is unresponsive while a run with many errors fills
// its message area: FileName, then Assemble on a source whose every line is
// an unknown opcode, timed from the click until the window has painted.
//   window_fill_bench [ERRORS] [RUNS]     (default 60000 errors, 5 runs)
// Runs on the offscreen platform unless QT_QPA_PLATFORM or DISPLAY is set.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "frontend/dialogs.h"
#include "frontend/mainwindow.h"

int main(int argc, char** argv) {
    const int errors = argc > 1 ? std::atoi(argv[1]) : 60000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // FileName keeps the last folder in the user's settings: not this one's.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    const QString src = dir.filePath(QStringLiteral("many.asm"));
    QFile f(src);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    for (int i = 0; i < errors; ++i) f.write("        FOO\r\n");
    f.close();

    orvex::gui::QtDialogs dialogs;
    orvex::gui::MainWindow window(dialogs);
    window.show();
    QCoreApplication::processEvents();
    window.chooseSource(src);

    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        window.Button2Click();
        window.repaint();
        QCoreApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    std::sort(ms.begin(), ms.end());
    std::printf("%d errors, %lld lines in the message area: median %.0f ms, best %.0f ms, "
                "worst %.0f ms (%d runs)\n",
                window.errorCount(), static_cast<long long>(memo->blockCount()), ms[ms.size() / 2],
                ms.front(), ms.back(), runs);
    return 0;
}
