// "Error Print": the print dialog, saving to .err, printing.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include "frontend/errorlist.h"
#include "frontend/mainwindow.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

namespace {

// Everything one test needs, made afresh so that queued answers and recorded requests start out
// empty. dialogs has to stand before w: members are built in order of declaration and destroyed in
// reverse, and w is built with dialogs.
struct Window {
    FakeDialogs dialogs;
    MainWindow w{dialogs};
    // Widgets are looked up by object name here and in click(). An unknown name gives a null
    // pointer, so a renamed widget has to be renamed here as well.
    QPlainTextEdit* memo() { return w.findChild<QPlainTextEdit*>("Memo1"); }
    void click(const char* button) { QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton); }
    // The answer is queued first because the open dialog comes up and is answered during the click
    // on Button1; Button2 then assembles the chosen file.
    void assemble(const QString& src) {
        dialogs.openAnswers.push_back(src);
        click("Button1");
        click("Button2");
    }
    // Queues both answers before the click, since the whole exchange runs inside it. Whether an
    // existing file may be replaced is not answered here: a caller that saves over one queues that
    // in questionAnswers first.
    void saveTo(const QString& file) {
        dialogs.printAnswers.push_back(PrintChoice::ToFile);
        dialogs.saveAnswers.push_back(file);
        click("Button3");
    }
};

int pdfPages(const QByteArray& pdf) {
    // Page objects: "/Type /Page" not followed by "s".
    int pages = 0;
    // The key is 11 characters long, so the byte at + 11 is the one right after it: "/Type /Pages"
    // has an "s" there and is passed over. At the end of the data mid() gives an empty array,
    // which still counts as a page. The search works on the raw bytes and needs exactly this
    // spacing.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s") ++pages;
    return pages;
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// rows for the slot of the same name without it, which then runs once for each row. The folder is
// shared by all tests, so what one leaves behind is there for the next.
class ErrorListTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void printDialogPreset();
    void cancelPrintDialog();
    void saveDialogRequest_data();
    void saveDialogRequest();
    void save_data();
    void save();
    void cancelSaveDialog();
    void saveUnwritable();
    void lines_data();
    void lines();
    void printToPdf_data();
    void printToPdf();
    void printUsesNoSaveDialog();
    void saveRefusedOverRunFiles_data();
    void saveRefusedOverRunFiles();
    void replaceAsked_data();
    void replaceAsked();
    void backToTheDialog_data();
    void backToTheDialog();
    void printJobNamed();
    void refusedPrintJobReported();
    void printCancelled();
    void warningsAsOrvexAsmLists_data();
    void warningsAsOrvexAsmLists();

  private:
    // Lives as long as the test object and is deleted with its contents when that goes.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
};

// Runs before every test function and again before every data row. It rewrites the two sources and
// clears the usual output names; other files, such as err.lst, link.asm or new.err, stay, so a
// test that needs them gone removes them itself.
void ErrorListTest::init() {
    QVERIFY(dir_.isValid());
    writeFile(path("err.asm"), kErrSource);
    writeFile(path("good.asm"), kGoodSource);
    QFile::remove(path("out.err"));
    QFile::remove(path("out.pdf"));
}

void ErrorListTest::printDialogPreset() {
    Window t;
    t.click("Button3");
    QCOMPARE(t.dialogs.printDialogs, 1);
    const PrintRequest& r = t.dialogs.printRequests[0];
    QVERIFY(r.toFile);  // ticked in advance
    // Compared with what the system reports at this moment instead of fixed names, so a machine
    // without printers passes too, with both sides empty.
    QCOMPARE(r.printers, QPrinterInfo::availablePrinterNames());
    QCOMPARE(r.defaultPrinter, QPrinterInfo::defaultPrinterName());
    QVERIFY(t.dialogs.saveRequests.isEmpty());  // cancelled: no save dialog
}

void ErrorListTest::cancelPrintDialog() {
    Window t;
    t.assemble(path("err.asm"));
    // Queued although it must not be used: if the save dialog did open, it would get this name and
    // out.err would appear.
    t.dialogs.saveAnswers.push_back(path("out.err"));
    t.click("Button3");  // the fake's print dialog is cancelled
    QVERIFY(!QFile::exists(path("out.err")));
    QVERIFY(t.dialogs.boxes.isEmpty());
}

