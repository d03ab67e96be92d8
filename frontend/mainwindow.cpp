#include "frontend/mainwindow.h"

#include <algorithm>
#include <utility>

#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "frontend/editor.h"
#include "frontend/errorlist.h"
#include "frontend/filenames.h"
#include "frontend/folderlist.h"
#include "frontend/fonts.h"
#include "frontend/icon.h"
#include "frontend/lastfolder.h"
#include "frontend/outersize.h"
#include "frontend/printjob.h"
#include "platform/samefile.h"

namespace orvex::gui {

namespace {

constexpr QRect kOuter(208, 107, 648, 429);

// A message line about a report: where its double-click opens the source.
class PlacedLine : public QTextBlockUserData {
  public:
    explicit PlacedLine(MessagePlace at) : place(std::move(at)) {}
    const MessagePlace place;
};

template <class W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// The one local file of a drag, if it brings exactly one, as bytes.
std::optional<std::string> droppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1) return std::nullopt;
    return urlFileBytes(urls[0]);
}

// The margin right and below the controls that the window keeps when it is
// made smaller: that of the caption on the left.
constexpr int kMargin = 8;

// What each control does, in English beside the Japanese captions, for
// tooltips and screen readers.
struct ControlHelp {
    const char* control;
    const char* name;     // accessible name
    const char* tooltip;  // what it does and its shortcut
};
// clang-format off
constexpr ControlHelp kHelp[] = {
    {"Label4",      "Program",           "ORVEX, the 6809 cross assembler"},
    {"Label1",      "Source name",       "The source file to assemble"},
    {"SrcFileEdit", "Source name",       "The source file to assemble; Enter assembles (Ctrl+Return)"},
    {"Button1",     "FileName",          "Choose the source file to assemble (Ctrl+O)"},
    {"Label2",      "Listing name",      "The listing file written by Assemble"},
    {"LstFileEdit", "Listing name",      "The listing file written by Assemble"},
    {"LstFileCB",   "Write the listing", "Write the listing file when assembling"},
    {"Button2",     "Assemble",          "Assemble the source into the listing and object file (Ctrl+Return)"},
    {"Label3",      "Object name",       "The object file (S-records) written by Assemble"},
    {"ObjFileEdit", "Object name",       "The object file (S-records) written by Assemble"},
    {"ObjFileCB",   "Write the object file", "Write the object file when assembling"},
    {"Button3",     "Error Print",       "Print the error list, or save it to a file (Ctrl+P)"},
    {"Label5",      "Error summary",     "The errors and warnings of the last assembly"},
    {"Memo1",       "Error summary",     "The errors and warnings of the last assembly; "
                                         "double-click a line to open the source there"},
};
// clang-format on

// The substitute typeface is wider than the designed one: a caption that would
// not fit its control's fixed width is drawn condensed instead of cut off.
void fitCaption(QLabel* label) {
    QFont font = label->font();
    const int wide = QFontMetrics(font).horizontalAdvance(label->text());
    if (wide <= label->width()) return;
    font.setStretch(std::max(50, label->width() * 100 / wide));
    label->setFont(font);
}

}  // namespace

// Batch mode's view of the window: the boxes, "Assemble" and the total box.
class MainWindow::Batch : public BatchTarget {
  public:
    explicit Batch(MainWindow& w) : w_(w) {}
    void setNames(const std::string& src, const std::string& lst, const std::string& obj) override {
        w_.names_ = {src, lst, obj};
        w_.showNames();
        w_.filesel_ = true;
    }
    int assemble() override {
        w_.Button2Click();
        return w_.errcnt_;
    }
    void showTotal(const std::string& caption, const std::string& text) override {
        w_.dialogs_.messageBox(&w_, showName(caption), QString::fromStdString(text));
    }

  private:
    MainWindow& w_;
};

MainWindow::MainWindow(Dialogs& dialogs, const std::vector<std::string>& params, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    buildControls();
    buildFonts();
    setMinimumToLayout();
    buildTabOrder();
    connectHandlers();
    formCreate(params);
}

// ---------------------------------------------------------------- building

