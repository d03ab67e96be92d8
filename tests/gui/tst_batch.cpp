// Command-line batch mode: in-process through the Dialogs
// interface, and as a subprocess with the offscreen platform and with no
// display at all.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "frontend/batch.h"
#include "frontend/mainwindow.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

// Checks batch assembly of files named on the command line: which source name and box caption a
// parameter yields, which boxes or stderr lines appear, which outputs are written and which status
// results. Some tests build a MainWindow on FakeDialogs, whose constructor runs the whole batch;
// others launch the program through start() in a chosen display environment and read its streams
// and exit code. Both kinds work on the files init() lays out anew in dir_ and compare what
// outputs() finds there. Expected statuses are 0 for clean sources, 1 for assembly errors and 2
// for a run that was refused or stopped.
class BatchTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest finds these slots by name: initTestCase() and cleanupTestCase() run once around the
    // whole set, init() before every test function and again before each data row. A slot ending
    // in _data fills the table for the slot of the same name without the suffix.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void names_data();
    void names();
    void inProcess_data();
    void inProcess();
    void boxBeforeNextFile();
    void missingAmongThree();
    void failedFileRetried();
    void defaultExtension_data();
    void defaultExtension();
    void offscreenClean();
    void headless_data();
    void headless();
    void headlessNoParameters();
    void options_data();
    void options();

  private:
    // Holds sources and outputs and is emptied by init(), so nothing that must outlive a single
    // row may be kept here.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string local(const QString& name) const { return path(name).toStdString(); }
    // How the program finds the display: none at all, a DISPLAY whose server
    // is gone, Qt's offscreen platform, or a Wayland session (a socket that
    // answers, DISPLAY unset) on a system without Qt's Wayland plugin.
    enum Env { NoDisplay, StaleDisplay, Offscreen, Minimal, WaylandNoPlugin };
    // Kept apart from dir_ because init() deletes everything in dir_, which would take the socket
    // away before the first subprocess could connect.
    QTemporaryDir runtime_;  // XDG_RUNTIME_DIR with the Wayland socket
    // Listening descriptor, open from initTestCase() to cleanupTestCase(); -1 means that no socket
    // has been created.
    int wayland_ = -1;
    QProcess* start(const QStringList& args, Env env);
    // Looks in the top folder only and sorts by name, so expected lists must be alphabetical.
    // Outputs written beside a source in sub/ do not show up, which is why the rows for
    // sub/prog.src expect an empty list and those files are checked separately.
    QStringList outputs() const {
        return QDir(dir_.path()).entryList({"*.lst", "*.s19"}, QDir::Files, QDir::Name);
    }
};

