// "FileName" and "Assemble" on real files, with the file rules.
#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <unistd.h>

#include "frontend/lastfolder.h"
#include "frontend/mainwindow.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

namespace {

// A main window wired to scripted dialogs. The dialogs member must stay declared before w, which
// is built with a reference to it and destroyed first. The accessors find widgets by object name,
// so renaming one in the window makes them return null.
struct Window {
    FakeDialogs dialogs;
    MainWindow w{dialogs};
    QLineEdit* src() { return w.findChild<QLineEdit*>("SrcFileEdit"); }
    QLineEdit* lst() { return w.findChild<QLineEdit*>("LstFileEdit"); }
    QLineEdit* obj() { return w.findChild<QLineEdit*>("ObjFileEdit"); }
    QCheckBox* lstCB() { return w.findChild<QCheckBox*>("LstFileCB"); }
    QCheckBox* objCB() { return w.findChild<QCheckBox*>("ObjFileCB"); }
    QPlainTextEdit* memo() { return w.findChild<QPlainTextEdit*>("Memo1"); }
    void click(const char* button) { QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton); }
    // The answer is queued before the click because the dialog is asked for during it. Answers are
    // taken from the front, so one left over from earlier would be used instead of this path.
    void choose(const QString& path) {
        dialogs.openAnswers.push_back(path);
        click("Button1");
    }
    // The text box gives plain \n line ends, while the expected messages are written with \r\n as
    // in the files.
    QByteArray memoBytes() { return memo()->toPlainText().replace("\n", "\r\n").toUtf8(); }
};

}  // namespace

// Each test drives a Window through its buttons and boxes, then looks at the message area, the
// dialogs asked for and the files on disk. One temporary folder serves the whole run, so init()
// has to bring it back to a known state each time.
class AssembleTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void fileNameDialog();
    void openDialogStartsInLastFolder();
    void enterPresses_data();
    void enterPresses();
    void dropSource_data();
    void dropSource();
    void dropFolderRefused();
    void fileNameDerivesNames_data();
    void fileNameDerivesNames();
    void cancelFileNameKeepsState();
    void assemble_data();
    void assemble();
    void uncheckedOutputLeftUntouched();
    void typedNamesAreUsed();
    void editedSourceRederives_data();
    void editedSourceRederives();
    void editedSourceAssembled();
    void assembleTwice();
    void dateStampsOfTheBuild();
    void assembleBeforeChoosing();
    void missingSource();
    void unwritableOutput_data();
    void unwritableOutput();
    void sameFileRefused_data();
    void sameFileRefused();
    void zeroDivisor();
    void listSoFarShownWithTheError();
    void windowGoesOnAfterError();

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
};

// Qt Test calls this before each test function and again before each data row.
void AssembleTest::init() {
    QVERIFY(dir_.isValid());
    QDir d(dir_.path());
    // System is needed to list links whose target is gone, such as lstlink once err.lst is
    // removed; left behind, they would make the next row's symlink call fail. Subfolders stay,
    // which does no harm to the mkpath calls.
    for (const QString& f : d.entryList(QDir::Files | QDir::System | QDir::Hidden)) d.remove(f);
    writeFile(path("err.asm"), kErrSource);
    writeFile(path("good.asm"), kGoodSource);
    writeFile(path("zero.asm"), kZeroSource);
    // The remembered folder outlives a Window, so without this the start folder seen by one test
    // would depend on the tests before it.
    forgetSourceFolder();
}

// The scripted answer is a cancel: only the request is of interest, and with no folder remembered
// it must start in the current one.
void AssembleTest::fileNameDialog() {
    Window t;
    t.dialogs.openAnswers.push_back(std::nullopt);
    t.click("Button1");
    QCOMPARE(t.dialogs.openRequests.size(), 1);
    const FileDialogRequest& r = t.dialogs.openRequests[0];
    QCOMPARE(r.nameFilters, QStringList({"Source files (*.asm)", "All files (*)"}));
    QCOMPARE(r.selectedFilter, 0);
    QCOMPARE(QString::fromStdString(r.directory), QDir::currentPath());
    QVERIFY(r.proposedName.empty());
    QVERIFY(r.defaultSuffix.isEmpty());
}

