// orvex-icons OUTDIR: writes the program's icon as OUTDIR/orvex-N.png for
// each size it is drawn at, for the icon theme (run at build time).  The
// PNGs come from the drawing the window uses, so that the two never part.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>

#include "frontend/icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvex-icons OUTDIR\n");
        return 2;
    }
    // Drawing needs no display.
    int qtArgc = 3;
    char platform[] = "-platform", offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);
    const QDir out(QFile::decodeName(argv[1]));
    const QIcon icon = orvex::gui::programIcon();
    for (int size : orvex::gui::kIconSizes) {
        const QString file = out.filePath(QStringLiteral("orvex-%1.png").arg(size));
        if (!icon.pixmap(size, size).save(file, "PNG")) {
            std::fprintf(stderr, "orvex-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
