#include "frontend/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrinter>

#include "frontend/filechooser.h"

namespace orvex::gui {

QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int open = description.lastIndexOf(u'(');
        if (open >= 0) description = description.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
        out << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return out;
}

namespace {

// A title bar's icon, its buttons and its margins, at 96 pixels per inch.
constexpr int kTitleBarRoom = 150;

std::optional<std::string> runChooser(QWidget* parent, const FileDialogRequest& request,
                                      FileChooser::Mode mode) {
    FileChooser chooser(mode, request, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.chosen();
}

}  // namespace

std::optional<std::string> QtDialogs::openFile(QWidget* parent, const FileDialogRequest& request) {
    // The open dialog takes a typed name whether or not the file exists;
    // the window itself asks before the save replaces a file, after it has
    // refused the files of the run.
    return runChooser(parent, request, FileChooser::Mode::Open);
}

std::optional<std::string> QtDialogs::saveFile(QWidget* parent, const FileDialogRequest& request) {
    return runChooser(parent, request, FileChooser::Mode::Save);
}

PrintChoice QtDialogs::print(QWidget* parent, const PrintRequest& request, QPrinter& printer,
                             QString& queue) {
    PrintDialog1 dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted) return PrintChoice::Cancel;
    if (dialog.toFile()) return PrintChoice::ToFile;
    queue = dialog.printer();
    printer.setPrinterName(queue);
    return PrintChoice::Print;
}

void QtDialogs::errorBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::messageBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    // Batch mode's boxes differ only in their caption (the file name): the
    // box is made as wide as the caption in a bold title font, with room
    // for the title bar's icon and buttons, so that no title bar cuts it.
    QFont title = QApplication::font();
    title.setBold(true);
    const int wide = QFontMetrics(title).horizontalAdvance(caption) + kTitleBarRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace orvex::gui
