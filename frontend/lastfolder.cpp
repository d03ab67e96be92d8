/*
 * Keeps one folder in the user's settings, as text when encoding that text gives the same bytes
 * back, otherwise as a byte array; reading tells the two apart by the stored type. Each call opens
 * its own QSettings, which writes its changes out when destroyed.
 */
#include "frontend/lastfolder.h"

#include <QFile>
#include <QSettings>

#include "frontend/folderlist.h"

namespace orvex::gui {

namespace {

const QString kKey = QStringLiteral("dialogs/lastSourceFolder");

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orvex"),
                     QStringLiteral("orvex"));
}

}  // namespace

std::string lastSourceFolder() {
    const QVariant value = settings().value(kKey);
    const std::string folder = value.typeId() == QMetaType::QByteArray
                                   ? value.toByteArray().toStdString()
                                   : QFile::encodeName(value.toString()).toStdString();
    // A folder that is gone reads as empty, but its key stays, so it counts again if it returns.
    return !folder.empty() && isFolder(folder) ? folder : std::string();
}

void rememberSourceFolder(const std::string& sourcePath) {
    const QByteArray folder = QByteArray::fromStdString(parentFolder(absoluteName(sourcePath)));
    const QString text = QFile::decodeName(folder);
    if (QFile::encodeName(text) == folder)
        settings().setValue(kKey, text);
    else
        settings().setValue(kKey, folder);  // a name Qt's text cannot hold
}

void forgetSourceFolder() { settings().remove(kKey); }

}  // namespace orvex::gui