void MainWindow::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(programIcon());
    move(kOuter.topLeft());
    resize(kOuter.size());  // less the frame once it is known (showEvent)
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));  // button face
    setPalette(pal);
    setAutoFillBackground(true);

    Label4 = place<QLabel>(this, "Label4", 8, 24, 626, 19);
    Label4->setText(QStringLiteral("ORVEX 6809 cross assembler ver1.42"));
    Label1 = place<QLabel>(this, "Label1", 24, 80, 45, 12);
    Label1->setText(QStringLiteral("ソース名"));
    SrcFileEdit = place<QLineEdit>(this, "SrcFileEdit", 104, 80, 305, 20);
    Button1 = place<QPushButton>(this, "Button1", 512, 80, 75, 25);
    Button1->setText(QStringLiteral("FileName"));
    Label2 = place<QLabel>(this, "Label2", 24, 112, 40, 12);
    Label2->setText(QStringLiteral("リスト名"));
    LstFileEdit = place<QLineEdit>(this, "LstFileEdit", 104, 112, 305, 20);
    LstFileCB = place<QCheckBox>(this, "LstFileCB", 416, 112, 65, 17);
    LstFileCB->setText(QStringLiteral("リスト有"));
    Button2 = place<QPushButton>(this, "Button2", 512, 128, 75, 25);
    Button2->setText(QStringLiteral("Assemble"));
    Label3 = place<QLabel>(this, "Label3", 24, 144, 72, 12);
    Label3->setText(QStringLiteral("オブジェクト名"));
    ObjFileEdit = place<QLineEdit>(this, "ObjFileEdit", 104, 144, 305, 20);
    ObjFileCB = place<QCheckBox>(this, "ObjFileCB", 416, 144, 97, 17);
    ObjFileCB->setText(QStringLiteral("オブジェクト有"));
    Button3 = place<QPushButton>(this, "Button3", 512, 176, 75, 25);
    Button3->setText(QStringLiteral("Error Print"));
    Label5 = place<QLabel>(this, "Label5", 32, 208, 101, 16);
    Label5->setText(QStringLiteral("Error summery"));
    Memo1 = place<QPlainTextEdit>(this, "Memo1", 32, 232, 569, 145);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);  // Tab moves on, as in any form field
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const ControlHelp& help : kHelp) {
        auto* w =
            findChild<QWidget*>(QString::fromLatin1(help.control), Qt::FindDirectChildrenOnly);
        w->setAccessibleName(QString::fromLatin1(help.name));
        w->setToolTip(QString::fromLatin1(help.tooltip));
    }
    setAccessibleName(QString::fromLatin1(kTitle));
}

// The controls keep their places: the window cannot be made smaller than
// what they take, captions counted by their text.
void MainWindow::setMinimumToLayout() {
    QRect used;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QRect r = w->geometry();
        if (auto* label = qobject_cast<QLabel*>(w))
            r.setWidth(
                std::min(r.width(), QFontMetrics(label->font()).horizontalAdvance(label->text())));
        used |= r;
    }
    setMinimumSize(used.right() + 1 + kMargin, used.bottom() + 1 + kMargin);
}

void MainWindow::buildFonts() {
    setFont(proportionalFont(12));
    Label4->setFont(proportionalFont(19));
    Label5->setFont(proportionalFont(16));
    Memo1->setFont(fixedFont(12));
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) fitCaption(label);
}