void BatchTest::initTestCase() {
    // A listening socket is all the program can see of a compositor before
    // Qt starts: it connects and leaves again.
    QVERIFY(runtime_.isValid());
    const QByteArray socketPath = QFile::encodeName(runtime_.filePath("wayland-0"));
    sockaddr_un addr{};
    // The comparison is strict because the copy below takes one byte more than the size, for the
    // terminating NUL. Where sun_path has 108 bytes, as on Linux, a path of 107 bytes still fits
    // and one of 108 fails here instead of overrunning the field.
    QVERIFY(socketPath.size() < qsizetype(sizeof addr.sun_path));
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()) + 1);
    wayland_ = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(wayland_ >= 0);
    QVERIFY(bind(wayland_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
    // No accept() follows: the kernel completes a connection as long as the queue has room, and
    // that is enough for the program to see an answer. Connections therefore pile up for the whole
    // run. The backlog of 16 covers the three WaylandNoPlugin starts in these tests at one
    // connection each; many more would need a larger number.
    QVERIFY(listen(wayland_, 16) == 0);
}

void BatchTest::cleanupTestCase() {
    if (wayland_ >= 0) close(wayland_);
}

// Gives every data row the same starting files, so outputs of an earlier row can't satisfy or
// spoil a later one. No file called "missing" may be added, since several rows depend on its
// absence.
void BatchTest::init() {
    QVERIFY(dir_.isValid());
    QDir d(dir_.path());
    d.removeRecursively();
    // Creates dir_ itself again along with sub, as the recursive removal above deletes the top
    // folder too.
    QVERIFY(QDir().mkpath(dir_.path() + "/sub"));
    writeFile(path("err.asm"), kErrSource);
    writeFile(path("good.asm"), kGoodSource);
    writeFile(path("prog.ASM"), kErrSource);  // for the parameter "prog"
    writeFile(path("clean.ASM"), kGoodSource);
    writeFile(path("sub/prog.src"), kErrSource);
    // The name ends in a dot on purpose: the parameter "dotted." must find exactly this file, with
    // no extension appended.
    writeFile(path("dotted."), kErrSource);
    writeFile(path("zero.asm"), kZeroSource);
    writeFile(path("lower.asm"), kErrSource);  // for the parameter "lower"
}

void BatchTest::names_data() {
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no extension") << "prog"
                                  << "prog.ASM"
                                  << "prog";
    QTest::newRow("extension kept") << "prog.asm"
                                    << "prog.asm"
                                    << "prog.asm";
    QTest::newRow("folder") << "/work/prog.src"
                            << "/work/prog.src"
                            << "prog.src";
    // Only a dot in the last path component counts as an extension. The one in "rel.2" must not
    // stop ".ASM" from being added.
    QTest::newRow("dot in folder only") << "rel.2/prog"
                                        << "rel.2/prog.ASM"
                                        << "prog";
    // A dot at the end counts as an extension, though an empty one, so the name stays as typed.
    QTest::newRow("trailing dot") << "prog."
                                  << "prog."
                                  << "prog.";
}

void BatchTest::names() {
    QFETCH(QString, param);
    QFETCH(QString, source);
    QFETCH(QString, caption);
    // These names are not put under dir_, so the relative ones are looked up from the test's own
    // working directory. The rows without an extension expect "prog.ASM" and would get "prog.asm"
    // if only a lower-case file of that name lay there, as defaultExtension() shows.
    QCOMPARE(QString::fromStdString(batchSourceName(param.toStdString())), source);
    // The caption comes from the parameter, not from the source name found: folders are dropped,
    // but no default extension is added. "rel.2/prog" gives "prog", while its source is
    // "rel.2/prog.ASM".
    QCOMPARE(QString::fromStdString(batchCaption(param.toStdString())), caption);
}

void BatchTest::defaultExtension_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("source");
    QTest::newRow("only upper case") << QStringList{"p.ASM"} << "p.ASM";
    QTest::newRow("only lower case") << QStringList{"p.asm"} << "p.asm";
    QTest::newRow("both: upper case first") << QStringList{"p.ASM", "p.asm"} << "p.ASM";
    QTest::newRow("neither: upper case, for the error") << QStringList{} << "p.ASM";
    // Needs a file system that tells case apart; otherwise p.Asm would answer to either spelling.
    QTest::newRow("mixed case is not looked for") << QStringList{"p.Asm"} << "p.ASM";
    // The slash at the end tells defaultExtension() to make a folder. The lookup is expected to
    // accept any entry of that name, so the folder wins over the upper-case fallback.
    QTest::newRow("a folder named p.asm") << QStringList{"p.asm/"} << "p.asm";
}

void BatchTest::defaultExtension() {
    QFETCH(QStringList, present);
    QFETCH(QString, source);
    QVERIFY(QDir().mkpath(path("ext")));
    for (const QString& name : present) {
        if (name.endsWith('/'))
            QVERIFY(QDir().mkpath(path("ext/" + name)));
        else
            writeFile(path("ext/" + name), kGoodSource);
    }
    QCOMPARE(QString::fromStdString(batchSourceName(local("ext/p"))), path("ext/" + source));
}

void BatchTest::inProcess_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("boxes");  // "caption|text"
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("clean") << QStringList{"good.asm"} << 0 << QStringList{}
                           << QStringList{"good.lst", "good.s19"};
    QTest::newRow("no extension, errors")
        << QStringList{"prog"} << 1 << QStringList{"prog|Total errors=2"}
        << QStringList{"prog.lst", "prog.s19"};
    QTest::newRow("no extension, clean")
        << QStringList{"clean"} << 0 << QStringList{} << QStringList{"clean.lst", "clean.s19"};
    QTest::newRow("folder") << QStringList{"sub/prog.src"} << 1
                            << QStringList{"prog.src|Total errors=2"} << QStringList{};
    QTest::newRow("trailing dot") << QStringList{"dotted."} << 1
                                  << QStringList{"dotted.|Total errors=2"}
                                  << QStringList{"dotted.lst", "dotted.s19"};
    // The clean second file must not lower the status: err.asm sets 1, good.asm adds no box, and
    // the result stays 1.
    QTest::newRow("two files") << QStringList{"err.asm", "good.asm"} << 1
                               << QStringList{"err.asm|Total errors=2"}
                               << QStringList{"err.lst", "err.s19", "good.lst", "good.s19"};
}

