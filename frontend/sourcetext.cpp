#include "frontend/sourcetext.h"

#include <algorithm>
#include <cerrno>

#include <QStringDecoder>
#include <iconv.h>

namespace orvex::gui {

namespace {

bool ascii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// glibc's iconv has CP932 whatever Qt was built with (Qt's own codecs for
// it need ICU).  Empty when the bytes are not CP932.
QString fromCp932(std::string_view bytes, bool& ok) {
    static iconv_t cd = iconv_open("UTF-16LE", "CP932");
    ok = false;
    if (cd == iconv_t(-1)) return {};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);            // back to the initial state
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);  // never more units than bytes
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = reinterpret_cast<char*>(out.data());
    std::size_t toLeft = std::size_t(out.size()) * 2;
    const std::size_t r = iconv(cd, &in, &inLeft, &to, &toLeft);
    const qsizetype written = qsizetype((std::size_t(out.size()) * 2 - toLeft) / 2);
    out.truncate(written);
    if (r == std::size_t(-1)) {
        // A lead byte at the end: a line of Shift-JIS cut inside a character
        // when it had two-byte characters before, else not Shift-JIS ("café").
        const std::size_t read = bytes.size() - inLeft;
        if (errno != EINVAL || std::size_t(written) == read) return {};
        out += QChar(QChar::ReplacementCharacter);
    }
    ok = true;
    return out;
}

}  // namespace

QString decodeSourceLine(std::string_view bytes) {
    const auto size = qsizetype(bytes.size());
    if (ascii(bytes)) return QString::fromLatin1(bytes.data(), size);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), size));
    if (!utf8.hasError()) return text;
    bool ok = false;
    text = fromCp932(bytes, ok);
    return ok ? text : QString::fromLatin1(bytes.data(), size);
}

QString SourceBytes::show(std::string_view bytes) {
    QString text = decodeSourceLine(bytes);
    if (ascii(bytes)) return text;
    QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    if (text.toUtf8() != raw) raw_[text].append(raw);
    return text;
}

QByteArray SourceBytes::bytesOf(const QString& line, int nth) const {
    if (!raw_.isEmpty()) {
        auto at = raw_.constFind(line);
        if (at != raw_.constEnd()) return at->at(std::min<qsizetype>(nth, at->size() - 1));
    }
    return line.toUtf8();
}

}  // namespace orvex::gui