void MainWindow::buildTabOrder() {
    // Tab order 0..8 of the table.
    QWidget* order[] = {Button1,     Memo1,       Button2,   Button3,  SrcFileEdit,
                        LstFileEdit, ObjFileEdit, LstFileCB, ObjFileCB};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void MainWindow::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
    connect(SrcFileEdit, &QLineEdit::textChanged, this, &MainWindow::sourceNameChanged);
    // Double-click in the message area: the source in an editor.  A file
    // dropped on a box or the message area is a source, not text.
    for (QWidget* w : {static_cast<QWidget*>(SrcFileEdit), static_cast<QWidget*>(LstFileEdit),
                       static_cast<QWidget*>(ObjFileEdit), Memo1->viewport()})
        w->installEventFilter(this);
    // Enter presses the focused button, and in a name box "Assemble".
    for (QPushButton* b : {Button1, Button2, Button3}) b->setAutoDefault(true);
    for (QLineEdit* e : {SrcFileEdit, LstFileEdit, ObjFileEdit})
        connect(e, &QLineEdit::returnPressed, Button2, &QPushButton::click);
    // Shortcuts of the whole window; they take no place in the tab order.
    const std::pair<QKeySequence, QPushButton*> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O),      Button1},
        {QKeySequence(Qt::CTRL | Qt::Key_Return), Button2},
        {QKeySequence(Qt::CTRL | Qt::Key_Enter),  Button2},
        {QKeySequence(Qt::CTRL | Qt::Key_P),      Button3},
    };
    for (const auto& [keys, button] : shortcuts)
        connect(new QShortcut(keys, this), &QShortcut::activated, button, &QPushButton::click);
    setAcceptDrops(true);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<std::string> file = droppedFile(event->mimeData());
    if (!file) return;
    event->acceptProposedAction();
    // A folder is no source: refused here rather than at Assemble, and the
    // folder FileName starts in stays as it was.
    struct stat st;
    if (::stat(file->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        dialogs_.errorBox(this, QString::fromLatin1(kTitle),
                          showName(*file) +
                              QStringLiteral(" is a folder, not a source file.\nDrop a source file "
                                             "or choose one with FileName."));
        return;
    }
    chooseSourceBytes(*file);  // as if chosen with FileName
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);  // the base of the drag events
        if (!droppedFile(drop->mimeData())) return false;
        if (type == QEvent::Drop)
            dropEvent(drop);
        else
            drop->acceptProposedAction();
        return true;
    }
    if (watched != Memo1->viewport() || type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    const QTextBlock block = Memo1->cursorForPosition(click->position().toPoint()).block();
    const auto* placed = dynamic_cast<const PlacedLine*>(block.userData());
    if (!placed || names_.src.empty()) return false;  // the usual word selection
    const MessagePlace* place = &placed->place;
    // An included file's name is as the run found it: beside the source,
    // relative to the current folder like the source's own name.  Both are
    // bytes, and stay so up to the editor.
    const std::string source = absoluteName(place->file.empty() ? names_.src : place->file);
    guarded([&] { openSourceAt(source, place->line); });
    return true;
}

void MainWindow::sourceNameChanged(const QString& text) {
    // Output names still derived from the old source follow the new one, so
    // that the next run does not overwrite another program's outputs; names
    // the user typed stay.
    const std::string before = nameBytes(srcText_, {&names_.src});
    srcText_ = text;
    const std::string now = nameBytes(text, {&names_.src});
    const std::pair<QLineEdit*, const char*> outputs[] = {
        {LstFileEdit, ".lst"},
        {ObjFileEdit, ".s19"}
    };
    for (const auto& [edit, ext] : outputs)
        if (edit->text() == showName(changeExt(before, ext)))
            edit->setText(showName(changeExt(now, ext)));
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    // 648 x 429 is the size with the frame, at its place where the screen
    // has room for it.
    const QScreen* screen = this->screen();
    placeByOuterRect(this, kOuter, screen ? screen->availableGeometry() : QRect());
}

// ---------------------------------------------------------------- FormCreate

void MainWindow::formCreate(const std::vector<std::string>& params) {
    LstFileCB->setChecked(true);
    ObjFileCB->setChecked(true);
    filesel_ = false;
    startInCwd_ = true;
    if (params.empty()) return;
    Batch target(*this);
    batch_ = runBatch(params, target);
    if (batch_.failure) showException(batch_.failure);
}

// ---------------------------------------------------------------- handlers

void MainWindow::Button1Click() {
    std::optional<std::string> chosen = dialogs_.openFile(this, openRequest());
    if (!chosen) return;
    chooseSourceBytes(*chosen);
}

void MainWindow::chooseSource(const QString& path) {
    chooseSourceBytes(QFile::encodeName(path).toStdString());
}

void MainWindow::chooseSourceBytes(const std::string& path) {
    rememberSourceFolder(path);
    names_.src = path;
    names_.lst = changeExt(names_.src, ".lst");
    names_.obj = changeExt(names_.src, ".s19");
    showNames();
    filesel_ = true;
    clearMessageArea();
}

void MainWindow::Button2Click() {
    if (!filesel_) return;
    takeNamesFromBoxes();
    // The lines are gathered during the run and shown in one step at its end
    // (also when it fails): one insertion a line kept the window frozen for
    // seconds on long error lists.
    filling_ = true;
    try {
        errcnt_ = assembly_.run(*this, names_, LstFileCB->isChecked(), ObjFileCB->isChecked(),
                                [this] { clearMessageArea(); });
    } catch (...) {
        endFill();
        throw;
    }
    endFill();
}

