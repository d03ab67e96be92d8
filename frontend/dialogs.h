// The dialogs and message boxes of the window, behind an interface so that
// tests can answer them without blocking.
#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "frontend/printdialog.h"

class QPrinter;
class QWidget;

namespace orvex::gui {

// A file dialog as the window sets it up before showing it.
struct FileDialogRequest {
    QString title;             // empty: the dialog's own
    QStringList nameFilters;   // Qt name filters, "Description (pattern)"
    int selectedFilter = 0;    // index into nameFilters
    std::string proposedName;  // without a folder, as the system names it; empty: none
    QString defaultSuffix;     // empty: none
    std::string directory;     // starting folder as the system names it; empty: the current one
};

enum class PrintChoice { Cancel, ToFile, Print };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // OpenDialog1: the chosen file's full name as the system names it
    // (bytes), or nothing when cancelled.  A typed name is accepted whether
    // or not the file exists.
    virtual std::optional<std::string> openFile(QWidget* parent,
                                                const FileDialogRequest& request) = 0;
    // SaveDialog1: the chosen file's full name (bytes), or nothing when
    // cancelled.
    virtual std::optional<std::string> saveFile(QWidget* parent,
                                                const FileDialogRequest& request) = 0;
    // PrintDialog1 as `request` sets it; when the answer is Print, `printer`
    // is set to the chosen printer and `queue` is its queue's name (empty
    // when the printer writes a file of its own).
    virtual PrintChoice print(QWidget* parent, const PrintRequest& request, QPrinter& printer,
                              QString& queue) = 0;
    // The application's default error box: caption, critical icon, OK.
    virtual void errorBox(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A message box with one OK button and no icon.
    virtual void messageBox(QWidget* parent, const QString& caption, const QString& text) = 0;
    // The usual confirmation: a warning icon, Yes and No (the default);
    // true for Yes.
    virtual bool question(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// The real dialogs: the window's own file chooser, Qt's message boxes.
class QtDialogs : public Dialogs {
  public:
    std::optional<std::string> openFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    PrintChoice print(QWidget* parent, const PrintRequest& request, QPrinter& printer,
                      QString& queue) override;
    void errorBox(QWidget* parent, const QString& caption, const QString& text) override;
    void messageBox(QWidget* parent, const QString& caption, const QString& text) override;
    bool question(QWidget* parent, const QString& caption, const QString& text) override;
};

// Turns a filter of the form "Desc (pat)|pat|Desc (pat)|pat" into Qt name
// filters.  "*.*" means every file, as users of the window expect,
// and becomes "*".
QStringList qtNameFilters(const QString& filter);

}  // namespace orvex::gui