void BatchTest::inProcess() {
    QFETCH(QStringList, params);
    QFETCH(int, status);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, outputs);
    std::vector<std::string> args;
    for (const QString& p : params) args.push_back(local(p));
    FakeDialogs dialogs;
    MainWindow w(dialogs, args);
    // The batch has already run by now, inside the MainWindow constructor, so the results can be
    // read without an event loop.
    QVERIFY(w.batchResult().finished());
    QCOMPARE(w.batchResult().status, status);
    QStringList shown;
    for (const Box& b : dialogs.boxes) {
        QVERIFY(!b.critical);  // no icon
        shown << b.caption + "|" + b.text;
    }
    QCOMPARE(shown, boxes);
    // The this-> is needed because QFETCH has declared a local variable called outputs, which
    // hides the method.
    QCOMPARE(this->outputs(), outputs);
    if (params == QStringList{"sub/prog.src"}) {
        QVERIFY(QFile::exists(path("sub/prog.lst")));
        QCOMPARE(readFile(path("sub/prog.s19")), kErrObject);
    }
    // The boxes and the message area end with the last file's.
    const std::string lastSrc = batchSourceName(args.back());
    QCOMPARE(w.findChild<QLineEdit*>("SrcFileEdit")->text().toStdString(), lastSrc);
    QVERIFY(w.fileSelected());
}

void BatchTest::boxBeforeNextFile() {
    FakeDialogs dialogs;
    // Starts as true so that the test also fails if the callback never runs. The callback has to
    // be set before MainWindow is built, since the constructor already shows the box.
    bool secondDoneWhileBoxOpen = true;
    dialogs.onBox = [&](const Box&) { secondDoneWhileBoxOpen = QFile::exists(path("good.lst")); };
    MainWindow w(dialogs, {local("err.asm"), local("good.asm")});
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY(!secondDoneWhileBoxOpen);
    QVERIFY(QFile::exists(path("good.lst")));
}

void BatchTest::missingAmongThree() {
    FakeDialogs dialogs;
    MainWindow w(dialogs, {local("err.asm"), local("missing"), local("good.asm")});
    // A file that can't be read stops the batch: finished() is false, and status 2 replaces the 1
    // earned by err.asm. The assembly errors and the failure each get a box, and only the
    // failure's is critical.
    QVERIFY(!w.batchResult().finished());
    QCOMPARE(w.batchResult().status, 2);
    QCOMPARE(dialogs.boxes.size(), 2);
    QCOMPARE(dialogs.boxes[0].caption, QStringLiteral("err.asm"));
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("Total errors=2"));
    QVERIFY(!dialogs.boxes[0].critical);
    QCOMPARE(dialogs.boxes[1].caption, QStringLiteral("ORVEX"));
    QCOMPARE(dialogs.boxes[1].text, path("missing.ASM") + ": No such file or directory");
    QVERIFY(dialogs.boxes[1].critical);
    QCOMPARE(outputs(), QStringList({"err.lst", "err.s19"}));  // the third is not processed
    // The window opens with the failed file's names, both boxes checked,
    // filesel 1 and the previous file's list.
    QCOMPARE(w.findChild<QLineEdit*>("SrcFileEdit")->text(), path("missing.ASM"));
    QCOMPARE(w.findChild<QLineEdit*>("LstFileEdit")->text(), path("missing.lst"));
    QCOMPARE(w.findChild<QLineEdit*>("ObjFileEdit")->text(), path("missing.s19"));
    QVERIFY(w.findChild<QCheckBox*>("LstFileCB")->isChecked());
    QVERIFY(w.findChild<QCheckBox*>("ObjFileCB")->isChecked());
    QVERIFY(w.fileSelected());
    // The text widget separates lines with a bare \n while the expected messages use \r\n, hence
    // the conversion before comparing.
    QCOMPARE(w.findChild<QPlainTextEdit*>("Memo1")->toPlainText().toUtf8().replace("\n", "\r\n"),
             kErrMessages);
}

