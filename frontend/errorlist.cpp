/*
 * Turns the message area's text into the bytes of a file or into rows on printed pages. Saving
 * converts the whole text with errorListBytes first and then writes it in one piece. Printing
 * takes lines already split, lays each one out to the page width and draws it row by row,
 * beginning pages as they fill. Nothing is kept between calls.
 */
#include "frontend/errorlist.h"

#include <QFile>
#include <QHash>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include "platform/textfile.h"

namespace orvex::gui {

// The count in `seen` tells bytesOf which occurrence of a repeated line is meant: 0 for the first,
// 1 for the second. What follows the last line end is a line too, written without CR LF, so a text
// without a final line end is saved without one.
QByteArray errorListBytes(const QString& text, const SourceBytes& shown) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    QHash<QString, int> seen;  // how often each line came so far
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', from);
        const QString line = text.mid(from, end < 0 ? -1 : end - from);
        out += shown.isEmpty() ? line.toUtf8() : shown.bytesOf(line, seen[line]++);
        if (end < 0) return out;
        out += "\r\n";
        from = end + 1;
    }
}

QStringList errorListLines(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList lines = text.split(u'\n');
    // The split leaves an empty entry after a final line end; only that one goes, so empty lines
    // before it are kept.
    if (text.endsWith(u'\n')) lines.removeLast();
    return lines;
}

void saveErrorList(const std::string& path, const QString& text, const SourceBytes& shown) {
    const QByteArray bytes = errorListBytes(text, shown);
    TextWriter out;
    out.open(path);
    out.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    out.close();
}

namespace {

std::string printerName(const QPrinter& printer) {
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName()
                                                            : printer.outputFileName();
    return (name.isEmpty() ? QStringLiteral("printer") : name).toStdString();
}

}  // namespace

PrintOutcome printErrorList(QPrinter& printer, const QStringList& lines, const QFont& font,
                            const PrintProgress& progress) {
    QFont printFont = font;
    // A pixel size would be taken in the printer's own dots. 16 pixels become 16 * 72 / 96 = 12
    // points; a font set in points reports -1 here and stays as it is.
    if (font.pixelSize() > 0) printFont.setPointSizeF(font.pixelSize() * 72.0 / 96.0);

    QPainter painter;
    if (!painter.begin(&printer)) throw IoError(printerName(printer), "the print job could not be started");
    try {
        painter.setFont(printFont);
        painter.setPen(Qt::black);
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        const qreal width = page.width(), height = page.height();
        const QFontMetricsF metrics(printFont, &printer);
        const qreal step = metrics.lineSpacing();
        qreal y = 0;
        auto room = [&] {
            // With step 50 and height 120, rows go at 0 and 50; at 100 the next would end at 150,
            // so a page is begun. Testing y == 0 avoids a blank page where not even one row fits.
            if (y + step <= height || y == 0) return;
            if (!printer.newPage()) throw IoError(printerName(printer), "a new page could not be begun");
            y = 0;
        };
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        // Progress is told every so many lines and at every page: often
        // enough to follow, seldom enough to cost nothing.
        constexpr qsizetype kEvery = 64;
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (progress && n % kEvery == 0 && !progress(n, lines.size())) {
                printer.abort();
                painter.end();
                return PrintOutcome::Cancelled;
            }
            const QString& line = lines[n];
            QTextLayout layout(line, printFont, &printer);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine tl = layout.createLine(); tl.isValid(); tl = layout.createLine()) {
                // The width decides where this row's text ends, and so where the next createLine
                // starts.
                tl.setLineWidth(width);
                tl.setPosition(QPointF(0, 0));
            }
            layout.endLayout();
            if (layout.lineCount() == 0) {  // an empty line still takes its room
                room();
                y += step;
                continue;
            }
            for (int i = 0; i < layout.lineCount(); ++i) {
                room();
                layout.lineAt(i).draw(&painter, QPointF(0, y));  // every line was laid at 0, 0
                y += step;
            }
        }
    } catch (...) {
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end()) throw IoError(printerName(printer), "the print job could not be finished");
    // The job is already finished, so the answer is ignored.
    if (progress) progress(lines.size(), lines.size());
    return PrintOutcome::Printed;
}

}  // namespace orvex::gui
