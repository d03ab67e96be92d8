// Sources in Shift-JIS: the message area shows their lines as written, and
// the saved error list carries their own bytes, as orvex-asm -e writes them.
#include <filesystem>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include "frontend/errorlist.h"
#include "frontend/mainwindow.h"
#include "frontend/sourcetext.h"
#include "support.h"

#include <QMimeData>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvex::gui;
using namespace orvex::gui::test;

namespace {

// Shift-JIS: テスト, ソース表示 (ソ and 表 end in the byte 5C, "\"), the NEC
// circled one ① of code page 932, and half-width ｱｲ.
const QByteArray kTest = "\x83\x65\x83\x58\x83\x67";
const QByteArray kSourceShow = "\x83\x5c\x81\x5b\x83\x58\x95\x5c\x8e\xa6";
const QByteArray kCircledOne = "\x87\x40";
const QByteArray kHalfWidth = "\xb1\xb2";

// Every faulty line carries Japanese text in its comment, one in UTF-8.
const QByteArray kSjisSource = "* " + kTest + "\r\n" +                        //
                               "        ORG $1000\r\n" +                      //
                               "        FOO     * " + kSourceShow + "\r\n" +  //
                               "        LDA UNDEF " + kCircledOne + "\r\n" +  //
                               "        LDB NOWHERE " + kHalfWidth + "\r\n" +
                               "        BAR     * \xe7\xa2\xba\xe8\xaa\x8d\r\n" +  // 確認 in UTF-8
                               "        END\r\n";

}  // namespace

class ShiftJisTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanupTestCase();
    void decode_data();
    void decode();
    void messageArea();
    void savedAsOrvexAsmWrites_data();
    void savedAsOrvexAsmWrites();
    void linesThatLookAlike();
    void fileNameInShiftJis_data();
    void fileNameInShiftJis();

  private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
};

void ShiftJisTest::cleanupTestCase() {
    // QTemporaryDir cannot see the Shift-JIS names it would have to remove.
    std::filesystem::remove_all(QFile::encodeName(dir_.path()).toStdString());
}

void ShiftJisTest::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("  LDA #5") << "  LDA #5";
    QTest::newRow("utf-8") << QByteArray("* \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88") << "* テスト";
    QTest::newRow("shift-jis") << "* " + kTest << "* テスト";
    QTest::newRow("shift-jis, 5C as second byte") << kSourceShow << "ソース表示";
    QTest::newRow("code page 932 only") << kCircledOne << "①";
    QTest::newRow("half-width katakana") << kHalfWidth << "ｱｲ";
    QTest::newRow("line cut inside a character") << "* " + kTest.left(5) << "* テス\uFFFD";
    QTest::newRow("neither: one character a byte") << QByteArray("* caf\xe9") << "* café";
    QTest::newRow("invalid second byte") << QByteArray("\x83\x20x") << "\u0083 x";
}

void ShiftJisTest::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeSourceLine(std::string_view(bytes.constData(), bytes.size())), text);
}

void ShiftJisTest::messageArea() {
    writeFile(path("sjis.asm"), kSjisSource);
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.chooseSource(path("sjis.asm"));
    w.Button2Click();
    const QStringList lines = w.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
    QCOMPARE(lines.size(), 10);  // four errors, each with its echo, the total, the last line end
    QCOMPARE(lines[1], "00003 1000                      FOO     * ソース表示");
    QVERIFY2(lines[3].endsWith("LDA UNDEF ①"), qPrintable(lines[3]));
    QVERIFY2(lines[5].endsWith("LDB NOWHERE ｱｲ"), qPrintable(lines[5]));
    QVERIFY2(lines[7].endsWith("BAR     * 確認"), qPrintable(lines[7]));
    QCOMPARE(lines[8], "Total errors=4");
}

void ShiftJisTest::savedAsOrvexAsmWrites_data() {
    QTest::addColumn<QString>("typed");  // typed at the end of the message area
    QTest::newRow("as assembled") << "";
    QTest::newRow("with a typed note") << "確認済み";
}