void AssembleTest::openDialogStartsInLastFolder() {
    // Only the folder has to exist. prog.asm is never created, as choosing a name does not open
    // the file.
    QVERIFY(QDir().mkpath(path("work")));
    {
        // The inner block destroys this window before the next is built, so the folder cannot be
        // carried over by the window itself.
        Window t;
        t.choose(path("work/prog.asm"));
    }
    Window later;  // as in the program's next run
    // No answer is queued, which FakeDialogs treats as a cancel; the remembered folder is
    // therefore unchanged by this click and the next.
    later.click("Button1");
    QCOMPARE(later.dialogs.openRequests.size(), 1);
    QCOMPARE(QString::fromStdString(later.dialogs.openRequests[0].directory), path("work"));
    QVERIFY(QDir(path("work")).removeRecursively());  // a folder gone: the current one again
    later.click("Button1");
    QCOMPARE(QString::fromStdString(later.dialogs.openRequests[1].directory), QDir::currentPath());
}

// openDialogs counts the file dialogs that Enter itself brings up. On FileName it opens a dialog
// and assembles nothing; on Assemble and in the three name boxes it starts the run.
void AssembleTest::enterPresses_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("openDialogs");
    QTest::addColumn<bool>("assembled");
    QTest::newRow("FileName") << "Button1" << 1 << false;
    QTest::newRow("Assemble") << "Button2" << 0 << true;
    QTest::newRow("source box") << "SrcFileEdit" << 0 << true;
    QTest::newRow("listing box") << "LstFileEdit" << 0 << true;
    QTest::newRow("object box") << "ObjFileEdit" << 0 << true;
}

void AssembleTest::enterPresses() {
    QFETCH(QString, focus);
    QFETCH(int, openDialogs);
    QFETCH(bool, assembled);
    Window t;
    t.choose(path("good.asm"));
    t.w.show();
    // Focus is given only in an active window, so the window must be active before setFocus and
    // the key press mean anything.
    QVERIFY(QTest::qWaitForWindowActive(&t.w));
    QWidget* target = t.w.findChild<QWidget*>(focus);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Return);
    // The 1 is the dialog that choose() already went through. A second one finds no answer and
    // counts as cancelled.
    QCOMPARE(t.dialogs.openRequests.size(), 1 + openDialogs);
    QCOMPARE(QFile::exists(path("good.s19")), assembled);
}

void AssembleTest::dropSource_data() {
    QTest::addColumn<QString>("onto");  // the widget the file is dropped on
    QTest::addColumn<int>("files");     // how many files the drag brings
    QTest::addColumn<bool>("taken");
    QTest::newRow("on the window") << "Form1" << 1 << true;
    QTest::newRow("on the source box") << "SrcFileEdit" << 1 << true;
    QTest::newRow("on the message area") << "Memo1" << 1 << true;
    QTest::newRow("two files: refused") << "Form1" << 2 << false;
}

void AssembleTest::dropSource() {
    QFETCH(QString, onto);
    QFETCH(int, files);
    QFETCH(bool, taken);
    Window t;
    t.memo()->setPlainText("old list");
    // findChild searches the children of the window and not the window itself, so Form1 needs its
    // own case.
    QWidget* target = onto == "Form1" ? &t.w : t.w.findChild<QWidget*>(onto);
    // A text area's drag and drop events go to its viewport, the inner widget that shows the text.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) target = memo->viewport();
    QMimeData data;
    QList<QUrl> urls = {QUrl::fromLocalFile(path("err.asm")), QUrl::fromLocalFile(path("good.asm"))};
    // With files = 1 only err.asm is in the drag; with 2 both are, and the window has to refuse
    // them.
    data.setUrls(urls.mid(0, files));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent even when the enter event was refused, so the row with two files also checks that the
    // drop itself changes nothing.
    QApplication::sendEvent(target, &drop);
    // As FileName: the three names, filesel, and an empty message area.
    QCOMPARE(t.src()->text(), taken ? path("err.asm") : QString());
    QCOMPARE(t.lst()->text(), taken ? path("err.lst") : QString());
    QCOMPARE(t.w.fileSelected(), taken);
    QCOMPARE(t.memo()->toPlainText(), taken ? QString() : QString("old list"));
}

