// Saving and printing the message area, apart from the window.
#pragma once

#include <functional>
#include <string>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "frontend/sourcetext.h"

class QFont;
class QPrinter;

namespace orvex::gui {

// The message area's text as it is saved: line ends CR LF; each line the
// program showed as the bytes it came from, any other text in UTF-8.
QByteArray errorListBytes(const QString& text, const SourceBytes& shown = {});
// The message area's lines, one entry a line: a
// final line end does not start another line; an empty text has none.
QStringList errorListLines(const QString& text);

// Writes `text` to `path` (the name's bytes, which need not be UTF-8),
// created or replaced.  IoError on failure.
void saveErrorList(const std::string& path, const QString& text, const SourceBytes& shown = {});

// Called as the lines are laid out: how many of `total` are done.  False
// stops the job.
using PrintProgress = std::function<bool(qsizetype done, qsizetype total)>;

enum class PrintOutcome { Printed, Cancelled };

// The printer text channel: each line below the previous from the top left
// of the printable area, in `font` (a pixel size is taken at 96 pixels per
// inch), wrapped at the page's right edge, a new page when one is full.
// Throws IoError when the job cannot be started or a page not begun; a job
// that failed midway or was stopped through `progress` is ended (aborted)
// so that the next one can start.
PrintOutcome printErrorList(QPrinter& printer, const QStringList& lines, const QFont& font,
                            const PrintProgress& progress = {});

}  // namespace orvex::gui
