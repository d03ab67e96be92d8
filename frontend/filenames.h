// File names as the system has them (bytes) and as the window shows them.
// Old archives unpacked without conversion carry names in Shift-JIS, which
// Qt's QString names cannot hold: the window keeps every name as bytes and
// shows it decoded, each part of the path as UTF-8, else as Shift-JIS,
// else one character a byte.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <QString>

class QUrl;

namespace orvex::gui {

QString showName(const std::string& bytes);

// The bytes behind a box's text: the first of `known` that shows as `text`,
// else the text in the local encoding (a name the user typed).
std::string nameBytes(const QString& text, std::initializer_list<const std::string*> known);

// The local file of a URL, as bytes: its percent-encoded path decoded
// byte for byte, so that a name that is not UTF-8 survives the drop.
std::optional<std::string> urlFileBytes(const QUrl& url);

}  // namespace orvex::gui