void ErrorListTest::saveDialogRequest_data() {
    QTest::addColumn<QString>("source");  // empty: no file chosen
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("directory");  // @: the test's folder; empty: the current folder
    QTest::newRow("none chosen") << "" << ".err" << "";
    QTest::newRow("asm, folder gone") << "/a/b/prog.asm" << "prog.err" << "";
    QTest::newRow("no extension") << "/a/b/prog" << "prog.err" << "";
    // The extension is looked for in the last part of the path only. Cutting at the last dot of
    // the whole path would end at "/rel" and lose the name.
    QTest::newRow("dot in folder") << "/rel.2/prog" << "prog.err" << "";
    // Only the folder has to exist for it to be proposed; prog.asm is not created.
    QTest::newRow("beside the source") << "@/prog.asm" << "prog.err" << "@";
}

void ErrorListTest::saveDialogRequest() {
    QFETCH(QString, source);
    QFETCH(QString, proposed);
    QFETCH(QString, directory);
    source.replace("@", dir_.path());
    directory = directory.isEmpty() ? QDir::currentPath() : directory.replace("@", dir_.path());
    Window t;
    if (!source.isEmpty()) {
        t.dialogs.openAnswers.push_back(source);
        t.click("Button1");
    }
    t.dialogs.printAnswers.push_back(PrintChoice::ToFile);
    t.click("Button3");  // the save dialog is cancelled
    // A failed QCOMPARE returns from the function, so the first element below is read only when
    // there is one.
    QCOMPARE(t.dialogs.saveRequests.size(), 1);
    const FileDialogRequest& r = t.dialogs.saveRequests[0];
    QCOMPARE(r.title, QStringLiteral("Print to File: "));
    QCOMPARE(QString::fromStdString(r.proposedName), proposed);
    QCOMPARE(r.defaultSuffix, QStringLiteral("err"));
    QCOMPARE(r.nameFilters, QStringList({"ERR files (*.err)", "All files (*)"}));
    // Counted from 0, so this is "All files (*)", not the .err filter.
    QCOMPARE(r.selectedFilter, 1);
    QCOMPARE(QString::fromStdString(r.directory), directory);
}

// The rows fix the form of the file: each line feed becomes CR LF, so "a\nb\n" is saved as
// "a\r\nb\r\n"; a last line left open gets no line end; text outside ASCII goes out as UTF-8; an
// empty area gives a file of no bytes.
void ErrorListTest::save_data() {
    QTest::addColumn<QString>("source");  // assembled first; empty: none
    QTest::addColumn<QString>("typed");   // typed at the end of the message area
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty area") << "" << "" << QByteArray();
    QTest::newRow("after errors") << "err" << "" << kErrMessages;
    QTest::newRow("clean run") << "good" << "" << QByteArray("Total errors=0\r\n");
    QTest::newRow("typed text kept as typed") << "good" << "checked by me" << QByteArray("Total errors=0\r\nchecked by me");
    QTest::newRow("typed lines") << "" << "a\nb\n" << QByteArray("a\r\nb\r\n");
    QTest::newRow("typed japanese") << "" << "確認" << QByteArray("確認");
}

void ErrorListTest::save() {
    QFETCH(QString, source);
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    Window t;
    if (!source.isEmpty()) t.assemble(path(source + ".asm"));
    if (!typed.isEmpty()) {
        // insertPlainText() writes at the cursor, so the cursor goes to the end first to put the
        // typed text after the messages.
        t.memo()->moveCursor(QTextCursor::End);
        t.memo()->insertPlainText(typed);
    }
    // Longer than several of the expected results, so a save that did not cut the old file short
    // would leave its tail and fail the comparison.
    writeFile(path("out.err"), "an older file, replaced once confirmed");
    t.dialogs.questionAnswers.push_back(true);
    t.saveTo(path("out.err"));
    QVERIFY(t.dialogs.boxes.isEmpty());
    QCOMPARE(t.dialogs.questions.size(), 1);
    QCOMPARE(readFile(path("out.err")), bytes);
}

void ErrorListTest::cancelSaveDialog() {
    Window t;
    t.assemble(path("err.asm"));
    t.dialogs.printAnswers.push_back(PrintChoice::ToFile);
    t.dialogs.saveAnswers.push_back(std::nullopt);
    t.click("Button3");
    QCOMPARE(t.dialogs.saveRequests.size(), 1);
    QVERIFY(t.dialogs.boxes.isEmpty());
    // Any .err file in the folder fails this, so tests that leave one under a name init() does not
    // clear, such as backToTheDialog() with new.err, have to run later.
    QVERIFY(QDir(dir_.path()).entryList({"*.err"}).isEmpty());
}

