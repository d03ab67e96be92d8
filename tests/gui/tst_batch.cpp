// Command-line batch mode: in-process through the Dialogs
// interface, and as a subprocess with the offscreen platform and with no
// display at all.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "frontend/batch.h"
#include "frontend/mainwindow.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

class BatchTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void names_data();
    void names();
    void inProcess_data();
    void inProcess();
    void boxBeforeNextFile();
    void missingAmongThree();
    void failedFileRetried();
    void offscreenClean();
    void offscreenBoxBlocks();
    void offscreenMissingOpensWindow();
    void headless_data();
    void headless();
    void headlessNoParameters();

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    std::string local(const QString& name) const { return path(name).toStdString(); }
    QProcess* start(const QStringList& args, bool display);
    QStringList outputs() const {
        return QDir(dir_.path()).entryList({"*.lst", "*.s19"}, QDir::Files, QDir::Name);
    }
};

void BatchTest::init() {
    QVERIFY(dir_.isValid());
    QDir d(dir_.path());
    d.removeRecursively();
    QVERIFY(QDir().mkpath(dir_.path() + "/sub"));
    writeFile(path("err.asm"), kErrSource);
    writeFile(path("good.asm"), kGoodSource);
    writeFile(path("prog.ASM"), kErrSource);  // for the parameter "prog"
    writeFile(path("clean.ASM"), kGoodSource);
    writeFile(path("sub/prog.src"), kErrSource);
    writeFile(path("dotted."), kErrSource);
    writeFile(path("zero.asm"), kZeroSource);
}

void BatchTest::names_data() {
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no extension") << "prog" << "prog.ASM" << "prog";
    QTest::newRow("extension kept") << "prog.asm" << "prog.asm" << "prog.asm";
    QTest::newRow("folder") << "/work/prog.src" << "/work/prog.src" << "prog.src";
    QTest::newRow("dot in folder only") << "rel.2/prog" << "rel.2/prog.ASM" << "prog";
    QTest::newRow("trailing dot") << "prog." << "prog." << "prog.";
}

void BatchTest::names() {
    QFETCH(QString, param);
    QFETCH(QString, source);
    QFETCH(QString, caption);
    QCOMPARE(QString::fromStdString(batchSourceName(param.toStdString())), source);
    QCOMPARE(QString::fromStdString(batchCaption(param.toStdString())), caption);
}

void BatchTest::inProcess_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("boxes");  // "caption|text"
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("clean") << QStringList{"good.asm"} << 0 << QStringList{} << QStringList{"good.lst", "good.s19"};
    QTest::newRow("no extension, errors") << QStringList{"prog"} << 1 << QStringList{"prog|Total errors=2"}
                                          << QStringList{"prog.lst", "prog.s19"};
    QTest::newRow("no extension, clean") << QStringList{"clean"} << 0 << QStringList{}
                                         << QStringList{"clean.lst", "clean.s19"};
    QTest::newRow("folder") << QStringList{"sub/prog.src"} << 1 << QStringList{"prog.src|Total errors=2"}
                            << QStringList{};
    QTest::newRow("trailing dot") << QStringList{"dotted."} << 1 << QStringList{"dotted.|Total errors=2"}
                                  << QStringList{"dotted.lst", "dotted.s19"};
    QTest::newRow("two files") << QStringList{"err.asm", "good.asm"} << 1 << QStringList{"err.asm|Total errors=2"}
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
    QVERIFY(w.batchResult().finished());
    QCOMPARE(w.batchResult().status, status);
    QStringList shown;
    for (const Box& b : dialogs.boxes) {
        QVERIFY(!b.critical);  // no icon
        shown << b.caption + "|" + b.text;
    }
    QCOMPARE(shown, boxes);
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
    QCOMPARE(w.findChild<QPlainTextEdit*>("Memo1")->toPlainText().toUtf8().replace("\n", "\r\n"), kErrMessages);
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
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(readFile(path("zero.s19")), kGoodObject);
}

