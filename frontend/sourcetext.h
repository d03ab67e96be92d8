// Source lines as the message area shows them and as they are saved.
// Sources come as bytes: newer ones in UTF-8, older Japanese ones in
// Shift-JIS (Windows code page 932).  The message area shows each line
// decoded; the saved error list carries the bytes the line came from, so
// that it equals orvex-asm's.
#pragma once

#include <string_view>

#include <QByteArray>
#include <QHash>
#include <QList>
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
    // The bytes of the `nth` (from 0) line shown as `line`: those it came
    // from, or its UTF-8 (text the user typed, or a line that was UTF-8
    // already).  Two lines of different bytes may show alike (code page
    // 932 has characters twice); they are told apart by their order.
    QByteArray bytesOf(const QString& line, int nth = 0) const;
    void clear() { raw_.clear(); }
    bool isEmpty() const { return raw_.isEmpty(); }

  private:
    QHash<QString, QList<QByteArray>> raw_;  // in the order shown
};

}  // namespace orvex::gui