void ErrorListTest::saveUnwritable() {
    Window t;
    t.assemble(path("err.asm"));
    t.saveTo(path("nofolder/out.err"));
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QCOMPARE(t.dialogs.boxes[0].caption, QStringLiteral("ORVEX"));
    QVERIFY(t.dialogs.boxes[0].critical);
    // The part after the colon is the system's own text for a missing folder, in English.
    QCOMPARE(t.dialogs.boxes[0].text, path("nofolder/out.err") + ": No such file or directory");
    // The message area ends its lines with a bare line feed while kErrMessages holds file bytes
    // with CR LF, hence the conversion before comparing.
    QCOMPARE(t.memo()->toPlainText().toUtf8().replace("\n", "\r\n"), kErrMessages);  // window goes on
}

// A line feed ends a line and does not separate two: "a\nb\n" gives two lines, not a third empty
// one, and an empty text gives none. Empty lines in the middle are kept.
void ErrorListTest::lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("ended") << "a\nb\n" << QStringList({"a", "b"});
    QTest::newRow("open last line") << "a\nb" << QStringList({"a", "b"});
    QTest::newRow("empty line inside") << "a\n\nb\n" << QStringList({"a", "", "b"});
}

void ErrorListTest::lines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(errorListLines(text), lines);
}

void ErrorListTest::printToPdf_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("extraLines");
    QTest::addColumn<int>("minPages");
    QTest::newRow("empty area: a job without text") << "" << 0 << 1;
    QTest::newRow("errors") << "err" << 0 << 1;
    QTest::newRow("long list breaks pages") << "err" << 400 << 3;
    QTest::newRow("long lines wrap") << "good" << 0 << 1;
}

