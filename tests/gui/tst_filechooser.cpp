// The window's file chooser, driven through its widgets: it lists names
// that are not valid UTF-8 (Shift-JIS names of old archives), shows them
// readably and answers with their own bytes, keeps the dialog rules of
// FileName and Print to file, and takes the whole way from FileName to an
// assembled Shift-JIS file.
#include <filesystem>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frontend/filechooser.h"
#include "frontend/filenames.h"
#include "frontend/lastfolder.h"
#include "frontend/mainwindow.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

namespace {

// Shift-JIS: テスト, ソース; NEC's and IBM's small roman one (EE EF and
// FA 40), which show alike.
const std::string kTest = "\x83\x65\x83\x58\x83\x67";
const std::string kSource = "\x83\x5c\x81\x5b\x83\x58";
const std::string kNecOne = "\xee\xef", kIbmOne = "\xfa\x40";

void makeFile(const std::string& path, const QByteArray& bytes = "* a source\r\n") {
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qFatal("cannot write %s", path.c_str());
    ::close(fd);
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

QByteArray readBytes(const std::string& path) {
    QFile f;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) return "<missing>";
    return f.readAll();
}

QTreeWidget* list(FileChooser& c) { return c.findChild<QTreeWidget*>("fileList"); }
QLineEdit* nameBox(FileChooser& c) { return c.findChild<QLineEdit*>("fileName"); }

QStringList listed(FileChooser& c) {
    QStringList out;
    for (int i = 0; i < list(c)->topLevelItemCount(); ++i) out << list(c)->topLevelItem(i)->text(0);
    return out;
}

// The `nth` entry shown as `text`.
QTreeWidgetItem* entry(FileChooser& c, const QString& text, int nth = 0) {
    for (int i = 0; i < list(c)->topLevelItemCount(); ++i)
        if (list(c)->topLevelItem(i)->text(0) == text && nth-- == 0)
            return list(c)->topLevelItem(i);
    return nullptr;
}

void doubleClick(FileChooser& c, QTreeWidgetItem* item) {
    QTreeWidget* l = list(c);
    l->doItemsLayout();  // a list just filled is laid out only later
    // As a mouse sends it: a click, then the second press as a double-click.
    const QPoint at = l->visualItemRect(item).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

void clickOpen(FileChooser& c) {
    auto* box = c.findChild<QDialogButtonBox*>();
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return b->click();
    QFAIL("no Open button");
}

void typeAndEnter(FileChooser& c, const QString& text) {
    nameBox(c)->setText(text);
    QTest::keyClick(nameBox(c), Qt::Key_Return);
}

}  // namespace

class FileChooserTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanupTestCase();
    void listsWhatQtCannot();
    void choosing_data();
    void choosing();
    void savingKeepsProposedBytes_data();
    void savingKeepsProposedBytes();
    void folderThatCannotBeRead();
    void fileNameToAssembled();
    void printToFileKeepsNameBytes_data();
    void printToFileKeepsNameBytes();
    void noLeadsBackToTheDialog();
    void rememberedFolderKeepsItsBytes();

  private:
    QTemporaryDir dir_;
    std::string root_;  // a fresh folder for each test, as bytes
    int run_ = 0;

    FileDialogRequest openRequest() const {
        FileDialogRequest r;
        r.nameFilters = QStringList{"Source files (*.asm)", "All files (*)"};
        r.directory = root_;
        return r;
    }
};

void FileChooserTest::init() {
    // Sources in UTF-8 and in Shift-JIS, folders of both, a text file, a
    // hidden source and two names that show alike.
    root_ = QFile::encodeName(dir_.filePath(QString::number(++run_))).toStdString();
    QVERIFY(::mkdir(root_.c_str(), 0755) == 0);
    for (const std::string& folder : {std::string("sub"), kSource})
        QVERIFY(::mkdir((root_ + "/" + folder).c_str(), 0755) == 0);
    for (const std::string& file :
         {kTest + ".asm", std::string("prog.asm"), std::string("UPPER.ASM"),
          std::string("notes.txt"), std::string(".hidden.asm"), kNecOne + ".asm", kIbmOne + ".asm",
          kSource + "/inner.asm"})
        makeFile(root_ + "/" + file);
}

void FileChooserTest::cleanupTestCase() {
    // QTemporaryDir cannot see the Shift-JIS names it would have to remove.
    std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString());
}