void ShiftJisTest::savedAsOrvexAsmWrites() {
    QFETCH(QString, typed);
    writeFile(path("sjis.asm"), kSjisSource);
    QProcess cli;
    cli.setWorkingDirectory(dir_.path());
    cli.start(QStringLiteral(ORVEX_ASM),
              {"-q", "--no-listing", "--no-object", "-e", "cli.err", "sjis.asm"});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 1);
    const QByteArray expected = readFile(path("cli.err"));
    QVERIFY(expected.contains(kSourceShow) && expected.contains(kCircledOne));

    QFile::remove(path("window.err"));  // a new file: nothing to confirm
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    dialogs.openAnswers.push_back(path("sjis.asm"));
    QTest::mouseClick(w.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    auto* memo = w.findChild<QPlainTextEdit*>("Memo1");
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText(typed);
    dialogs.printAnswers.push_back(PrintChoice::ToFile);
    dialogs.saveAnswers.push_back(path("window.err"));
    QTest::mouseClick(w.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    QVERIFY(dialogs.boxes.isEmpty());
    QCOMPARE(readFile(path("window.err")), expected + typed.toUtf8());
}

void ShiftJisTest::linesThatLookAlike() {
    // Code page 932 has some characters twice: NEC's EE EF and IBM's FA 40
    // both show as the small roman one.  Each line keeps its own bytes.
    SourceBytes shown;
    const QString nec = shown.show("* \xee\xef"), ibm = shown.show("* \xfa\x40");
    QCOMPARE(nec, "* ⅰ");
    QCOMPARE(ibm, nec);
    QCOMPARE(errorListBytes(nec + "\n" + ibm + "\n", shown),
             QByteArray("* \xee\xef\r\n* \xfa\x40\r\n"));
}

void ShiftJisTest::fileNameInShiftJis_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("FileName") << "FileName";
    QTest::newRow("dropped") << "dropped";
    QTest::newRow("--open") << "--open";
}

void ShiftJisTest::fileNameInShiftJis() {
    // An archive unpacked without conversion: テスト.asm in Shift-JIS bytes.
    // Qt cannot name it (its name comes out of Qt with U+FFFD); the window
    // keeps the bytes, shows the name in Japanese and assembles it.
    QFETCH(QString, how);
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    const std::string name = folder + "/" + kTest.toStdString();
    const int fd = ::open((name + ".asm").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, kGoodSource.constData(), size_t(kGoodSource.size())), kGoodSource.size());
    ::close(fd);
    ::unlink((name + ".lst").c_str());
    ::unlink((name + ".s19").c_str());

    FakeDialogs dialogs;
    MainWindow w(dialogs);
    if (how == "FileName") {
        dialogs.openAnswers.push_back(name + ".asm");  // the chooser answers with the bytes
        QTest::mouseClick(w.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    } else if (how == "dropped") {
        QMimeData data;
        data.setUrls({QUrl::fromEncoded(
            "file://" + QByteArray::fromStdString(name + ".asm").toPercentEncoding("/"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
    } else {
        w.chooseSourceBytes(name + ".asm");  // what main() does with --open's bytes
    }
    QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.boxes.value(0).text));
    QCOMPARE(w.findChild<QLineEdit*>("SrcFileEdit")->text(), dir_.path() + "/テスト.asm");
    QCOMPARE(w.findChild<QLineEdit*>("LstFileEdit")->text(), dir_.path() + "/テスト.lst");
    QCOMPARE(w.findChild<QLineEdit*>("ObjFileEdit")->text(), dir_.path() + "/テスト.s19");
    QTest::mouseClick(w.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.boxes.value(0).text));
    QCOMPARE(w.findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
             QStringLiteral("Total errors=0\n"));
    QFile object;
    const int ofd = ::open((name + ".s19").c_str(), O_RDONLY);
    QVERIFY(ofd >= 0);
    QVERIFY(object.open(ofd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
    QCOMPARE(object.readAll(), kGoodObject);
    struct stat st;
    QCOMPARE(::stat((name + ".lst").c_str(), &st), 0);
}

QTEST_MAIN(ShiftJisTest)
#include "tst_shiftjis.moc"