void ErrorListTest::printToPdf() {
    QFETCH(QString, source);
    QFETCH(int, extraLines);
    QFETCH(int, minPages);
    Window t;
    if (!source.isEmpty()) t.assemble(path(source + ".asm"));
    for (int i = 0; i < extraLines; ++i) t.w.appendLine("Line " + std::to_string(i) + ":error Syntax");
    // Chosen by the row's name: if the row is renamed in printToPdf_data() and not here, the long
    // line is never added and the row tests an ordinary short list.
    if (QString(QTest::currentDataTag()) == "long lines wrap") t.w.appendLine(std::string(2000, 'W'));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    t.dialogs.printTo = path("out.pdf");
    t.click("Button3");
    // value(0) gives a default box when the list is empty, so the message can be built even if no
    // box was shown.
    QVERIFY2(t.dialogs.boxes.isEmpty(), qPrintable(t.dialogs.boxes.value(0).text));
    QVERIFY(t.dialogs.saveRequests.isEmpty());
    const QByteArray pdf = readFile(path("out.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
    // The exact count is checked only for short lists. With 400 added lines it depends on font and
    // page size, so there the lower bound has to do.
    if (extraLines == 0) QCOMPARE(pages, minPages);
}

void ErrorListTest::printUsesNoSaveDialog() {
    Window t;
    t.assemble(path("err.asm"));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    t.dialogs.printTo = path("out.pdf");
    // Must stay unused: a save dialog opened by mistake would take this name and leave out.err
    // behind.
    t.dialogs.saveAnswers.push_back(path("out.err"));
    t.click("Button3");
    QVERIFY(t.dialogs.saveRequests.isEmpty());
    QVERIFY(!QFile::exists(path("out.err")));
    QVERIFY(QFileInfo(path("out.pdf")).size() > 0);
}

void ErrorListTest::saveRefusedOverRunFiles_data() {
    QTest::addColumn<QString>("target");  // the name the save dialog answers
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("outputsOff");  // both outputs switched off before the save
    QTest::newRow("the source") << "err.asm"
                                << "the source" << false;
    QTest::newRow("the listing") << "err.lst"
                                 << "the listing" << false;
    QTest::newRow("the object file") << "err.s19"
                                     << "the object file" << false;
    // The outputs are switched off after assembling, so err.lst still belongs to the last run
    // although its box is no longer ticked, and it is refused all the same.
    QTest::newRow("the listing, switched off") << "err.lst"
                                               << "the listing" << true;
    QTest::newRow("the source through a link") << "link.asm"
                                               << "the source" << false;
    QTest::newRow("the source by another path") << "sub/../err.asm"
                                                << "the source" << false;
}

void ErrorListTest::saveRefusedOverRunFiles() {
    // One click on the source in the save dialog and Enter replaced the
    // program with its error list; now nothing is written and a box says why.
    QFETCH(QString, target);
    QFETCH(QString, what);
    QFETCH(bool, outputsOff);
    // The system resolves "sub/../err.asm" only if sub exists.
    QVERIFY(QDir(dir_.path()).mkpath("sub"));
    // QFile::link() fails when the name is taken, and the link from an earlier row is still there.
    // Removing it takes away the link, not err.asm.
    QFile::remove(path("link.asm"));
    QVERIFY(QFile::link(path("err.asm"), path("link.asm")));
    Window t;
    t.assemble(path("err.asm"));
    if (outputsOff) {
        t.w.findChild<QCheckBox*>("LstFileCB")->setChecked(false);
        t.w.findChild<QCheckBox*>("ObjFileCB")->setChecked(false);
    }
    const QByteArray before = readFile(path(target));
    // Without this a missing target would read as the same marker before and after, and the
    // comparison below would pass without testing anything.
    QVERIFY(before != "<missing>");
    t.dialogs.questionAnswers.push_back(true);  // were it asked, it would be replaced
    t.saveTo(path(target));
    QCOMPARE(readFile(path(target)), before);
    // Checked under its own name too, since a write through the link or the roundabout path would
    // land in this file.
    QCOMPARE(readFile(path("err.asm")), kErrSource);
    QVERIFY(t.dialogs.questions.isEmpty());
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QVERIFY(t.dialogs.boxes[0].critical);
    // The box names the file as it was chosen, not as resolved: for the link it says that link.asm
    // is the source.
    QCOMPARE(
        t.dialogs.boxes[0].text,
        path(target) + " is " + what +
            " being assembled: the error list is not saved over it.\nChoose another file name.");
}

void ErrorListTest::replaceAsked_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("new file: not asked") << false << false << true;
    QTest::newRow("existing, No") << true << false << false;
    QTest::newRow("existing, Yes") << true << true << true;
}

void ErrorListTest::replaceAsked() {
    QFETCH(bool, exists);
    QFETCH(bool, yes);
    QFETCH(bool, replaced);
    Window t;
    t.assemble(path("err.asm"));
    if (exists) writeFile(path("out.err"), "kept");
    // Queued even when no question is due. In the new file row the answer is No, so a question
    // asked by mistake would also keep the list from being written.
    t.dialogs.questionAnswers.push_back(yes);
    t.saveTo(path("out.err"));
    QVERIFY(t.dialogs.boxes.isEmpty());
    QCOMPARE(t.dialogs.questions.size(), exists ? 1 : 0);
    if (exists) {
        QCOMPARE(t.dialogs.questions[0].caption, QStringLiteral("Print to File: "));
        QCOMPARE(t.dialogs.questions[0].text,
                 path("out.err") + " already exists.\nDo you want to replace it?");
    }
    QCOMPARE(readFile(path("out.err")), replaced ? kErrMessages : QByteArray("kept"));
}

void ErrorListTest::backToTheDialog_data() {
    // The first name chosen; Yes or No if asked; the second name (empty:
    // the dialog cancelled).  The list ends up in the second name.
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("boxes");
    QTest::newRow("No to replacing, another name") << "out.err" << false << "sub/new.err" << 1 << 0;
    QTest::newRow("No to replacing, then cancelled") << "out.err" << false << "" << 1 << 0;
    // Traced: out.err exists, so it is asked about and answered No; the dialog returns, the same
    // name is chosen, and the second question gets Yes. That makes two questions, and the list is
    // in out.err.
    QTest::newRow("No, then the same name and Yes") << "out.err" << false << "out.err" << 2 << 0;
    // A file of the run is refused with a box before any replace question, so the Yes in this row
    // is not used.
    QTest::newRow("the listing refused, another name") << "err.lst" << true << "new.err" << 0 << 1;
}

void ErrorListTest::backToTheDialog() {
    // After No to the replace question, or a name refused as a file of the
    // run, the save dialog comes again in that name's folder with that name
    // proposed, so that another can be chosen.
    QFETCH(QString, first);
    QFETCH(bool, yes);
    QFETCH(QString, second);
    QFETCH(int, questions);
    QFETCH(int, boxes);
    QVERIFY(QDir(dir_.path()).mkpath("sub"));
    // A second file left from before would bring a replace question of its own and upset the count
    // of questions.
    QFile::remove(path("sub/new.err"));
    QFile::remove(path("new.err"));
    Window t;
    t.assemble(path("err.asm"));
    writeFile(path("out.err"), "kept");
    // Read only now because first may be out.err, just written above, or err.lst, which the
    // assembly has just produced.
    const QByteArray firstBefore = readFile(path(first));
    // The row's answer serves the first question; the Yes behind it serves a second one, which
    // comes only when the same name is chosen again.
    t.dialogs.questionAnswers = {yes, true};
    t.dialogs.printAnswers.push_back(PrintChoice::ToFile);
    t.dialogs.saveAnswers.push_back(path(first));
    // FileAnswer is spelled out because std::nullopt and the string from path() have no common
    // type for the conditional.
    t.dialogs.saveAnswers.push_back(second.isEmpty() ? FileAnswer(std::nullopt) : path(second));
    t.click("Button3");
    QCOMPARE(t.dialogs.questions.size(), questions);
    QCOMPARE(t.dialogs.boxes.size(), boxes);
    QCOMPARE(t.dialogs.saveRequests.size(), 2);
    const FileDialogRequest& again = t.dialogs.saveRequests[1];
    QCOMPARE(again.title, QStringLiteral("Print to File: "));
    QCOMPARE(QString::fromStdString(again.directory), dir_.path());
    QCOMPARE(QString::fromStdString(again.proposedName), first);
    QCOMPARE(again.defaultSuffix, QStringLiteral("err"));
    // Here the first file is meant to change, so the check below that it kept its old bytes must
    // not be reached.
    if (second == first) {
        QCOMPARE(readFile(path(first)), kErrMessages);
        return;
    }
    QCOMPARE(readFile(path(first)), firstBefore);
    if (!second.isEmpty()) QCOMPARE(readFile(path(second)), kErrMessages);
    // Catches a list written to the right name in the wrong folder: after choosing sub/new.err
    // there must be no new.err beside the source.
    QVERIFY(!QFile::exists(path("new.err")) || second == "new.err");
}

void ErrorListTest::printJobNamed() {
    // Queue views show a job by its title: the PDF carries it as its title.
    Window t;
    t.assemble(path("err.asm"));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    t.dialogs.printTo = path("out.pdf");
    t.click("Button3");
    QVERIFY(t.dialogs.boxes.isEmpty());
    QByteArray title("(\xfe\xff");  // a PDF text string in UTF-16BE
    // Each ASCII character becomes a zero byte and itself, so "e" is 00 65. The zero byte is built
    // with a count because the literal "\0" would be taken as an empty string. The name holds no
    // bracket or backslash, which a PDF string would have to escape.
    for (char c : QByteArray("err.err")) title += QByteArray(1, '\0') + c;
    QVERIFY(readFile(path("out.pdf")).contains("/Title " + title + ")"));
}

void ErrorListTest::refusedPrintJobReported() {
    // The printer system refuses a job for a queue it does not have (here it
    // cannot even be reached): the user is told, instead of believing it printed.
    qputenv("CUPS_SERVER", QFile::encodeName(path("no-cups-here.sock")));
    Window t;
    t.assemble(path("err.asm"));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    t.dialogs.printQueue = QStringLiteral("orvex-no-such-queue");
    t.click("Button3");
    // Unset before the first check: a failed check returns at once, and the variable would then
    // stay set for the tests that follow.
    qunsetenv("CUPS_SERVER");
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QVERIFY(t.dialogs.boxes[0].critical);
    const QString text = t.dialogs.boxes[0].text;
    // Either text passes, as the machine running the test may not have the CUPS library. The
    // reason after the first text varies and is not compared.
    QVERIFY2(text.startsWith("orvex-no-such-queue: the printer system refused the job: ") ||
                 text ==
                     "orvex-no-such-queue: the printer system (CUPS, libcups2) is not installed",
             qPrintable(text));
    QCOMPARE(t.memo()->toPlainText().toUtf8().replace("\n", "\r\n"),
             kErrMessages);  // window goes on
}

void ErrorListTest::printCancelled() {
    // A long list reports its progress as it goes and stops when told to.
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("Line %1:error Syntax").arg(i + 1);
    // The done count is never -1, so the first pass runs to the end. 128 has to be a count that
    // printErrorList() reports; if its steps changed to skip it, the second pass would not be
    // stopped.
    for (qsizetype stopAt : {qsizetype(-1), qsizetype(128)}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("out.pdf"));
        QList<qsizetype> seen;
        const PrintOutcome outcome =
            printErrorList(printer, lines, QFont(), [&](qsizetype done, qsizetype total) {
                seen << done;
                // Returning false stops the job. A wrong total stops it as well, which then shows
                // up as an unexpected outcome.
                return total == lines.size() && done != stopAt;
            });
        QCOMPARE(outcome, stopAt < 0 ? PrintOutcome::Printed : PrintOutcome::Cancelled);
        QCOMPARE(seen.first(), 0);
        // A finished job ends with a report of all 1000 lines. In a stopped one 128 is the last
        // value, so nothing is reported after the refusal.
        QCOMPARE(seen.last(), stopAt < 0 ? lines.size() : stopAt);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        // Asks for at least one report between the first and the last, even when the job stops at
        // 128.
        QVERIFY(seen.size() >= 3);
    }
    // The next job starts as usual after a stopped one.
    Window t;
    t.assemble(path("err.asm"));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    // A name of its own, because out.pdf already exists from the passes above.
    t.dialogs.printTo = path("again.pdf");
    t.click("Button3");
    QVERIFY(t.dialogs.boxes.isEmpty());
    QVERIFY(readFile(path("again.pdf")).startsWith("%PDF"));
}