void MainWindow::Button3Click() {
    PrintRequest request;
    request.printers = QPrinterInfo::availablePrinterNames();
    request.defaultPrinter = QPrinterInfo::defaultPrinterName();
    request.toFile = true;
    QPrinter printer(QPrinter::HighResolution);
    QString queue;
    switch (dialogs_.print(this, request, printer, queue)) {
    case PrintChoice::Cancel: return;
    case PrintChoice::ToFile: saveMessageArea(); return;
    case PrintChoice::Print: printMessageArea(printer, queue); return;
    }
}

void MainWindow::showException(std::exception_ptr failure) {
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {  // IoError (file: reason), ZeroDivisor, others
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown exception");
    }
    dialogs_.errorBox(this, QString::fromLatin1(kTitle), text);
}

// ---------------------------------------------------------------- Host

void MainWindow::appendLine(std::string_view text) {
    pending_ += shown_.show(text);
    pending_ += u'\n';
    ++pendingLines_;
    if (!filling_) endFill();
}

// A report's line or its echo: the line remembers the report's file and
// line (for an expansion the calling line), so that a double-click finds
// them without reading the text back.
void MainWindow::appendLineAbout(std::string_view text, const Report& about) {
    MessagePlace place;
    if (about.origin.file != 0) place.file = about.file;
    place.line = int(about.origin.line);
    pendingPlaces_.emplace_back(pendingLines_, std::move(place));
    appendLine(text);
}

void MainWindow::endFill() {
    filling_ = false;
    if (pending_.isEmpty()) return;
    // Every line the program adds ends with a line end, and
    // a line the user left open is closed first.
    // The undo stack would copy the whole list (a fifth of the time); the
    // program's lines are not the user's typing to take back.
    QTextDocument* doc = Memo1->document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty()) cursor.insertText(QStringLiteral("\n"));
    const int first = cursor.block().blockNumber();
    cursor.insertText(pending_);
    // The place travels with its block, whatever the user types around it.
    for (auto& [index, place] : pendingPlaces_)
        doc->findBlockByNumber(first + index).setUserData(new PlacedLine(std::move(place)));
    doc->setUndoRedoEnabled(undo);
    pending_.clear();
    pendingPlaces_.clear();
    pendingLines_ = 0;
    Memo1->moveCursor(QTextCursor::End);  // the caret follows, and the view with it
}

void MainWindow::clearMessageArea() {
    Memo1->clear();
    shown_.clear();
}

bool MainWindow::listingOn() { return LstFileCB->isChecked(); }
bool MainWindow::objectOn() { return ObjFileCB->isChecked(); }

// ---------------------------------------------------------------- helpers

void MainWindow::showNames() {
    SrcFileEdit->setText(showName(names_.src));
    LstFileEdit->setText(showName(names_.lst));
    ObjFileEdit->setText(showName(names_.obj));
}

// A name shown as it was taken keeps its bytes; an output name derived
// from the source's keeps the source's; a typed one is the local encoding.
void MainWindow::takeNamesFromBoxes() {
    const std::string src = nameBytes(SrcFileEdit->text(), {&names_.src});
    const std::string lst = changeExt(src, ".lst"), obj = changeExt(src, ".s19");
    names_.lst = nameBytes(LstFileEdit->text(), {&names_.lst, &lst});
    names_.obj = nameBytes(ObjFileEdit->text(), {&names_.obj, &obj});
    names_.src = src;
}

FileDialogRequest MainWindow::openRequest() const {
    FileDialogRequest r;
    r.nameFilters = qtNameFilters(QStringLiteral("Source files (*.asm)|*.asm|All files (*.*)|*.*"));
    r.selectedFilter = 0;
    // The folder of the last source chosen, in this run or an earlier one.
    r.directory = lastSourceFolder();
    if (r.directory.empty() && startInCwd_) r.directory = absoluteName(".");
    return r;
}