QProcess* BatchTest::start(const QStringList& args, bool display) {
    auto* p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (display) env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(dir_.path());
    p->start(QStringLiteral(ORVEX_BIN), args);
    if (!p->waitForStarted()) qFatal("cannot start %s", ORVEX_BIN);
    return p;
}

void BatchTest::offscreenClean() {
    QProcess* p = start({"good.asm", "clean"}, true);
    QVERIFY(p->waitForFinished(30000));  // no box, no window: it ends by itself
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QCOMPARE(outputs(), QStringList({"clean.lst", "clean.s19", "good.lst", "good.s19"}));
    QCOMPARE(readFile(path("good.s19")), kGoodObject);
}

void BatchTest::offscreenBoxBlocks() {
    // With a display a file with errors gets a modal box, which waits for
    // its OK: the program does not end by itself, and the file after it is
    // not assembled meanwhile.  (The box's text is tested in-process.)
    QProcess* p = start({"err.asm", "good.asm"}, true);
    QVERIFY(!p->waitForFinished(2500));
    QVERIFY(QFile::exists(path("err.s19")));
    QVERIFY(!QFile::exists(path("good.lst")));
    p->kill();
    p->waitForFinished();
}

void BatchTest::offscreenMissingOpensWindow() {
    QProcess* p = start({"good.asm", "missing"}, true);
    QVERIFY(!p->waitForFinished(2500));  // the error box, then the window, wait for the user
    QVERIFY(QFile::exists(path("good.s19")));
    p->kill();
    p->waitForFinished();
}

void BatchTest::headless_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("stderrText");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("clean") << QStringList{"good.asm"} << 0 << QByteArray() << QStringList{"good.lst", "good.s19"};
    QTest::newRow("errors") << QStringList{"err.asm"} << 1 << QByteArray("err.asm: Total errors=2\n")
                            << QStringList{"err.lst", "err.s19"};
    QTest::newRow("no extension") << QStringList{"prog", "clean"} << 1 << QByteArray("prog: Total errors=2\n")
                                  << QStringList{"clean.lst", "clean.s19", "prog.lst", "prog.s19"};
    QTest::newRow("folder") << QStringList{"sub/prog.src"} << 1 << QByteArray("prog.src: Total errors=2\n")
                            << QStringList{};
    QTest::newRow("missing among three")
        << QStringList{"err.asm", "missing", "good.asm"} << 2
        << QByteArray("err.asm: Total errors=2\norvex: missing.ASM: No such file or directory\n")
        << QStringList{"err.lst", "err.s19"};
    QTest::newRow("zero divisor") << QStringList{"zero.asm"} << 2 << QByteArray("orvex: Zero divisor in line 3\n")
                                  << QStringList{"zero.lst", "zero.s19"};
    QTest::newRow("output is the source") << QStringList{"sub/prog.lst"} << 2
                                          << QByteArray("orvex: sub/prog.lst: the listing would replace the source file\n")
                                          << QStringList{};
    QTest::newRow("qt option is a file name") << QStringList{"-platform"} << 2
                                              << QByteArray("orvex: -platform.ASM: No such file or directory\n")
                                              << QStringList{};
}

void BatchTest::headless() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, stderrText);
    QFETCH(QStringList, outputs);
    if (args == QStringList{"sub/prog.lst"}) writeFile(path("sub/prog.lst"), "source");
    QProcess* p = start(args, false);
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->readAllStandardError(), stderrText);
    QCOMPARE(p->readAllStandardOutput(), QByteArray());
    QCOMPARE(p->exitCode(), status);
    QCOMPARE(this->outputs(), outputs);
    if (args == QStringList{"sub/prog.src"}) QCOMPARE(readFile(path("sub/prog.s19")), kErrObject);
    if (args == QStringList{"sub/prog.lst"}) QCOMPARE(readFile(path("sub/prog.lst")), QByteArray("source"));
}

void BatchTest::headlessNoParameters() {
    QProcess* p = start({}, false);
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitCode(), 2);
    QVERIFY(p->readAllStandardError().contains("no display"));
}

QTEST_MAIN(BatchTest)
#include "tst_batch.moc"
