// Source lines as the message area shows them and as they are saved.
// Sources come as bytes: newer ones in UTF-8, older Japanese ones in
// Shift-JIS (Windows code page 932).  The message area shows each line
// decoded; the saved error list carries the bytes the line came from, so
// that it equals orvex-asm's.
#pragma once

#include <string_view>

#include <QByteArray>
#include <QHash>
#include <QString>

namespace orvex::gui {

// UTF-8 when the bytes are valid UTF-8; else Shift-JIS (CP932), a last
// character cut in half shown as U+FFFD; else one character a byte (Latin-1).
QString decodeSourceLine(std::string_view bytes);

// The bytes behind the lines the program showed, for those whose bytes are
// not simply the UTF-8 of their text.
class SourceBytes {
  public:
    // Decodes `bytes` as above and remembers them under the decoded text.
    QString show(std::string_view bytes);
    // The bytes of one shown line: those it came from, or its UTF-8 (text
    // the user typed, or a line that was UTF-8 already).
    QByteArray bytesOf(const QString& line) const;
    void clear() { raw_.clear(); }

  private:
    QHash<QString, QByteArray> raw_;
};

}  // namespace orvex::gui