void BatchTest::failedFileRetried() {
    FakeDialogs dialogs;
    MainWindow w(dialogs, {local("zero.asm")});
    QCOMPARE(w.batchResult().status, 2);
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("Zero divisor in line 3"));
    // "Assemble" tries the same file again.
    writeFile(path("zero.asm"), kGoodSource);
    QTest::mouseClick(w.findChild<QWidget*>("Button2"), Qt::LeftButton);
    // Still one box, the one from the failed batch: the second attempt reads the rewritten source
    // and ends without a message.
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(readFile(path("zero.s19")), kGoodObject);
}

// Asks the Qt this test runs with, so the answer holds for the program as long as both use the
// same installation. With the plugin present, the WaylandNoPlugin cases would open a real window
// and have to be left out.
static bool waylandPluginInstalled() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             "/platforms/libqwayland-generic.so");
}

// Starts the program in dir_, so that relative parameters, and the relative paths in its messages,
// refer to the files from init(). The process is owned by the test object; callers wait for it and
// kill it on a timeout, but don't delete it.
QProcess* BatchTest::start(const QStringList& args, Env kind) {
    auto* p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display settings of the session running the tests are cleared first, so that each kind
    // starts from none and adds only its own. Otherwise NoDisplay could find the developer's
    // desktop.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (kind == Offscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
    if (kind == Minimal) env.insert("QT_QPA_PLATFORM", "minimal");
    if (kind == WaylandNoPlugin) {
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("WAYLAND_DISPLAY", "wayland-0");
        env.insert("XDG_SESSION_TYPE", "wayland");
        // Without these two, a plugin folder named in the environment can't supply the Wayland
        // plugin that waylandPluginInstalled() did not find.
        env.remove("QT_PLUGIN_PATH");
        env.remove("QT_QPA_PLATFORM_PLUGIN_PATH");
    }
    if (kind == StaleDisplay) {
        int n = 87;  // a display without a server
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) ++n;
        env.insert("DISPLAY", QStringLiteral(":%1").arg(n));
    }
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(dir_.path());
    p->start(QStringLiteral(ORVEX_BIN), args);
    // QVERIFY can't be used here because it returns without a value. qFatal ends the whole test
    // program, as no subprocess test could work without the binary.
    if (!p->waitForStarted()) qFatal("cannot start %s", ORVEX_BIN);
    return p;
}

void BatchTest::offscreenClean() {
    QProcess* p = start({"good.asm", "clean"}, Offscreen);
    QVERIFY(p->waitForFinished(30000));  // no box, no window: it ends by itself
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QCOMPARE(outputs(), QStringList({"clean.lst", "clean.s19", "good.lst", "good.s19"}));
    QCOMPARE(readFile(path("good.s19")), kGoodObject);
}