void AssembleTest::dropFolderRefused() {
    // A folder is refused at the drop, not found out at Assemble, and the
    // folder FileName starts in stays.
    QVERIFY(QDir(dir_.path()).mkpath("folder.asm"));
    Window t;
    // A first choice gives the window names and a remembered folder, so that a refused drop has
    // something it could wrongly replace.
    t.choose(path("good.asm"));
    const std::string remembered = lastSourceFolder();
    QCOMPARE(QString::fromStdString(remembered), dir_.path());
    t.memo()->setPlainText("old list");
    QMimeData data;
    // The folder is called folder.asm: its name looks like a source, and only the file system can
    // tell the difference.
    data.setUrls({QUrl::fromLocalFile(path("folder.asm"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&t.w, &enter);
    QVERIFY(enter.isAccepted());  // refused only at the drop, with a word
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&t.w, &drop);
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QVERIFY(t.dialogs.boxes[0].critical);
    QCOMPARE(t.dialogs.boxes[0].text, path("folder.asm") +
                                          " is a folder, not a source file.\n"
                                          "Drop a source file or choose one with FileName.");
    QCOMPARE(t.src()->text(), path("good.asm"));
    QCOMPARE(t.memo()->toPlainText(), QStringLiteral("old list"));
    QCOMPARE(lastSourceFolder(), remembered);
}

// The extension is what follows the last dot of the file name itself. So x.y.src becomes x.y.lst,
// while the dot in /rel.2/prog belongs to the folder and .lst is simply added. None of these paths
// needs to exist.
void AssembleTest::fileNameDerivesNames_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("lst");
    QTest::addColumn<QString>("obj");
    QTest::newRow("asm") << "/a/prog.asm" << "/a/prog.lst" << "/a/prog.s19";
    QTest::newRow("no extension") << "/a/prog" << "/a/prog.lst" << "/a/prog.s19";
    QTest::newRow("dot in folder") << "/rel.2/prog" << "/rel.2/prog.lst" << "/rel.2/prog.s19";
    QTest::newRow("two dots") << "/a/x.y.src" << "/a/x.y.lst" << "/a/x.y.s19";
    QTest::newRow("trailing dot") << "/a/prog." << "/a/prog.lst" << "/a/prog.s19";
    QTest::newRow("japanese") << "/a/プログラム.asm" << "/a/プログラム.lst" << "/a/プログラム.s19";
}

void AssembleTest::fileNameDerivesNames() {
    QFETCH(QString, chosen);
    QFETCH(QString, lst);
    QFETCH(QString, obj);
    Window t;
    t.memo()->setPlainText("old list");
    t.choose(chosen);
    QCOMPARE(t.src()->text(), chosen);  // no extension added
    QCOMPARE(t.lst()->text(), lst);
    QCOMPARE(t.obj()->text(), obj);
    QVERIFY(t.w.fileSelected());
    QVERIFY(t.memo()->toPlainText().isEmpty());
    // No error box either, although the chosen file is not there: a missing source is reported by
    // Assemble and not when it is chosen.
    QVERIFY(t.dialogs.boxes.isEmpty());
}

void AssembleTest::cancelFileNameKeepsState() {
    Window t;
    t.choose(path("err.asm"));
    // A run first, so that there is a list in the message area which a cancelled dialog could
    // wrongly clear.
    t.click("Button2");
    const QString list = t.memo()->toPlainText();
    t.dialogs.openAnswers.push_back(std::nullopt);
    t.click("Button1");
    QCOMPARE(t.src()->text(), path("err.asm"));
    QCOMPARE(t.lst()->text(), path("err.lst"));
    QVERIFY(t.w.fileSelected());
    QCOMPARE(t.memo()->toPlainText(), list);
}

// The messages are the same whichever outputs are on. For err.asm the unknown FOO places no bytes,
// and LDB UNDEF still takes three with a zero operand, so BRA START stands at $1005 and its offset
// is $F9, 7 back from $1007. The object column is read only in rows with objOn.
void AssembleTest::assemble_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("lstOn");
    QTest::addColumn<bool>("objOn");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("object");
    QTest::newRow("errors, both") << "err" << true << true << kErrMessages << kErrObject;
    QTest::newRow("errors, listing only") << "err" << true << false << kErrMessages << kErrObject;
    QTest::newRow("errors, object only") << "err" << false << true << kErrMessages << kErrObject;
    QTest::newRow("errors, neither") << "err" << false << false << kErrMessages << kErrObject;
    QTest::newRow("clean, both") << "good" << true << true << QByteArray("Total errors=0\r\n") << kGoodObject;
    QTest::newRow("clean, neither") << "good" << false << false << QByteArray("Total errors=0\r\n") << kGoodObject;
}