// In the first row 2+3*4 is (2+3)*4 = 20 = $14 from left to right and 2+12 = 14 = $0E by
// precedence. FOO takes no space, so FDB sits at $0100, and its two bytes put the next line at
// $0102. The warning is not counted in the total of 2.
void ErrorListTest::warningsAsOrvexAsmLists_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");  // empty: as orvex-asm -e writes it, no warning
    // One form for warnings in both: among the errors in line order, each
    // followed by its line.  The window reads the extended syntax through
    // OPT EXTENDED, as orvex-asm does for the same source without switches.
    QTest::newRow("extended syntax")
        << QByteArray(" OPT EXTENDED\r\n ORG $100\r\n FOO\r\n FDB 2+3*4\r\n FOO\r\n")
        << QByteArray("Line 3:error Unknown opcode\r\n"
                      "00003 0100               FOO\r\n"
                      "Line 4:warning 2+3*4 depends on the order of evaluation: left to right "
                      "gives $0014, operator precedence $000E; left to right is in force\r\n"
                      "00004 0100 0014          FDB 2+3*4\r\n"
                      "Line 5:error Unknown opcode\r\n"
                      "00005 0102               FOO\r\n"
                      "Total errors=2\r\n");
    // The default dialect's list stays as it always was: the warning goes
    // to orvex-asm's standard error only.
    QTest::newRow("default dialect: none")
        << QByteArray(" ORG $100\r\n FOO\r\n FDB *,*\r\n FOO\r\n") << QByteArray();
}

