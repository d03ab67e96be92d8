// Double-click on an error line: the source opens at that line in the
// user's editor.  The line's place comes from the engine's record of the
// report, never from its text.  Stand-in editor and terminal scripts record
// their arguments.
#include <filesystem>
#include <fstream>

#include <QDesktopServices>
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

namespace {

// Shift-JIS (code page 932) names: テスト, ソース (ソ ends in the byte 5C,
// "\"), 定義.
const std::string kTest = "\x83\x65\x83\x58\x83\x67";
const std::string kSource = "\x83\x5c\x81\x5b\x83\x58";
const std::string kDefs = "\x92\xe8\x8b\x60";

void writeBytes(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary) << bytes.toStdString();
}

// Stands in for the desktop's opener: the URLs it was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void launch_data();
    void launch();
    void doubleClick_data();
    void doubleClick();
    void doubleClickPlaces_data();
    void doubleClickPlaces();
    void shiftJisPath_data();
    void shiftJisPath();
    void editorNotStarted_data();
    void editorNotStarted();
    void cleanupTestCase();

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A script that writes its arguments, one a line, to NAME.args.
    QString standIn(const QString& name, const QString& folder = {}) {
        const QString script = (folder.isEmpty() ? dir_.path() : folder) + "/" + name;
        writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv "
                          "\"$0.args.tmp\" \"$0.args\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
};

void EditorTest::cleanupTestCase() {
    // QTemporaryDir cannot see the Shift-JIS names it would have to remove.
    std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString());
}

void EditorTest::init() {
    QVERIFY(dir_.isValid());
    for (const QString& f : QDir(dir_.path()).entryList({"*.args"})) QFile::remove(path(f));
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
    QStringList got;
    if (l)
        for (const std::string& word : l->command) got << QString::fromStdString(word);
    QCOMPARE(got, command);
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

// An included file's report and its echo open that file; a line of an
// expansion opens the calling line; a warning its line; text typed into the message area that
// only looks like a report opens nothing.
void EditorTest::doubleClickPlaces_data() {
    QTest::addColumn<QString>("line");          // the start of the line double-clicked
    QTest::addColumn<QStringList>("recorded");  // @ is the folder, empty: nothing started
    QTest::newRow("included file's report")
        << "Line 2 of defs.inc:error Undefined label" << QStringList{"+2", "@/defs.inc"};
    QTest::newRow("included file's echo") << "defs.inc:00002 " << QStringList{"+2", "@/defs.inc"};
    QTest::newRow("expansion: the calling line")
        << "Line 6, in macro M line 4:error Undefined label" << QStringList{"+6", "@/inc.asm"};
    QTest::newRow("warning") << "Line 7:warning 2+3*4" << QStringList{"+7", "@/inc.asm"};
    QTest::newRow("typed text that looks like a report")
        << "Line 3:error Unknown opcode" << QStringList{};
}

void EditorTest::doubleClickPlaces() {
    QFETCH(QString, line);
    QFETCH(QStringList, recorded);
    writeFile(path("inc.asm"),
              " OPT EXTENDED\n INCLUDE defs.inc\nM MACRO\n LDA #\\1\n ENDM\n M NONE\n FDB 2+3*4\n");
    writeFile(path("defs.inc"), " NOP\n LDB BAD\n");
    const QString editor = standIn("gvim");
    qputenv("VISUAL", editor.toLocal8Bit());
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDir::setCurrent(dir_.path());
    w.chooseSource("inc.asm");
    w.Button2Click();
    auto* memo = w.findChild<QPlainTextEdit*>("Memo1");
    memo->appendPlainText("Line 3:error Unknown opcode");  // as a user types it
    QTextBlock block = memo->document()->firstBlock();
    while (block.isValid() && !block.text().startsWith(line)) block = block.next();
    QVERIFY2(block.isValid(), qPrintable(memo->toPlainText()));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {},
                       memo->cursorRect(QTextCursor(block)).center() + QPoint(2, 0));
    QVERIFY(dialogs.boxes.isEmpty());
    if (recorded.isEmpty()) {
        QTest::qWait(500);
        QVERIFY(!QFile::exists(editor + ".args"));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editor + ".args"), 5000);
    recorded.replaceInStrings("@", dir_.path());
    QCOMPARE(QString::fromLocal8Bit(readFile(editor + ".args")).split('\n', Qt::SkipEmptyParts),
             recorded);
}