void AssembleTest::assemble() {
    QFETCH(QString, source);
    QFETCH(bool, lstOn);
    QFETCH(bool, objOn);
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, object);
    Window t;
    t.choose(path(source + ".asm"));
    t.lstCB()->setChecked(lstOn);
    t.objCB()->setChecked(objOn);
    t.click("Button2");
    // value(0) gives an empty Box when there is none, so building the failure text cannot index an
    // empty list.
    QVERIFY2(t.dialogs.boxes.isEmpty(), qPrintable(t.dialogs.boxes.value(0).text));
    QCOMPARE(t.memoBytes(), messages);
    QCOMPARE(t.w.errorCount(), source == "err" ? 2 : 0);
    // Both ways matter: an output that is switched off must not appear at all. init() has removed
    // those of the row before.
    QCOMPARE(QFile::exists(path(source + ".lst")), lstOn);
    QCOMPARE(QFile::exists(path(source + ".s19")), objOn);
    if (objOn) QCOMPARE(readFile(path(source + ".s19")), object);
    if (lstOn) {
        const QByteArray lst = readFile(path(source + ".lst"));
        QVERIFY(lst.endsWith("Total errors=" + QByteArray::number(t.w.errorCount()) + "\r\n"));
        if (source == "err") QVERIFY(lst.contains("Line 3:error Unknown opcode\r\n"));
        QVERIFY(lst.contains("START"));
    }
    // The source must come out of the run byte for byte as it went in.
    QCOMPARE(readFile(path(source + ".asm")), source == "err" ? kErrSource : kGoodSource);
}

// Both files carry the very names derived from err.asm, so a run that opened them despite the
// cleared boxes would destroy their text. The message area is filled all the same.
void AssembleTest::uncheckedOutputLeftUntouched() {
    writeFile(path("err.lst"), "keep me");
    writeFile(path("err.s19"), "keep me too");
    Window t;
    t.choose(path("err.asm"));
    t.lstCB()->setChecked(false);
    t.objCB()->setChecked(false);
    t.click("Button2");
    QCOMPARE(readFile(path("err.lst")), QByteArray("keep me"));
    QCOMPARE(readFile(path("err.s19")), QByteArray("keep me too"));
    QCOMPARE(t.memoBytes(), kErrMessages);
}

void AssembleTest::typedNamesAreUsed() {
    Window t;
    t.choose(path("err.asm"));
    // The source is replaced before the outputs are named, so the names set last are those the run
    // must use.
    t.src()->setText(path("good.asm"));
    t.lst()->setText(path("out.listing"));
    t.obj()->setText(path("out.hex"));
    t.click("Button2");
    QVERIFY(t.dialogs.boxes.isEmpty());
    QCOMPARE(readFile(path("out.hex")), kGoodObject);
    QVERIFY(QFile::exists(path("out.listing")));
    // Neither the first choice nor the new source may leave a listing under its derived name.
    QVERIFY(!QFile::exists(path("err.lst")));
    QVERIFY(!QFile::exists(path("good.lst")));
    QCOMPARE(t.w.names().obj, path("out.hex").toStdString());
}

