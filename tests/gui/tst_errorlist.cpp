// "Error Print": the print dialog, saving to .err, printing.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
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

struct Window {
    FakeDialogs dialogs;
    MainWindow w{dialogs};
    QPlainTextEdit* memo() { return w.findChild<QPlainTextEdit*>("Memo1"); }
    void click(const char* button) { QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton); }
    void assemble(const QString& src) {
        dialogs.openAnswers.push_back(src);
        click("Button1");
        click("Button2");
    }
    void saveTo(const QString& file) {
        dialogs.printAnswers.push_back(PrintChoice::ToFile);
        dialogs.saveAnswers.push_back(file);
        click("Button3");
    }
};

int pdfPages(const QByteArray& pdf) {
    // Page objects: "/Type /Page" not followed by "s".
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s") ++pages;
    return pages;
}

}  // namespace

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

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
};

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
    QCOMPARE(r.printers, QPrinterInfo::availablePrinterNames());
    QCOMPARE(r.defaultPrinter, QPrinterInfo::defaultPrinterName());
    QVERIFY(t.dialogs.saveRequests.isEmpty());  // cancelled: no save dialog
}

void ErrorListTest::cancelPrintDialog() {
    Window t;
    t.assemble(path("err.asm"));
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
    QTest::newRow("dot in folder") << "/rel.2/prog" << "prog.err" << "";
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
    QCOMPARE(t.dialogs.saveRequests.size(), 1);
    const FileDialogRequest& r = t.dialogs.saveRequests[0];
    QCOMPARE(r.title, QStringLiteral("Print to File: "));
    QCOMPARE(r.proposedName, proposed);
    QCOMPARE(r.defaultSuffix, QStringLiteral("err"));
    QCOMPARE(r.nameFilters, QStringList({"ERR files (*.err)", "All files (*)"}));
    QCOMPARE(r.selectedFilter, 1);
    QCOMPARE(r.directory, directory);
}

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
        t.memo()->moveCursor(QTextCursor::End);
        t.memo()->insertPlainText(typed);
    }
    writeFile(path("out.err"), "an older file, replaced without asking");
    t.saveTo(path("out.err"));
    QVERIFY(t.dialogs.boxes.isEmpty());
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
    QVERIFY(QDir(dir_.path()).entryList({"*.err"}).isEmpty());
}

void ErrorListTest::saveUnwritable() {
    Window t;
    t.assemble(path("err.asm"));
    t.saveTo(path("nofolder/out.err"));
    QCOMPARE(t.dialogs.boxes.size(), 1);
    QCOMPARE(t.dialogs.boxes[0].caption, QStringLiteral("ORVEX"));
    QVERIFY(t.dialogs.boxes[0].critical);
    QCOMPARE(t.dialogs.boxes[0].text, path("nofolder/out.err") + ": No such file or directory");
    QCOMPARE(t.memo()->toPlainText().toUtf8().replace("\n", "\r\n"), kErrMessages);  // window goes on
}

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
    if (QString(QTest::currentDataTag()) == "long lines wrap") t.w.appendLine(std::string(2000, 'W'));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    t.dialogs.printTo = path("out.pdf");
    t.click("Button3");
    QVERIFY2(t.dialogs.boxes.isEmpty(), qPrintable(t.dialogs.boxes.value(0).text));
    QVERIFY(t.dialogs.saveRequests.isEmpty());
    const QByteArray pdf = readFile(path("out.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    const int pages = pdfPages(pdf);
    QVERIFY2(pages >= minPages, qPrintable(QString::number(pages)));
    if (extraLines == 0) QCOMPARE(pages, minPages);
}

void ErrorListTest::printUsesNoSaveDialog() {
    Window t;
    t.assemble(path("err.asm"));
    t.dialogs.printAnswers.push_back(PrintChoice::Print);
    t.dialogs.printTo = path("out.pdf");
    t.dialogs.saveAnswers.push_back(path("out.err"));
    t.click("Button3");
    QVERIFY(t.dialogs.saveRequests.isEmpty());
    QVERIFY(!QFile::exists(path("out.err")));
    QVERIFY(QFileInfo(path("out.pdf")).size() > 0);
}

QTEST_MAIN(ErrorListTest)
#include "tst_errorlist.moc"