// A source whose folder and name are Shift-JIS bytes on disk reaches the
// editor, its terminal or the desktop's opener as those bytes: a name
// passed through QString would come out with U+FFFD for every byte that is
// not UTF-8, and name a file that does not exist.
void EditorTest::shiftJisPath_data() {
    QTest::addColumn<QString>("visual");  // a stand-in's name; empty: the desktop's opener
    QTest::addColumn<bool>("included");   // the report of an included file, else the source's
    QTest::newRow("window editor") << "gvim" << false;
    QTest::newRow("editor in a terminal") << "vi" << false;
    QTest::newRow("included file") << "gvim" << true;
    QTest::newRow("desktop's opener") << "" << false;
    QTest::newRow("desktop's opener, included file") << "" << true;
}

void EditorTest::shiftJisPath() {
    QFETCH(QString, visual);
    QFETCH(bool, included);
    const std::string folder = QFile::encodeName(dir_.path()).toStdString() + "/" + kTest;
    const std::string source = folder + "/" + kSource + ".asm";
    const std::string defs = folder + "/" + kDefs + ".inc";
    std::filesystem::create_directories(folder);
    writeBytes(source,
               " OPT EXTENDED\n FOO\n INCLUDE " + QByteArray::fromStdString(kDefs) + ".inc\n");
    writeBytes(defs, " NOP\n LDB BAD\n");
    const QString editor = visual.isEmpty() ? QString() : standIn(visual);
    const QString terminal = standIn("term");
    qputenv("VISUAL", QFile::encodeName(editor));
    qunsetenv("EDITOR");
    qputenv("TERMINAL", QFile::encodeName(terminal));
    UrlRecorder opener;
    QDesktopServices::setUrlHandler("file", &opener, "open");

    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.chooseSourceBytes(source);  // as --open or the file dialog give it
    w.Button2Click();
    auto* memo = w.findChild<QPlainTextEdit*>("Memo1");
    const QString report = included ? "Line 2 of " : "Line 2:error";
    QTextBlock block = memo->document()->firstBlock();
    while (block.isValid() && !block.text().startsWith(report)) block = block.next();
    QVERIFY2(block.isValid(), qPrintable(memo->toPlainText()));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {},
                       memo->cursorRect(QTextCursor(block)).center() + QPoint(2, 0));
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.boxes.value(0).text));

    const QByteArray file = QByteArray::fromStdString(included ? defs : source);
    if (visual.isEmpty()) {
        // The opener (xdg-open) gets the URL as Qt encodes it and decodes
        // its percent escapes byte for byte.
        QCOMPARE(opener.urls.size(), 1);
        const QByteArray url = opener.urls[0].toEncoded();
        QVERIFY2(url.startsWith("file:///"), url.constData());
        QCOMPARE(QByteArray::fromPercentEncoding(url.mid(7)), file);
        return;
    }
    const QByteArray lineAndFile = "+2\n" + file + "\n";
    const QString record = (visual == "vi" ? terminal : editor) + ".args";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    QCOMPARE(readFile(record), visual == "vi"
                                   ? "-e\n" + QFile::encodeName(editor) + "\n" + lineAndFile
                                   : lineAndFile);
    QVERIFY(opener.urls.isEmpty());
}