// An output box follows the source as long as it holds the name derived from it; a name the user
// put there stays. Each box is judged on its own, as the row with only the listing typed shows.
void AssembleTest::editedSourceRederives_data() {
    QTest::addColumn<QString>("chosen");    // with FileName; empty: none
    QTest::addColumn<QString>("lstTyped");  // typed before the source; empty: none
    QTest::addColumn<QString>("objTyped");
    QTest::addColumn<QString>("source");  // typed into the source box
    QTest::addColumn<QString>("lst");
    QTest::addColumn<QString>("obj");
    QTest::newRow("derived names follow")
        << "/a/strout.asm" << "" << "" << "/a/mul16.asm" << "/a/mul16.lst" << "/a/mul16.s19";
    QTest::newRow("typed listing stays")
        << "/a/strout.asm" << "/b/keep.txt" << "" << "/a/mul16.asm" << "/b/keep.txt" << "/a/mul16.s19";
    QTest::newRow("both typed stay")
        << "/a/strout.asm" << "/b/l" << "/b/o" << "/a/mul16.asm" << "/b/l" << "/b/o";
    QTest::newRow("extension typed away")
        << "/a/prog.asm" << "" << "" << "/a/prog" << "/a/prog.lst" << "/a/prog.s19";
    QTest::newRow("japanese name")
        << "/a/strout.asm" << "" << "" << "/a/掛け算.asm" << "/a/掛け算.lst" << "/a/掛け算.s19";
    QTest::newRow("nothing chosen: empty boxes stay") << "" << "" << "" << "x.asm" << "" << "";
}

void AssembleTest::editedSourceRederives() {
    QFETCH(QString, chosen);
    QFETCH(QString, lstTyped);
    QFETCH(QString, objTyped);
    QFETCH(QString, source);
    QFETCH(QString, lst);
    QFETCH(QString, obj);
    Window t;
    if (!chosen.isEmpty()) t.choose(chosen);
    if (!lstTyped.isEmpty()) t.lst()->setText(lstTyped);
    if (!objTyped.isEmpty()) t.obj()->setText(objTyped);
    // With everything selected, the first character replaces the whole old text. The outputs then
    // have to follow through each half-typed name, such as "/" and "/a/", and still be right at
    // the end.
    t.src()->selectAll();
    for (QChar c : source) {  // one character at a time, as typed (or given by an input method)
        // Key events are sent for ASCII characters only; the others are inserted at the cursor.
        if (c.unicode() < 0x80) QTest::keyClick(t.src(), c.toLatin1());
        else t.src()->insert(c);
    }
    QCOMPARE(t.src()->text(), source);
    QCOMPARE(t.lst()->text(), lst);
    QCOMPARE(t.obj()->text(), obj);
}

void AssembleTest::editedSourceAssembled() {
    // Typing another source after choosing one must not write its code
    // into the first one's outputs.
    writeFile(path("first.s19"), "first's own");
    Window t;
    // first.asm itself does not exist. Choosing it only sets the names, which would point the
    // outputs at first.s19 if they did not follow the typing.
    t.choose(path("first.asm"));
    t.src()->selectAll();
    QTest::keyClicks(t.src(), path("good.asm"));
    t.click("Button2");
    QVERIFY(t.dialogs.boxes.isEmpty());
    QCOMPARE(readFile(path("good.s19")), kGoodObject);
    QCOMPARE(readFile(path("first.s19")), QByteArray("first's own"));
    QVERIFY(!QFile::exists(path("first.lst")));
}

void AssembleTest::assembleTwice() {
    Window t;
    t.choose(path("err.asm"));
    t.click("Button2");
    // The second run must replace this text, and must start a new list in the message area instead
    // of adding to the first.
    writeFile(path("err.s19"), "garbage that must go");
    t.click("Button2");
    QCOMPARE(t.memoBytes(), kErrMessages);
    QCOMPARE(readFile(path("err.s19")), kErrObject);
}

// DTB writes the build's date as orvex-asm does: SOURCE_DATE_EPOCH fixes it
// (here 29 February 2000, 00:00 UTC), not the clock's zero of 1970.
void AssembleTest::dateStampsOfTheBuild() {
    const QByteArray zone = qgetenv("TZ"), epoch = qgetenv("SOURCE_DATE_EPOCH");
    qputenv("TZ", "UTC");
    qputenv("SOURCE_DATE_EPOCH", "951782400");
    // tzset makes the C library read the changed TZ again.
    tzset();
    writeFile(path("stamp.asm"), " OPT DATESTAMPS\r\n DTB\r\n");
    Window t;
    t.choose(path("stamp.asm"));
    t.click("Button2");
    // qgetenv gives a null array for a variable that was not set, which differs from one set to an
    // empty value; each is put back as it was.
    auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    // The environment is restored before the comparison, because a failing QCOMPARE returns at
    // once and later tests would run with the fixed date.
    restore("TZ", zone);
    restore("SOURCE_DATE_EPOCH", epoch);
    tzset();
    // The data bytes $64, $02 and $1D are 100, 2 and 29 for 29 February 2000, followed by three
    // zeros for midnight.
    QCOMPARE(readFile(path("stamp.s19")), QByteArray("S109000064021D00000073\r\nS9030000FC\r\n"));
}