void BatchTest::headless_data() {
    QTest::addColumn<int>("env");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("stderrText");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("clean") << int(NoDisplay) << QStringList{"good.asm"} << 0 << QByteArray()
                           << QStringList{"good.lst", "good.s19"};
    QTest::newRow("errors") << int(NoDisplay) << QStringList{"err.asm"} << 1
                            << QByteArray("err.asm: Total errors=2\n")
                            << QStringList{"err.lst", "err.s19"};
    QTest::newRow("no extension") << int(NoDisplay) << QStringList{"prog", "clean"} << 1
                                  << QByteArray("prog: Total errors=2\n")
                                  << QStringList{"clean.lst", "clean.s19", "prog.lst", "prog.s19"};
    QTest::newRow("folder") << int(NoDisplay) << QStringList{"sub/prog.src"} << 1
                            << QByteArray("prog.src: Total errors=2\n") << QStringList{};
    QTest::newRow("missing among three")
        << int(NoDisplay) << QStringList{"err.asm", "missing", "good.asm"} << 2
        << QByteArray("err.asm: Total errors=2\norvex: missing.ASM: No such file or directory\n")
        << QStringList{"err.lst", "err.s19"};
    // Both output files exist even though the run ends with status 2: this failure comes after
    // they have been created, unlike that of a missing source.
    QTest::newRow("zero divisor") << int(NoDisplay) << QStringList{"zero.asm"} << 2
                                  << QByteArray("orvex: Zero divisor in line 3\n")
                                  << QStringList{"zero.lst", "zero.s19"};
    // A source already called prog.lst would have its own listing written over it, so the run is
    // refused before anything changes. headless() creates the file and checks its content
    // afterwards.
    QTest::newRow("output is the source")
        << int(NoDisplay) << QStringList{"sub/prog.lst"} << 2
        << QByteArray("orvex: sub/prog.lst: the listing would replace the source file\n")
        << QStringList{};
    QTest::newRow("lower-case source found")
        << int(NoDisplay) << QStringList{"lower"} << 1 << QByteArray("lower: Total errors=2\n")
        << QStringList{"lower.lst", "lower.s19"};
    QTest::newRow("a name after -- may start with -")
        << int(NoDisplay) << QStringList{"--", "-platform"} << 2
        << QByteArray("orvex: -platform.ASM: No such file or directory\n") << QStringList{};
    // Boxes nobody could see would wait for ever: these run as without a display.
    QTest::newRow("stale DISPLAY, errors")
        << int(StaleDisplay) << QStringList{"err.asm", "good.asm"} << 1
        << QByteArray("err.asm: Total errors=2\n")
        << QStringList{"err.lst", "err.s19", "good.lst", "good.s19"};
    QTest::newRow("stale DISPLAY, missing")
        << int(StaleDisplay) << QStringList{"good.asm", "missing"} << 2
        << QByteArray("orvex: missing.ASM: No such file or directory\n")
        << QStringList{"good.lst", "good.s19"};
    QTest::newRow("wayland without its plugin, errors")
        << int(WaylandNoPlugin) << QStringList{"err.asm", "good.asm"} << 1
        << QByteArray("err.asm: Total errors=2\n")
        << QStringList{"err.lst", "err.s19", "good.lst", "good.s19"};
    QTest::newRow("wayland without its plugin, missing")
        << int(WaylandNoPlugin) << QStringList{"good.asm", "missing"} << 2
        << QByteArray("orvex: missing.ASM: No such file or directory\n")
        << QStringList{"good.lst", "good.s19"};
    QTest::newRow("offscreen, errors") << int(Offscreen) << QStringList{"err.asm", "good.asm"} << 1
                                       << QByteArray("err.asm: Total errors=2\n")
                                       << QStringList{"err.lst", "err.s19", "good.lst", "good.s19"};
    QTest::newRow("offscreen, missing")
        << int(Offscreen) << QStringList{"good.asm", "missing"} << 2
        << QByteArray("orvex: missing.ASM: No such file or directory\n")
        << QStringList{"good.lst", "good.s19"};
}

void BatchTest::headless() {
    QFETCH(int, env);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, stderrText);
    QFETCH(QStringList, outputs);
    if (env == WaylandNoPlugin && waylandPluginInstalled())
        QSKIP("Qt's Wayland plugin is installed: the window would open");
    if (args == QStringList{"sub/prog.lst"}) writeFile(path("sub/prog.lst"), "source");
    QProcess* p = start(args, Env(env));
    const bool ended = p->waitForFinished(15000);
    // Killed before the check, because a failing QVERIFY2 leaves the function at once and the
    // process would go on waiting.
    if (!ended) p->kill();
    QVERIFY2(ended, "still running: waiting for a box nobody sees");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    // Compared in full, not searched, so an extra warning from Qt on stderr fails the row as well.
    QCOMPARE(p->readAllStandardError(), stderrText);
    QCOMPARE(p->readAllStandardOutput(), QByteArray());
    QCOMPARE(p->exitCode(), status);
    QCOMPARE(this->outputs(), outputs);
    if (args == QStringList{"sub/prog.src"}) QCOMPARE(readFile(path("sub/prog.s19")), kErrObject);
    if (args == QStringList{"sub/prog.lst"})
        QCOMPARE(readFile(path("sub/prog.lst")), QByteArray("source"));
}