void FileChooserTest::listsWhatQtCannot() {
    FileChooser c(FileChooser::Mode::Open, openRequest());
    QCOMPARE(c.windowTitle(), QStringLiteral("Open"));
    QCOMPARE(c.folder(), root_);
    // Folders first; then the sources, in any letter case and sorted
    // without regard to it; hidden files and other types are left out.
    const QStringList all = listed(c);
    QCOMPARE(QSet<QString>(all.begin(), all.begin() + 2), QSet<QString>({"sub", "ソース"}));
    QStringList files = all.mid(2);
    QCOMPARE(files.indexOf("prog.asm") + 1, files.indexOf("UPPER.ASM"));
    files.sort();
    QCOMPARE(files, QStringList({"UPPER.ASM", "prog.asm", "ⅰ.asm", "ⅰ.asm", "テスト.asm"}));
    c.findChild<QComboBox*>("fileTypes")->setCurrentIndex(1);
    QVERIFY(listed(c).contains("notes.txt"));
    QVERIFY(!listed(c).contains(".hidden.asm"));
    // "Look in" holds the folder and each one above it.
    auto* lookIn = c.findChild<QComboBox*>("lookIn");
    QCOMPARE(lookIn->itemText(0), QFile::decodeName(QByteArray::fromStdString(root_)));
    QCOMPARE(lookIn->itemText(lookIn->count() - 1), QStringLiteral("/"));
}

void FileChooserTest::choosing_data() {
    // How the user chooses; the bytes answered, under the test's folder
    // (empty: cancelled, the chooser still open: "open").
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("double-click on a Shift-JIS name")
        << "dclick テスト.asm" << QByteArray::fromStdString(kTest + ".asm");
    QTest::newRow("Enter in the list")
        << "enter テスト.asm" << QByteArray::fromStdString(kTest + ".asm");
    QTest::newRow("selected, then Open")
        << "select テスト.asm" << QByteArray::fromStdString(kTest + ".asm");
    QTest::newRow("typed as it is shown")
        << "type テスト.asm" << QByteArray::fromStdString(kTest + ".asm");
    QTest::newRow("typed through a Shift-JIS folder")
        << "type ソース/inner.asm" << QByteArray::fromStdString(kSource + "/inner.asm");
    QTest::newRow("into a Shift-JIS folder, then double-click")
        << "dclick ソース|dclick inner.asm" << QByteArray::fromStdString(kSource + "/inner.asm");
    QTest::newRow("a typed folder is entered")
        << "type sub|type new.asm" << QByteArray("sub/new.asm");
    QTest::newRow("a new name is taken") << "type new.asm" << QByteArray("new.asm");
    QTest::newRow("the second of two alike")
        << "second ⅰ.asm" << QByteArray::fromStdString(kIbmOne + ".asm");
    QTest::newRow("the first of two alike")
        << "dclick ⅰ.asm" << QByteArray::fromStdString(kNecOne + ".asm");
    QTest::newRow("Backspace goes up")
        << "dclick sub|backspace|dclick prog.asm" << QByteArray("prog.asm");
    QTest::newRow("Enter on a folder does not take the name box")
        << "select prog.asm|enter sub" << QByteArray("open");
    QTest::newRow("Escape") << "escape" << QByteArray();
}

