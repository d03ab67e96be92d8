#include "frontend/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace orvex::gui {

namespace {

bool installed(const QString& family) { return QFontDatabase::families().contains(family); }

}  // namespace

QFont proportionalFont(int pixels) {
    QFont font = installed(QStringLiteral("IPAPGothic")) ? QFont(QStringLiteral("IPAPGothic"))
                                                          : QGuiApplication::font();
    font.setPixelSize(pixels);
    return font;
}

QFont fixedFont(int pixels) {
    QFont font = installed(QStringLiteral("IPAGothic")) ? QFont(QStringLiteral("IPAGothic"))
                                                         : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace orvex::gui