// All three boxes name usable files, but they were filled without FileName. Assemble must then do
// nothing, without a message, because no file counts as selected.
void AssembleTest::assembleBeforeChoosing() {
    Window t;
    t.src()->setText(path("err.asm"));
    t.lst()->setText(path("err.lst"));
    t.obj()->setText(path("err.s19"));
    t.memo()->setPlainText("untouched");
    t.click("Button2");
    QVERIFY(t.dialogs.boxes.isEmpty());
    QVERIFY(!QFile::exists(path("err.lst")));
    QVERIFY(!QFile::exists(path("err.s19")));
    QCOMPARE(t.memo()->toPlainText(), QStringLiteral("untouched"));
}

void AssembleTest::missingSource() {
    Window t;
    t.choose(path("err.asm"));
    t.click("Button2");
    const QString list = t.memo()->toPlainText();
    // Choosing a file clears the message area, which is why the list is put back below before the
    // failing run.
    t.choose(path("nothere.asm"));
    t.memo()->setPlainText(list);  // the user puts the old list back: it must stay
    t.click("Button2");
    QCOMPARE(t.dialogs.boxes.size(), 1);
    const Box box = t.dialogs.boxes[0];
    QCOMPARE(box.caption, QStringLiteral("ORVEX"));
    QVERIFY(box.critical);
    QCOMPARE(box.text, path("nothere.asm") + ": No such file or directory");
    // A source that cannot be opened must leave no empty outputs behind.
    QVERIFY(!QFile::exists(path("nothere.lst")));
    QVERIFY(!QFile::exists(path("nothere.s19")));
    QCOMPARE(t.memo()->toPlainText(), list);
}

void AssembleTest::unwritableOutput_data() {
    QTest::addColumn<bool>("listingFails");
    QTest::newRow("listing in a missing folder") << true;
    QTest::newRow("object in a missing folder") << false;
}

void AssembleTest::unwritableOutput() {
    QFETCH(bool, listingFails);
    Window t;
    t.choose(path("good.asm"));
    t.memo()->setPlainText("previous list");
    // The folder is never made, so opening the file fails whatever rights the user running the
    // test has.
    const QString bad = path("nofolder/out.x");
    (listingFails ? t.lst() : t.obj())->setText(bad);
    t.click("Button2");
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QCOMPARE(t.dialogs.boxes[0].caption, QStringLiteral("ORVEX"));
    QVERIFY(t.dialogs.boxes[0].critical);
    QCOMPARE(t.dialogs.boxes[0].text, bad + ": No such file or directory");
    // The listing is opened before the object file: it exists (empty) when
    // only the object failed; the object file is never opened when the listing failed.
    QCOMPARE(QFile::exists(path("good.lst")), !listingFails);
    if (!listingFails) QCOMPARE(readFile(path("good.lst")), QByteArray());
    QVERIFY(!QFile::exists(path("good.s19")));
    // A run that fails before assembling keeps the list of the previous one.
    QCOMPARE(t.memo()->toPlainText(), QStringLiteral("previous list"));
    QCOMPARE(readFile(path("good.asm")), kGoodSource);
}

void AssembleTest::sameFileRefused_data() {
    QTest::addColumn<QString>("lst");
    QTest::addColumn<QString>("obj");
    QTest::addColumn<QString>("named");  // the output the message names
    QTest::newRow("listing is the source") << "err.asm" << "err.s19" << "err.asm";
    QTest::newRow("object is the source") << "err.lst" << "err.asm" << "err.asm";
    QTest::newRow("object is the source by another path") << "err.lst" << "./sub/../err.asm" << "./sub/../err.asm";
    QTest::newRow("listing is the source through a link") << "link.asm" << "err.s19" << "link.asm";
    QTest::newRow("listing and object one file") << "same.out" << "same.out" << "same.out";
    QTest::newRow("listing and object one file through a link") << "err.lst" << "lstlink" << "lstlink";
}

