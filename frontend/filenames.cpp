#include "frontend/filenames.h"

#include <QFile>
#include <QUrl>

#include <dirent.h>
#include <sys/stat.h>

#include "frontend/sourcetext.h"

namespace orvex::gui {

QString showName(const std::string& bytes) {
    QString shown;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = bytes.find('/', from);
        shown += decodeSourceLine(std::string_view(bytes).substr(from, end - from));
        if (end == std::string::npos) return shown;
        shown += u'/';
        from = end + 1;
    }
}

std::string nameBytes(const QString& text, std::initializer_list<const std::string*> known) {
    for (const std::string* bytes : known)
        if (!bytes->empty() && showName(*bytes) == text) return *bytes;
    return QFile::encodeName(text).toStdString();
}

std::string chosenBytes(const QString& path) {
    const std::string local = QFile::encodeName(path).toStdString();
    struct stat st;
    if (::stat(local.c_str(), &st) == 0) return local;
    const std::size_t sep = local.rfind('/');
    if (sep == std::string::npos) return local;
    const std::string folder = local.substr(0, sep);
    const QString wanted = path.mid(path.lastIndexOf(u'/') + 1);
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return local;
    std::string found = local;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (QFile::decodeName(name.c_str()) == wanted || showName(name) == wanted) {
            found = folder + "/" + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::optional<std::string> urlFileBytes(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace orvex::gui