void ErrorListTest::warningsAsOrvexAsmLists() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    writeFile(path("warn.asm"), source);
    // saveTo() queues no answer to a replace question, so the file must not exist yet.
    QFile::remove(path("window.err"));
    QProcess cli;
    cli.setWorkingDirectory(dir_.path());
    cli.start(QStringLiteral(ORVEX_ASM),
              {"--no-listing", "--no-object", "-e", "cli.err", "warn.asm"});
    QVERIFY(cli.waitForFinished(30000));
    // The unknown opcodes are errors, and with errors the exit code is 1; another code would mean
    // that the run ended in some other way.
    QCOMPARE(cli.exitCode(), 1);
    // Shows that the source does warn in both rows; otherwise a list without a warning would prove
    // nothing.
    QVERIFY2(cli.readAllStandardError().contains(": warning: "), "the source warns");
    // With no text in the row, the command line's own list becomes the measure for the window,
    // once it is seen to hold no warning and to count both errors.
    if (expected.isEmpty()) {
        expected = readFile(path("cli.err"));
        QVERIFY2(!expected.contains("warning") && expected.endsWith("Total errors=2\r\n"),
                 expected.constData());
    }
    QCOMPARE(readFile(path("cli.err")), expected);

    Window t;
    t.assemble(path("warn.asm"));
    QCOMPARE(t.memo()->toPlainText().toUtf8().replace("\n", "\r\n"), expected);
    t.saveTo(path("window.err"));
    QCOMPARE(readFile(path("window.err")), expected);
}

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file has
// its generated code compiled in the same file.
QTEST_MAIN(ErrorListTest)
#include "tst_errorlist.moc"
