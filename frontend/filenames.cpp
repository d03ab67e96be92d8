/*
 * Turns byte names into shown text and back. Showing can lose the bytes, so the way back first
 * compares the text with names already known.
 */
#include "frontend/filenames.h"

#include <QFile>
#include <QUrl>

#include "frontend/sourcetext.h"

namespace orvex::gui {

QString showName(const std::string& bytes) {
    QString shown;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = bytes.find('/', from);
        // On the last part `end` is npos; substr clamps the count and takes the rest.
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

std::optional<std::string> urlFileBytes(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace orvex::gui