FileDialogRequest MainWindow::saveRequest() const {
    FileDialogRequest r;
    r.title = QStringLiteral("Print to File: ");
    r.nameFilters = qtNameFilters(QStringLiteral("ERR files (*.err)|*.err|All files (*.*)|*.*"));
    r.selectedFilter = 1;
    r.proposedName = lastPart(changeExt(names_.src, ".err"));
    r.defaultSuffix = QStringLiteral("err");
    // Beside the source, where the listing and object file are.
    const std::string folder = parentFolder(absoluteName(names_.src));
    if (!names_.src.empty() && isFolder(folder))
        r.directory = folder;
    else if (startInCwd_)
        r.directory = absoluteName(".");
    return r;
}

// The list's own file name: the source's with .err, without its folder.
QString MainWindow::listName() const { return showName(lastPart(changeExt(names_.src, ".err"))); }

void MainWindow::saveMessageArea() {
    // A name refused, or a replacement declined, leads back to the dialog
    // in that name's folder with that name proposed, to choose another.
    FileDialogRequest request = saveRequest();
    for (;;) {
        const std::optional<std::string> chosen = dialogs_.saveFile(this, request);
        if (!chosen) return;
        // The name travels as bytes from the dialog to the file written.
        if (maySaveTo(*chosen, request.title)) {
            saveErrorList(*chosen, Memo1->toPlainText(), shown_);
            return;
        }
        request.directory = parentFolder(*chosen);
        request.proposedName = lastPart(*chosen);
    }
}

bool MainWindow::maySaveTo(const std::string& target, const QString& caption) {
    // The list never replaces a file of the run it reports on, as it stands
    // in the boxes or as last assembled; any other file only when the user
    // says so.
    const FileNames boxes{nameBytes(SrcFileEdit->text(), {&names_.src}),
                          nameBytes(LstFileEdit->text(), {&names_.lst}),
                          nameBytes(ObjFileEdit->text(), {&names_.obj})};
    const std::pair<const std::string*, const char*> runFiles[] = {
        {&names_.src, "the source"     },
        {&boxes.src,  "the source"     },
        {&names_.lst, "the listing"    },
        {&boxes.lst,  "the listing"    },
        {&names_.obj, "the object file"},
        {&boxes.obj,  "the object file"},
    };
    for (const auto& [name, what] : runFiles) {
        if (name->empty() || !sameFile(target, *name)) continue;
        dialogs_.errorBox(this, QString::fromLatin1(kTitle),
                          QStringLiteral("%1 is %2 being assembled: the error list is not saved "
                                         "over it.\nChoose another file name.")
                              .arg(showName(target), QString::fromLatin1(what)));
        return false;
    }
    struct stat st;
    return ::stat(target.c_str(), &st) != 0 ||
           dialogs_.question(this, caption,
                             QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(showName(target)));
}

void MainWindow::printMessageArea(QPrinter& printer, const QString& queue) {
    // Queue views show the job by the list's name.
    const QString job = names_.src.empty() ? QString::fromLatin1(kTitle) : listName();
    printer.setDocName(job);
    printer.setCreator(QString::fromLatin1(kTitle));
    // A job for a printer queue is drawn into a file first and handed to the
    // printer system here, so that a job it refuses is reported.
    const bool toQueue = !queue.isEmpty();
    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/orvex-XXXXXX.pdf"));
    if (toQueue) {
        if (!spool.open()) throw IoError(spool.fileName().toStdString(), "cannot be created");
        const QPageLayout layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(spool.fileName());
        printer.setPageLayout(layout);
    }
    const QStringList lines = errorListLines(Memo1->toPlainText());
    // A long list takes seconds: its progress shows and it can be stopped,
    // and the window keeps answering meanwhile.
    QProgressDialog progress(QStringLiteral("Printing %1...").arg(job), QStringLiteral("Cancel"), 0,
                             int(std::max<qsizetype>(lines.size(), 1)), this);
    progress.setWindowTitle(QString::fromLatin1(kTitle));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const PrintOutcome outcome =
        printErrorList(printer, lines, Memo1->font(), [&](qsizetype done, qsizetype) {
            progress.setValue(int(done));
            return !progress.wasCanceled();
        });
    progress.reset();
    if (outcome == PrintOutcome::Cancelled || !toQueue) return;
    spool.close();
    submitPrintJob(queue.toStdString(), QFile::encodeName(spool.fileName()).toStdString(),
                   job.toStdString());
}

}  // namespace orvex::gui
