// The main window Form1 with its handlers, batch mode in its
// creation and "Error Print".  It is the engine's
// Host: appendLine goes to Memo1, listingOn/objectOn read the check boxes.
// A line about a report keeps the report's place for the double-click.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QWidget>

#include "engine/engine.h"
#include "frontend/assembly.h"
#include "frontend/batch.h"
#include "frontend/dialogs.h"
#include "frontend/editor.h"
#include "frontend/sourcetext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvex::gui {

// The application's title: the window's caption and the error box's.
inline constexpr const char* kTitle = "ORVEX";

class MainWindow : public QWidget, public Host {
    Q_OBJECT

  public:
    // Builds the window and runs FormCreate: the defaults, then batch mode
    // over `params` when there are any (see batchResult()).
    explicit MainWindow(Dialogs& dialogs, const std::vector<std::string>& params = {},
                        QWidget* parent = nullptr);

    // What batch mode did; finished() false when a file failed and the
    // window is to open.  Without parameters: finished, status 0.
    const BatchResult& batchResult() const { return batch_; }

    // The handlers.  They throw what fails; the buttons reach them through
    // guarded(), the application's default handler.
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // FileName's work after the dialog: take `path` as the source (a name
    // Qt gave, or the bytes of one).
    void chooseSource(const QString& path);
    void chooseSourceBytes(const std::string& path);

    // The application's default error handler: shows what `failure` holds in
    // the error box; the window goes on.
    void showException(std::exception_ptr failure);

    // Runs a handler under the default handler.
    template <class F> void guarded(F&& handler) {
        try {
            handler();
        } catch (...) {
            showException(std::current_exception());
        }
    }

    bool fileSelected() const { return filesel_; }
    int errorCount() const { return errcnt_; }
    const FileNames& names() const { return names_; }

    // Host
    void appendLine(std::string_view text) override;
    void appendLineAbout(std::string_view text, const Report& about) override;
    bool listingOn() override;
    bool objectOn() override;

  protected:
    void showEvent(QShowEvent* event) override;
    // A double-click on an error line or its echo in the message area opens
    // the source at that line in the user's editor.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A source file dropped on the window is taken as FileName takes it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    class Batch;

    void buildControls();
    void buildFonts();
    void setMinimumToLayout();
    void buildTabOrder();
    void connectHandlers();
    void formCreate(const std::vector<std::string>& params);
    void sourceNameChanged(const QString& text);

    // Shows the lines gathered by appendLine; see Button2Click.
    void endFill();
    void clearMessageArea();
    void showNames();
    void takeNamesFromBoxes();
    FileDialogRequest openRequest() const;
    FileDialogRequest saveRequest() const;
    QString listName() const;
    void saveMessageArea();
    // Whether the list may be written to `target`: not a file of the run,
    // and an existing file only when the user says Yes.
    bool maySaveTo(const std::string& target, const QString& caption);
    void printMessageArea(QPrinter& printer, const QString& queue);

    Dialogs& dialogs_;
    Assembly assembly_;
    FileNames names_;  // srcname, lstname, objname
    bool filesel_ = false;
    bool startInCwd_ = false;
    int errcnt_ = 0;
    bool placed_ = false;
    BatchResult batch_;
    SourceBytes shown_;  // the bytes behind the message area's source lines
    QString pending_;    // lines not yet in the message area
    // The places of the lines of pending_ that are about a report (by their
    // index in pending_), given to their blocks once they are shown.
    std::vector<std::pair<int, MessagePlace>> pendingPlaces_;
    int pendingLines_ = 0;
    bool filling_ = false;
    QString srcText_;  // SrcFileEdit's text before its latest change

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* SrcFileEdit = nullptr;
    QLineEdit* LstFileEdit = nullptr;
    QLineEdit* ObjFileEdit = nullptr;
    QCheckBox* LstFileCB = nullptr;
    QCheckBox* ObjFileCB = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace orvex::gui