void BatchTest::headlessNoParameters() {
    // No file and no window that could be seen: a message and status 2, at
    // once, also where Qt's platform would start but show nothing (a
    // window there would wait for ever to be closed).
    struct Case {
        Env env;
        QStringList args;
        const char* why;
    };
    const Case cases[] = {
        {NoDisplay,       {},                     "DISPLAY and WAYLAND_DISPLAY are unset"              },
        {StaleDisplay,    {},                     "does not answer"                                    },
        {WaylandNoPlugin,
         {},
         "answers, but Qt's wayland platform plugin is not installed "
         "(Debian package qt6-wayland)"                                                                },
        {Offscreen,       {},                     "QT_QPA_PLATFORM is offscreen, which shows no window"},
        {Minimal,         {},                     "QT_QPA_PLATFORM is minimal, which shows no window"  },
        {Offscreen,       {"--open", "good.asm"}, "QT_QPA_PLATFORM is offscreen, which shows no window"},
    };
    for (const Case& c : cases) {
        // Goes on to the next case; QSKIP would leave the function and drop the offscreen and
        // minimal cases that follow.
        if (c.env == WaylandNoPlugin && waylandPluginInstalled()) continue;
        QProcess* p = start(c.args, c.env);
        const bool ended = p->waitForFinished(10000);
        if (!ended) p->kill();
        QVERIFY2(ended, qPrintable(QString("still running after 10 s: %1").arg(c.why)));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);  // not Qt's abort
        QCOMPARE(p->exitCode(), 2);
        const QByteArray err = p->readAllStandardError();
        QVERIFY2(err.contains("no display"), err.constData());
        // Why, in words the user can act on.
        QVERIFY2(err.contains(c.why), err.constData());
        // Matters most for the --open case: good.asm is there, but without a window it must not be
        // assembled as a batch file instead.
        QCOMPARE(outputs(), QStringList());
    }
}

void BatchTest::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("stdoutHas");
    QTest::addColumn<QByteArray>("stderrHas");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage: orvex [FILE...]")
                            << QByteArray();
    QTest::newRow("--help among files")
        << QStringList{"good.asm", "--help"} << 0 << QByteArray("Usage: orvex") << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("ver1.42")
                               << QByteArray();
    QTest::newRow("unknown long option")
        << QStringList{"--verbose"} << 2 << QByteArray()
        << QByteArray("orvex: unknown option --verbose\nTry 'orvex --help'.\n");
    // -platform is one of Qt's own switches, so this row shows that the program refuses it rather
    // than letting Qt take it. After "--" the same word is a file name, as a headless() row
    // checks.
    QTest::newRow("qt option") << QStringList{"-platform", "xcb"} << 2 << QByteArray()
                               << QByteArray("orvex: unknown option -platform\n");
    QTest::newRow("lone dash") << QStringList{"good.asm", "-"} << 2 << QByteArray()
                               << QByteArray("orvex: unknown option -\n");
    QTest::newRow("--open without a file")
        << QStringList{"--open"} << 2 << QByteArray() << QByteArray("orvex: --open needs a FILE\n");
    QTest::newRow("--open with other files")
        << QStringList{"--open", "good.asm", "err.asm"} << 2 << QByteArray()
        << QByteArray("orvex: --open takes one file and no others\n");
}

void BatchTest::options() {
    // With a display the old program took each option for a file and
    // opened its boxes and window; now none is shown and nothing is assembled.
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, stdoutHas);
    QFETCH(QByteArray, stderrHas);
    QProcess* p = start(args, Offscreen);
    const bool ended = p->waitForFinished(15000);
    if (!ended) p->kill();
    QVERIFY(ended);
    QCOMPARE(p->exitCode(), status);
    const QByteArray out = p->readAllStandardOutput(), err = p->readAllStandardError();
    // An empty expectation means that the stream must be empty, not that anything goes. A
    // non-empty one only has to occur somewhere in the text, so help can grow without changing the
    // rows.
    QVERIFY2(stdoutHas.isEmpty() ? out.isEmpty() : out.contains(stdoutHas), out.constData());
    QVERIFY2(stderrHas.isEmpty() ? err.isEmpty() : err.contains(stderrHas), err.constData());
    QCOMPARE(outputs(), QStringList());
}

QTEST_MAIN(BatchTest)
#include "tst_batch.moc"
