// Double-click on an error line: the source opens at that line in the
// user's editor.  Stand-in editor and terminal scripts record their arguments.
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "frontend/editor.h"
#include "frontend/mainwindow.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

class EditorTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void lineNumber_data();
    void lineNumber();
    void placeFile_data();
    void placeFile();
    void launch_data();
    void launch();
    void doubleClick_data();
    void doubleClick();

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A script that writes its arguments, one a line, to NAME.args.
    QString standIn(const QString& name) {
        const QString script = path(name);
        writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv "
                          "\"$0.args.tmp\" \"$0.args\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
};

void EditorTest::init() {
    QVERIFY(dir_.isValid());
    for (const QString& f : QDir(dir_.path()).entryList({"*.args"})) QFile::remove(path(f));
}

void EditorTest::lineNumber_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("number");  // 0: none
    QTest::newRow("error line") << "Line 4:error Undefined label" << 4;
    QTest::newRow("echo") << "00004 1002 F60000               LDB UNDEF" << 4;
    QTest::newRow("echo, five digits") << "12345 FFFF                      FOO" << 12345;
    QTest::newRow("total") << "Total errors=2" << 0;
    QTest::newRow("typed text") << "see line 4" << 0;
    QTest::newRow("number without address") << "00004 is the line" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("warning line") << "Line 7:warning 2+3*4 depends on the order" << 7;
    QTest::newRow("included file's report") << "Line 12 of inc/defs.inc:error Syntax" << 12;
    QTest::newRow("included file's echo") << "inc/defs.inc:00012 1000 86           LDA" << 12;
    QTest::newRow("expansion: the calling line")
        << "Line 20, in macro PRINT line 16:error Syntax" << 20;
    QTest::newRow("expansion in an included file")
        << "Line 3 of a.inc, in macro M line 9 of m.inc:error Syntax" << 3;
}

void EditorTest::lineNumber() {
    QFETCH(QString, line);
    QFETCH(int, number);
    QCOMPARE(messageLineNumber(line).value_or(0), number);
}

void EditorTest::placeFile_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("file");  // empty: the source itself
    QTest::newRow("source's report") << "Line 4:error Undefined label"
                                     << "";
    QTest::newRow("source's echo") << "00004 1002 F60000               LDB UNDEF"
                                   << "";
    QTest::newRow("included report") << "Line 12 of inc/defs.inc:error Syntax"
                                     << "inc/defs.inc";
    QTest::newRow("included echo") << "inc/defs.inc:00012 1000 86           LDA"
                                   << "inc/defs.inc";
    QTest::newRow("expansion in an included file")
        << "Line 3 of a.inc, in macro M line 9 of m.inc:error Syntax"
        << "a.inc";
}

void EditorTest::placeFile() {
    QFETCH(QString, line);
    QFETCH(QString, file);
    const auto place = messagePlace(line);
    QVERIFY(place.has_value());
    QCOMPARE(place->file, file);
}

void EditorTest::launch_data() {
    QTest::addColumn<QString>("visual");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QStringList>("command");  // program first; empty: the desktop's application
    const QString f = "/home/u/prog.asm";
    QTest::newRow("no editor set") << ""
                                   << ""
                                   << "" << QStringList();
    QTest::newRow("terminal editor")
        << ""
        << "vi"
        << "" << QStringList{"x-terminal-emulator", "-e", "vi", "+7", f};
    QTest::newRow("VISUAL before EDITOR") << "gvim"
                                          << "vi"
                                          << "" << QStringList{"gvim", "+7", f};
    QTest::newRow("editor with options, own window")
        << "/usr/bin/emacs -q"
        << ""
        << "" << QStringList{"/usr/bin/emacs", "-q", "+7", f};
    QTest::newRow("chosen terminal with options")
        << ""
        << "nano -w"
        << "xterm -fa Mono" << QStringList{"xterm", "-fa", "Mono", "-e", "nano", "-w", "+7", f};
    QTest::newRow("blank VISUAL falls to EDITOR") << "  "
                                                  << "kate"
                                                  << "" << QStringList{"kate", "+7", f};
}

void EditorTest::launch() {
    QFETCH(QString, visual);
    QFETCH(QString, editor);
    QFETCH(QString, terminal);
    QFETCH(QStringList, command);
    const auto l = editorLaunch({visual, editor, terminal}, "/home/u/prog.asm", 7);
    QCOMPARE(l.has_value(), !command.isEmpty());
    if (l) QCOMPARE(QStringList{l->program} + l->args, command);
}

void EditorTest::doubleClick_data() {
    QTest::addColumn<int>("block");  // the message area's line double-clicked
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<QStringList>(
        "recorded");  // by the stand-in; @ is the folder, empty: nothing started
    QTest::newRow("error line, window editor") << 0 << "gvim" << QStringList{"+3", "@/err.asm"};
    QTest::newRow("echo line, window editor") << 3 << "gvim" << QStringList{"+4", "@/err.asm"};
    QTest::newRow("terminal editor") << 2 << "vi" << QStringList{"-e", "@/vi", "+4", "@/err.asm"};
    QTest::newRow("total line: nothing") << 4 << "gvim" << QStringList{};
}

void EditorTest::doubleClick() {
    QFETCH(int, block);
    QFETCH(QString, editorName);
    QFETCH(QStringList, recorded);
    writeFile(path("err.asm"), kErrSource);
    const QString editor = standIn(editorName), terminal = standIn("term");
    qputenv("VISUAL", editor.toLocal8Bit());
    qputenv("TERMINAL", terminal.toLocal8Bit());
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDir::setCurrent(dir_.path());
    w.chooseSource("err.asm");  // a name relative to the current folder
    w.Button2Click();
    auto* memo = w.findChild<QPlainTextEdit*>("Memo1");
    QTextCursor at(memo->document()->findBlockByNumber(block));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {},
                       memo->cursorRect(at).center() + QPoint(2, 0));
    QVERIFY(dialogs.boxes.isEmpty());
    const QString record = (editorName == "vi" ? terminal : editor) + ".args";
    if (recorded.isEmpty()) {
        QTest::qWait(500);
        QVERIFY(!QFile::exists(editor + ".args") && !QFile::exists(terminal + ".args"));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    recorded.replaceInStrings("@", dir_.path());
    QCOMPARE(QString::fromLocal8Bit(readFile(record)).split('\n', Qt::SkipEmptyParts), recorded);
}

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
