/*
 * Picks the window's typefaces from the fonts installed. Both font makers go through
 * installedFamily, which hands the font database's lists to chooseFamily; that function decides
 * from its arguments alone, so it can be tried with made-up lists. An empty family name means
 * nothing suited, and the maker then takes a system font. The database needs a running
 * QGuiApplication.
 */
#include "frontend/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace orvex::gui {

namespace {

QString installedFamily(const QString& wanted, bool fixed) {
    return chooseFamily(wanted, fixed, QFontDatabase::families(),
                        QFontDatabase::families(QFontDatabase::Japanese),
                        [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
}

}  // namespace

QString chooseFamily(const QString& wanted, bool fixed, const QStringList& installed,
                     const QStringList& japanese,
                     const std::function<bool(const QString&)>& fixedPitch) {
    if (installed.contains(wanted)) return wanted;
    for (const QString& family : japanese)
        if (fixedPitch(family) == fixed) return family;
    // The message area keeps a fixed-pitch face for its columns, and
    // Japanese is found by the font fallback; captions take any face.
    return fixed || japanese.isEmpty() ? QString() : japanese.front();
}

QFont proportionalFont(int pixels) {
    const QString family = installedFamily(QStringLiteral("IPAPGothic"), false);
    QFont font = family.isEmpty() ? QGuiApplication::font() : QFont(family);
    font.setPixelSize(pixels);
    return font;
}

QFont fixedFont(int pixels) {
    const QString family = installedFamily(QStringLiteral("IPAGothic"), true);
    QFont font =
        family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
    // The pitch and style hint steer Qt's font matching, so that a substitute for the family also
    // tends to be fixed pitch.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace orvex::gui