void AssembleTest::sameFileRefused() {
    QFETCH(QString, lst);
    QFETCH(QString, obj);
    QFETCH(QString, named);
    // The path through sub/.. resolves only if sub exists.
    QVERIFY(QDir(dir_.path()).mkpath("sub"));
    QVERIFY(QFile::link(path("err.asm"), path("link.asm")));
    QVERIFY(::symlink("err.lst", path("lstlink").toLocal8Bit().constData()) == 0);  // dangling until err.lst exists
    writeFile(path("err.lst"), "old listing");
    Window t;
    t.choose(path("err.asm"));
    t.memo()->setPlainText("previous list");
    t.lst()->setText(path(lst));
    t.obj()->setText(path(obj));
    t.click("Button2");
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QVERIFY(t.dialogs.boxes[0].critical);
    QVERIFY2(t.dialogs.boxes[0].text.startsWith(path(named) + ": "), qPrintable(t.dialogs.boxes[0].text));
    // The refusal has to come before any output is opened for writing: opening empties a file, and
    // that would lose the source or the old listing.
    QCOMPARE(readFile(path("err.asm")), kErrSource);           // the source intact
    QCOMPARE(readFile(path("err.lst")), QByteArray("old listing"));  // nothing emptied
    QVERIFY(!QFile::exists(path("err.s19")));
    QVERIFY(!QFile::exists(path("same.out")));
    QCOMPARE(t.memo()->toPlainText(), QStringLiteral("previous list"));
}

void AssembleTest::zeroDivisor() {
    Window t;
    t.choose(path("zero.asm"));
    t.click("Button2");
    // A zero divisor is not counted as an error of its line: it stops the run and comes up as a
    // box. The total, written at the end of a full run, is therefore missing.
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QCOMPARE(t.dialogs.boxes[0].text, QStringLiteral("Zero divisor in line 3"));
    QVERIFY(t.dialogs.boxes[0].critical);
    QVERIFY(!t.memo()->toPlainText().contains("Total errors"));  // no total written
    QVERIFY(QFile::exists(path("zero.lst")));  // closed, keeps what was written
    QVERIFY(!readFile(path("zero.lst")).contains("Total errors"));
}

void AssembleTest::listSoFarShownWithTheError() {
    // The lines of a run are shown at its end: a run that fails shows its
    // list so far before the error box comes up.
    writeFile(path("late.asm"), " ORG $100\r\n FOO\r\n LDA #4/0\r\n");
    Window t;
    t.choose(path("late.asm"));
    QString memoWhileBoxOpen;
    // The callback runs inside the box call, so it sees the message area as the user would behind
    // the open box. Reading it after the click could not tell which came first.
    t.dialogs.onBox = [&](const Box&) { memoWhileBoxOpen = t.memo()->toPlainText(); };
    t.click("Button2");
    QCOMPARE(t.dialogs.boxes.size(), 1);
    // Compared with plain \n, since the text comes straight from the box and not through
    // memoBytes().
    QCOMPARE(memoWhileBoxOpen, "Line 2:error Unknown opcode\n00002 0100               FOO\n");
}

void AssembleTest::windowGoesOnAfterError() {
    Window t;
    t.choose(path("nothere.asm"));
    t.click("Button2");
    QCOMPARE(t.dialogs.boxes.size(), 1);
    t.choose(path("err.asm"));
    t.click("Button2");
    // Still 1: the box of the failed run, with none added by the good one.
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QCOMPARE(t.memoBytes(), kErrMessages);
    // and the files of the failed run are not held open: the next run can write them
    t.lst()->setText(path("err.lst"));
    t.click("Button2");
    QCOMPARE(t.memoBytes(), kErrMessages);
}

// QTEST_MAIN supplies main() with a QApplication and runs the private slots as tests; init() and
// the _data slots serve them. The moc file is included below because the Q_OBJECT class is defined
// in a .cpp and not in a header.
QTEST_MAIN(AssembleTest)
#include "tst_assemble.moc"
