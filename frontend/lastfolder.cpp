#include "frontend/lastfolder.h"

#include <QFileInfo>
#include <QSettings>

namespace orvex::gui {

namespace {

const QString kKey = QStringLiteral("dialogs/lastSourceFolder");

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orvex"),
                     QStringLiteral("orvex"));
}

}  // namespace

QString lastSourceFolder() {
    const QString folder = settings().value(kKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberSourceFolder(const QString& sourcePath) {
    settings().setValue(kKey, QFileInfo(sourcePath).absolutePath());
}

void forgetSourceFolder() { settings().remove(kKey); }

}  // namespace orvex::gui