void EditorTest::editorNotStarted_data() {
    QTest::addColumn<QString>("visual");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("terminal");
    // Stand-ins in the only folder of $PATH; "!NAME": an empty file that
    // may be executed, which exec refuses.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("message");
    const QString chooseTerminal =
        "\nSet $TERMINAL to a terminal program (xterm, for example), or $VISUAL to an editor "
        "with a window of its own (gvim, kate, gedit, ...).";
    const QString chooseEditor = " could not be started.\nSet $VISUAL or $EDITOR to an "
                                 "installed editor.";
    QTest::newRow("terminal editor, no x-terminal-emulator")
        << "vi"
        << ""
        << "" << QStringList{"vi"}
        << "The editor vi (from $VISUAL) needs a terminal to run in, but x-terminal-emulator, the "
           "terminal used when $TERMINAL is unset, could not be started." +
               chooseTerminal;
    QTest::newRow("EDITOR's editor, TERMINAL not found")
        << ""
        << "nano -w"
        << "no-such-term -x" << QStringList{"nano"}
        << "The editor nano (from $EDITOR) needs a terminal to run in, but the terminal "
           "no-such-term (from $TERMINAL) could not be started." +
               chooseTerminal;
    // Found on the path, refused by exec: the failure comes back from the
    // started process.
    QTest::newRow("TERMINAL is no program")
        << ""
        << "vi"
        << "badterm" << QStringList{"vi", "!badterm"}
        << "The editor vi (from $EDITOR) needs a terminal to run in, but the terminal badterm "
           "(from $TERMINAL) could not be started." +
               chooseTerminal;
    QTest::newRow("window editor not found") << "gvim"
                                             << "vi"
                                             << "" << QStringList{"vi", "x-terminal-emulator"}
                                             << "The editor gvim (from $VISUAL)" + chooseEditor;
    // A terminal would start and show its own failure; the box names the editor.
    QTest::newRow("missing EDITOR, x-terminal-emulator installed")
        << ""
        << "/nonexistent"
        << "" << QStringList{"x-terminal-emulator"}
        << "The editor /nonexistent (from $EDITOR)" + chooseEditor;
    QTest::newRow("VISUAL not on the path, TERMINAL installed")
        << "vi"
        << ""
        << "xterm" << QStringList{"xterm"} << "The editor vi (from $VISUAL)" + chooseEditor;
    QTest::newRow("neither editor nor terminal: the editor first")
        << ""
        << "nano"
        << "" << QStringList{} << "The editor nano (from $EDITOR)" + chooseEditor;
}

void EditorTest::editorNotStarted() {
    // The double-click's error box names the editor that was to run and,
    // when the editor is there but its terminal is not, the terminal and
    // how to choose one.  The search path is one folder that holds only
    // the stand-ins of the row; none of them may run.
    QFETCH(QString, visual);
    QFETCH(QString, editor);
    QFETCH(QString, terminal);
    QFETCH(QStringList, installed);
    QFETCH(QString, message);
    writeFile(path("err.asm"), kErrSource);
    QTemporaryDir bin;
    for (const QString& name : installed) {
        if (!name.startsWith('!')) {
            standIn(name, bin.path());
            continue;
        }
        const QString empty = bin.filePath(name.mid(1));
        writeFile(empty, {});
        QFile::setPermissions(empty, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray searchPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    qputenv("VISUAL", visual.toLocal8Bit());
    qputenv("EDITOR", editor.toLocal8Bit());
    qputenv("TERMINAL", terminal.toLocal8Bit());
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.chooseSource(path("err.asm"));
    w.Button2Click();
    auto* memo = w.findChild<QPlainTextEdit*>("Memo1");
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {},
                       memo->cursorRect(QTextCursor(memo->document()->firstBlock())).center() +
                           QPoint(2, 0));
    qputenv("PATH", searchPath);
    qunsetenv("EDITOR");
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY(dialogs.boxes[0].critical);
    QCOMPARE(dialogs.boxes[0].text, message);
    QTest::qWait(300);
    QCOMPARE(QDir(bin.path()).entryList({"*.args"}), QStringList());
}

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