void FileChooserTest::choosing() {
    QFETCH(QString, how);
    QFETCH(QByteArray, answer);
    FileChooser c(FileChooser::Mode::Open, openRequest());
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    for (const QString& step : how.split('|')) {
        const QString verb = step.section(' ', 0, 0), what = step.section(' ', 1);
        QTreeWidgetItem* item = what.isEmpty() ? nullptr : entry(c, what, verb == "second");
        if (verb == "dclick" || verb == "enter" || verb == "select" || verb == "second")
            QVERIFY2(item, qPrintable(what + " not listed"));
        if (verb == "dclick") {
            doubleClick(c, item);
        } else if (verb == "enter") {
            list(c)->setCurrentItem(item);
            QTest::keyClick(list(c), Qt::Key_Return);
        } else if (verb == "select" || verb == "second") {
            list(c)->setCurrentItem(item);
            if (verb == "second" || how.split('|').size() == 1) clickOpen(c);
        } else if (verb == "type") {
            typeAndEnter(c, what);
        } else if (verb == "backspace") {
            QTest::keyClick(list(c), Qt::Key_Backspace);
        } else if (verb == "escape") {
            QTest::keyClick(&c, Qt::Key_Escape);
        }
    }
    if (answer == "open") {
        QVERIFY(c.isVisible());
        QCOMPARE(c.folder(), root_ + "/sub");
        return;
    }
    QVERIFY(!c.isVisible());
    QCOMPARE(c.result(), answer.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    if (!answer.isEmpty())
        QCOMPARE(QByteArray::fromStdString(c.chosen()),
                 QByteArray::fromStdString(root_ + "/") + answer);
}

void FileChooserTest::savingKeepsProposedBytes_data() {
    QTest::addColumn<QString>("typed");  // empty: the proposed name as it stands
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("proposed Shift-JIS name") << "" << QByteArray::fromStdString(kTest + ".err");
    QTest::newRow("without a suffix: .err added") << "out" << QByteArray("out.err");
    QTest::newRow("a suffix of its own") << "out.txt" << QByteArray("out.txt");
}

void FileChooserTest::savingKeepsProposedBytes() {
    // Print to file proposes the source's name with .err, in the source's
    // bytes; the window itself asks before anything is replaced.
    QFETCH(QString, typed);
    QFETCH(QByteArray, answer);
    FileDialogRequest r;
    r.title = "Print to File: ";
    r.nameFilters = QStringList{"ERR files (*.err)", "All files (*)"};
    r.selectedFilter = 1;
    r.proposedName = kTest + ".err";
    r.defaultSuffix = "err";
    r.directory = root_;
    FileChooser c(FileChooser::Mode::Save, r);
    c.show();
    QCOMPARE(c.windowTitle(), r.title);
    QCOMPARE(nameBox(c)->text(), QStringLiteral("テスト.err"));
    QCOMPARE(c.findChild<QComboBox*>("fileTypes")->currentText(), QStringLiteral("All files (*)"));
    if (!typed.isEmpty()) nameBox(c)->setText(typed);
    QTest::keyClick(nameBox(c), Qt::Key_Return);
    QCOMPARE(c.result(), QDialog::Accepted);
    QCOMPARE(QByteArray::fromStdString(c.chosen()),
             QByteArray::fromStdString(root_ + "/") + answer);
    QVERIFY(!exists(c.chosen()));  // the chooser writes nothing
}

void FileChooserTest::folderThatCannotBeRead() {
    // A folder that went away after it was listed: the chooser says so and
    // stays where it was.
    FileChooser c(FileChooser::Mode::Open, openRequest());
    c.show();
    QVERIFY(::rmdir((root_ + "/sub").c_str()) == 0);
    QString text;
    ModalWatch watch([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
        press(w, Qt::Key_Return);
    });
    doubleClick(c, entry(c, "sub"));
    QCOMPARE(watch.seen, QStringList{"QMessageBox"});
    QVERIFY2(text.startsWith(QFile::decodeName(QByteArray::fromStdString(root_)) + "/sub\n"),
             qPrintable(text));
    QVERIFY2(text.contains("No such file or directory"), qPrintable(text));
    QCOMPARE(c.folder(), root_);
    QVERIFY(c.isVisible());
}

void FileChooserTest::fileNameToAssembled() {
    // The whole way through the window's real dialogs: FileName lists
    // テスト.asm, a double-click chooses it, Assemble writes its outputs
    // under the name's own bytes.
    makeFile(root_ + "/" + kTest + ".asm", kGoodSource);
    QtDialogs dialogs;
    MainWindow w(dialogs);
    w.chooseSource(QFile::decodeName(QByteArray::fromStdString(root_ + "/prog.asm")));
    ModalWatch watch([&](QWidget* modal) {
        auto* c = qobject_cast<FileChooser*>(modal);
        if (!c) return press(modal, Qt::Key_Escape);
        QTreeWidgetItem* item = entry(*c, "テスト.asm");
        if (item) doubleClick(*c, item);
        if (c->isVisible()) press(c, Qt::Key_Escape);
    });
    QTest::mouseClick(w.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(watch.seen, QStringList{"orvex::gui::FileChooser"});
    const QString shown = QFile::decodeName(QByteArray::fromStdString(root_)) + "/テスト";
    QCOMPARE(w.findChild<QLineEdit*>("SrcFileEdit")->text(), shown + ".asm");
    QCOMPARE(w.findChild<QLineEdit*>("ObjFileEdit")->text(), shown + ".s19");
    QTest::mouseClick(w.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QCOMPARE(w.findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
             QStringLiteral("Total errors=0\n"));
    QVERIFY(exists(root_ + "/" + kTest + ".s19"));
    QVERIFY(exists(root_ + "/" + kTest + ".lst"));
}

void FileChooserTest::printToFileKeepsNameBytes_data() {
    QTest::addColumn<QByteArray>("source");  // under the test's folder
    QTest::addColumn<bool>("exists");        // the proposed .err is there already
    QTest::addColumn<QString>("proposed");   // as the dialog shows it
    const QByteArray test = QByteArray::fromStdString(kTest);
    QTest::newRow("Shift-JIS source") << test + ".asm" << false << "テスト.err";
    QTest::newRow("Shift-JIS source, its .err replaced") << test + ".asm" << true << "テスト.err";
    QTest::newRow("in a Shift-JIS folder")
        << QByteArray::fromStdString(kSource + "/inner.asm") << false << "inner.err";
    QTest::newRow("in a Shift-JIS folder, its .err replaced")
        << QByteArray::fromStdString(kSource + "/inner.asm") << true << "inner.err";
}

void FileChooserTest::printToFileKeepsNameBytes() {
    // Error Print, Print to file, Enter on the proposed name (and Yes to the
    // replace question) through the window's real dialogs: the list is
    // written under the bytes proposed, and the question names that file.
    QFETCH(QByteArray, source);
    QFETCH(bool, exists);
    QFETCH(QString, proposed);
    const std::string src = root_ + "/" + source.toStdString();
    const std::string err = src.substr(0, src.size() - 4) + ".err";
    makeFile(src, kErrSource);
    if (exists) makeFile(err, "kept");
    QtDialogs dialogs;
    MainWindow w(dialogs);
    w.chooseSourceBytes(src);
    w.Button2Click();
    QString shownInDialog;
    QStringList boxes;
    ModalWatch watch([&](QWidget* modal) {
        if (auto* c = qobject_cast<FileChooser*>(modal)) {
            shownInDialog = nameBox(*c)->text();
            QTest::keyClick(nameBox(*c), Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
        } else {
            press(modal, Qt::Key_Return);  // the print dialog, Print to file ticked
        }
        if (modal->isVisible()) press(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(w.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    QStringList seen{"orvex::gui::PrintDialog1", "orvex::gui::FileChooser"};
    if (exists) seen << "QMessageBox";
    QCOMPARE(watch.seen, seen);
    QCOMPARE(shownInDialog, proposed);
    QCOMPARE(boxes,
             exists ? QStringList{showName(err) + " already exists.\nDo you want to replace it?"}
                    : QStringList{});
    QCOMPARE(readBytes(err), kErrMessages);
    // Nothing is written under any other name.
    std::string error;
    const auto entries = readFolder(parentFolder(err), error);
    QVERIFY2(entries, error.c_str());
    int lists = 0;
    for (const FolderEntry& e : *entries) lists += e.name.ends_with(".err");
    QCOMPARE(lists, 1);
}

void FileChooserTest::noLeadsBackToTheDialog() {
    // No to the replace question: the real file dialog comes again, in the
    // Shift-JIS folder with the Shift-JIS name proposed; a new name typed
    // there takes the list, and the existing file stays as it was.
    const std::string src = root_ + "/" + kSource + "/" + kTest + ".asm";
    const std::string err = root_ + "/" + kSource + "/" + kTest + ".err";
    makeFile(src, kErrSource);
    makeFile(err, "kept");
    QtDialogs dialogs;
    MainWindow w(dialogs);
    w.chooseSourceBytes(src);
    w.Button2Click();
    QStringList shown;  // the name box and folder of each file dialog
    ModalWatch watch([&](QWidget* modal) {
        if (auto* c = qobject_cast<FileChooser*>(modal)) {
            shown << nameBox(*c)->text() + " in " + showName(c->folder());
            if (shown.size() == 2) nameBox(*c)->setText("other");
            QTest::keyClick(nameBox(*c), Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
        } else {
            press(modal, Qt::Key_Return);
        }
        if (modal->isVisible()) press(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(w.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    QCOMPARE(watch.seen, QStringList({"orvex::gui::PrintDialog1", "orvex::gui::FileChooser",
                                      "QMessageBox", "orvex::gui::FileChooser"}));
    const QString folder = showName(root_ + "/" + kSource);
    QCOMPARE(shown, QStringList({"テスト.err in " + folder, "テスト.err in " + folder}));
    QCOMPARE(readBytes(err), QByteArray("kept"));
    QCOMPARE(readBytes(root_ + "/" + kSource + "/other.err"), kErrMessages);
}

void FileChooserTest::rememberedFolderKeepsItsBytes() {
    // FileName starts in the folder of the last source, also in the next
    // run, when that folder's name is Shift-JIS.
    {
        FakeDialogs dialogs;
        MainWindow w(dialogs);
        w.chooseSourceBytes(root_ + "/" + kSource + "/inner.asm");
    }
    FakeDialogs dialogs;
    MainWindow later(dialogs);
    QTest::mouseClick(later.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(dialogs.openRequests.size(), 1);
    QCOMPARE(QByteArray::fromStdString(dialogs.openRequests[0].directory),
             QByteArray::fromStdString(root_ + "/" + kSource));
    forgetSourceFolder();
}

QTEST_MAIN(FileChooserTest)
#include "tst_filechooser.moc"
