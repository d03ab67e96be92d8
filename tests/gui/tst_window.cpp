// The window itself: controls, geometry, fonts, tab order, defaults.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "frontend/fonts.h"
#include "frontend/mainwindow.h"
#include "frontend/outersize.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

// Checks the main window from outside: its controls are looked up by object name and compared with
// fixed tables of geometry, captions, help texts, shortcuts and defaults. Qt Test runs the private
// slots in turn, and a slot with a matching _data function runs once for each row that function
// adds. The class has no fields, so the tests share no state; those that need a window build their
// own MainWindow on a FakeDialogs that records requests instead of asking a user. The dialogs
// object is declared first because the window refers to it and must be destroyed before it. Only
// tests that depend on focus, the frame or live resizing show the window; fitOnScreen and
// fontFallback test plain functions and build none.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void controls_data();
    void controls();
    void keepsPlacesOnResize();
    void caption();
    void icon_data();
    void icon();
    void outerGeometry();
    void fitOnScreen_data();
    void fitOnScreen();
    void help_data();
    void help();
    void shortcuts_data();
    void shortcuts();
    void defaults();
    void fonts();
    void fontFallback_data();
    void fontFallback();
    void memo();
    void tabOrder();
    void captionsFit();
    void appendLine_data();
    void appendLine();
};

// The column names and types here must match the QFETCH lines in controls(), since Qt Test pairs
// them at run time and not when compiling. Geometry is in the window's own coordinates, as x, y,
// width, height. An empty caption means that the edit or message area starts out blank.
void WindowTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label4") << "Label4" << "QLabel" << QRect(8, 24, 626, 19)
                            << "ORVEX 6809 cross assembler ver1.42";
    QTest::newRow("Label1") << "Label1" << "QLabel" << QRect(24, 80, 45, 12) << "ソース名";
    QTest::newRow("SrcFileEdit") << "SrcFileEdit" << "QLineEdit" << QRect(104, 80, 305, 20) << "";
    QTest::newRow("Button1") << "Button1" << "QPushButton" << QRect(512, 80, 75, 25) << "FileName";
    QTest::newRow("Label2") << "Label2" << "QLabel" << QRect(24, 112, 40, 12) << "リスト名";
    QTest::newRow("LstFileEdit") << "LstFileEdit" << "QLineEdit" << QRect(104, 112, 305, 20) << "";
    QTest::newRow("LstFileCB") << "LstFileCB" << "QCheckBox" << QRect(416, 112, 65, 17) << "リスト有";
    QTest::newRow("Button2") << "Button2" << "QPushButton" << QRect(512, 128, 75, 25) << "Assemble";
    QTest::newRow("Label3") << "Label3" << "QLabel" << QRect(24, 144, 72, 12) << "オブジェクト名";
    QTest::newRow("ObjFileEdit") << "ObjFileEdit" << "QLineEdit" << QRect(104, 144, 305, 20) << "";
    QTest::newRow("ObjFileCB") << "ObjFileCB" << "QCheckBox" << QRect(416, 144, 97, 17) << "オブジェクト有";
    QTest::newRow("Button3") << "Button3" << "QPushButton" << QRect(512, 176, 75, 25) << "Error Print";
    QTest::newRow("Label5") << "Label5" << "QLabel" << QRect(32, 208, 101, 16) << "Error summery";
    QTest::newRow("Memo1") << "Memo1" << "QPlainTextEdit" << QRect(32, 232, 569, 145) << "";
}

// Reads the visible text whatever the control's kind. QAbstractButton covers push buttons and
// check boxes alike. A kind not handled here yields "?", which matches no caption in the table, so
// a new kind of control fails the comparison instead of slipping through.
static QString captionOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return QStringLiteral("?");
}

void WindowTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    auto* c = w.findChild<QWidget*>(name);
    QVERIFY(c);
    // A direct child of the window has its geometry in window coordinates. Inside a nested
    // container the same numbers would mean another place.
    QCOMPARE(c->parentWidget(), &w);
    // className() names the most derived class that has its own meta-object, so replacing a
    // control with a Q_OBJECT subclass fails here even though the lookup by QWidget still finds
    // it.
    QCOMPARE(QString::fromLatin1(c->metaObject()->className()), kind);
    QCOMPARE(c->geometry(), geometry);
    QCOMPARE(captionOf(c), caption);
    QVERIFY(c->isEnabled());
}

// Records where the direct children are, then makes the window larger and compares again. A layout
// that stretched or moved a control would show up as a changed rectangle.
void WindowTest::keepsPlacesOnResize() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QHash<QString, QRect> before;
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) before[c->objectName()] = c->geometry();
    // One entry for each of the 14 rows in controls_data(). The hash is keyed by object name, so
    // two children with the same name, or two without one, would collapse into one entry and
    // change the count. Adding a control to the window means raising this number.
    QCOMPARE(before.size(), 14);
    w.resize(900, 700);
    QCoreApplication::processEvents();
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QCOMPARE(c->geometry(), before[c->objectName()]);
    // Resizable, but never below what the controls take: every button and
    // box stays whole in the window.
    w.resize(300, 200);
    // The size asked for, 300 x 200, is below the minimum, so Qt clamps it and the window ends up
    // at exactly minimumSize().
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), w.minimumSize());
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(c)) continue;  // captions count by their text
        QVERIFY2(w.rect().contains(c->geometry()), qPrintable(c->objectName()));
    }
    QVERIFY(w.minimumWidth() < 648 && w.minimumHeight() < 404);  // the window fits its frame
}

void WindowTest::caption() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    QCOMPARE(w.windowTitle(), QStringLiteral("ORVEX"));
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
}

void WindowTest::icon_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256}) QTest::addRow("%d px", size) << size;
}

void WindowTest::icon() {
    // Drawn for each size, not scaled down: the label's yellow shows even at 16 pixels.
    QFETCH(int, size);
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    // Asking for a pixmap alone would not prove that the size exists, since QIcon can scale a
    // larger one down. The list of available sizes shows that the icon really carries it.
    QVERIFY(w.windowIcon().availableSizes().contains(QSize(size, size)));
    const QImage image = w.windowIcon().pixmap(size, size).toImage();
    int label = 0;
    QRect bounds;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Yellow is strong red and green with little blue. The limit on blue keeps white and
            // light grey out of the count. The union below starts from a null rectangle, so the
            // first hit sets the bounds and later ones widen them.
            if (c.red() > 200 && c.green() > 150 && c.blue() < 120) {
                ++label;
                bounds |= QRect(x, y, 1, 1);
            }
        }
    QVERIFY2(label >= size / 2, qPrintable(QString::number(label)));
    // Below 32 pixels digits would blur: the label is one solid plate, at
    // least half the icon wide, in its middle.
    if (size < 32) {
        // As many yellow pixels as the bounding box has places means that no place in the box is
        // missing, so the plate is a filled rectangle without digits or gaps.
        QCOMPARE(label, bounds.width() * bounds.height());
        QVERIFY2(bounds.width() >= size / 2, qPrintable(QString::number(bounds.width())));
        // The margins left and right must be equal. QRect::right() is the last column inside, so
        // at 16 pixels a plate from column 3 to column 12 passes: 16 - 1 - 12 = 3.
        QCOMPARE(bounds.left(), size - 1 - bounds.right());
    }
}

void WindowTest::outerGeometry() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // At its place where the screen has room for it, else moved onto it.
    const QRect screen = w.screen()->availableGeometry();
    // The size is compared before the position and without regard to the screen, so this test
    // needs a screen with at least 648 x 429 free. Smaller screens are covered by the rows of
    // fitOnScreen_data().
    QCOMPARE(w.frameGeometry().size(), QSize(648, 429));
    if (screen.contains(QRect(208, 107, 648, 429)))
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(208, 107));
    else
        QVERIFY2(screen.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 on %3x%4")
                                                                    .arg(w.x())
                                                                    .arg(w.y())
                                                                    .arg(screen.width())
                                                                    .arg(screen.height())));
}

// The wanted place is always 208,107, so the right edge falls at 208 + 648 = 856 and the bottom
// edge at 107 + 429 = 536. Where an edge lies beyond the free area, the window moves back just far
// enough: on 800 x 600 the left becomes 800 - 648 = 152 while the top stays at 107. A null screen
// rectangle leaves the window where it was.
void WindowTest::fitOnScreen_data() {
    QTest::addColumn<QRect>("screen");   // its free area
    QTest::addColumn<QSize>("minimum");  // the smallest the window may be, frame included
    QTest::addColumn<QRect>("outer");    // where the 648 x 429 window goes, and its size
    const QSize small(400, 300);
    QTest::newRow("room enough") << QRect(0, 0, 1280, 1024) << small << QRect(208, 107, 648, 429);
    QTest::newRow("exactly enough") << QRect(0, 0, 856, 536) << small << QRect(208, 107, 648, 429);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << small << QRect(152, 107, 648, 429);
    // The free area runs from 30 to 530 downwards, so the bottom edge at 536 is 6 too low and the
    // top moves from 107 to 101.
    QTest::newRow("panel on top") << QRect(0, 30, 1024, 500) << small << QRect(208, 101, 648, 429);
    QTest::newRow("second screen to the right")
        << QRect(1920, 0, 1024, 768) << small << QRect(1920, 107, 648, 429);
    QTest::newRow("no screen known") << QRect() << small << QRect(208, 107, 648, 429);
    // At 2x on 1280 x 1024 the screen is 640 x 512 of the window's pixels:
    // narrower than the window, wider than its minimum.
    QTest::newRow("2x on 1280 x 1024")
        << QRect(0, 0, 640, 512) << QSize(611, 410) << QRect(0, 83, 640, 429);
    QTest::newRow("2x on 1280 x 1024, exactly the minimum")
        << QRect(0, 0, 640, 512) << QSize(640, 410) << QRect(0, 83, 640, 429);
    // The area is 600 wide, less than 648 but more than the minimum of 590, so the window takes
    // the full 600 and starts at the panel's edge, 40. Its height still fits and only the top
    // moves, to 512 - 429 = 83.
    QTest::newRow("2x, panel on the left")
        << QRect(40, 0, 600, 512) << QSize(590, 410) << QRect(40, 83, 600, 429);
    // Neither direction can hold the minimum, so the window keeps 611 x 410 and runs over the
    // right and bottom edges. Its top left corner stays on the screen, which keeps the start of
    // the title bar in reach.
    QTest::newRow("2x on 1024 x 768: the minimum does not fit")
        << QRect(0, 0, 512, 384) << QSize(611, 410) << QRect(0, 0, 611, 410);
    // Width and height are settled separately: the width fits and keeps both 208 and 648, while
    // the height drops to the minimum of 410 and the top goes to 0.
    QTest::newRow("wider than the window, lower than its minimum")
        << QRect(0, 0, 1024, 300) << QSize(611, 410) << QRect(208, 0, 648, 410);
}

void WindowTest::fitOnScreen() {
    QFETCH(QRect, screen);
    QFETCH(QSize, minimum);
    QFETCH(QRect, outer);
    // The qualified name is needed: inside this class a bare fitOnScreen would find the test slot
    // itself, which takes no arguments.
    QCOMPARE(orvex::gui::fitOnScreen(QRect(208, 107, 648, 429), screen, minimum), outer);
}

// An empty shortcut means that none is looked for in the tooltip, not that the tooltip must lack
// one. The labels have no rows, since help() leaves them out.
void WindowTest::help_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shortcut");  // named in its tooltip
    QTest::newRow("Button1") << "Button1"
                             << "Ctrl+O";
    QTest::newRow("Button2") << "Button2"
                             << "Ctrl+Return";
    QTest::newRow("Button3") << "Button3"
                             << "Ctrl+P";
    QTest::newRow("SrcFileEdit") << "SrcFileEdit"
                                 << "";
    QTest::newRow("LstFileEdit") << "LstFileEdit"
                                 << "";
    QTest::newRow("ObjFileEdit") << "ObjFileEdit"
                                 << "";
    QTest::newRow("LstFileCB") << "LstFileCB"
                               << "";
    QTest::newRow("ObjFileCB") << "ObjFileCB"
                               << "";
    QTest::newRow("Memo1") << "Memo1"
                           << "";
}

void WindowTest::help() {
    // Every control says in English what it does, to the mouse and to a
    // screen reader; no two controls share a name.
    QFETCH(QString, control);
    QFETCH(QString, shortcut);
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    auto* c = w.findChild<QWidget*>(control);
    QVERIFY(c);
    const QString tip = c->toolTip(), name = c->accessibleName();
    QVERIFY2(tip.size() > 15, qPrintable(tip));
    QVERIFY(!name.isEmpty());
    for (const QString& text : {tip, name})
        for (QChar ch : text) QVERIFY2(ch.unicode() < 0x80, qPrintable(text));  // English
    // The shortcut must stand in parentheses, as in "(Ctrl+O)", so a tooltip that merely mentions
    // the key elsewhere does not pass.
    if (!shortcut.isEmpty()) QVERIFY2(tip.contains("(" + shortcut + ")"), qPrintable(tip));
    for (QWidget* other : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != c && !qobject_cast<QLabel*>(other)) QVERIFY(other->accessibleName() != name);
}

// Return and the keypad's Enter are different keys to Qt and each needs its own binding, hence two
// rows with the same effect.
void WindowTest::shortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("does");
    QTest::newRow("Ctrl+O: FileName") << int(Qt::Key_O) << "open dialog";
    QTest::newRow("Ctrl+Return: Assemble") << int(Qt::Key_Return) << "assembled";
    QTest::newRow("Ctrl+Enter: Assemble") << int(Qt::Key_Enter) << "assembled";
    QTest::newRow("Ctrl+P: Error Print") << int(Qt::Key_P) << "print dialog";
}

void WindowTest::shortcuts() {
    // Wherever the focus is, also in the message area.
    QFETCH(int, key);
    QFETCH(QString, does);
    // A fresh folder for each row, so that an err.lst left by an earlier row cannot pass for the
    // result of this one.
    QTemporaryDir dir;
    writeFile(dir.filePath("err.asm"), kErrSource);
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    // Focus is only given out in an active window. Without this wait focusWidget() could be null
    // when the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.chooseSource(dir.filePath("err.asm"));
    w.findChild<QWidget*>("Memo1")->setFocus();
    // The key goes to the focused message area, an editor with key bindings of its own, so the
    // test also shows that the editor does not swallow the shortcut.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    // Each row checks all the effects, the expected one and the absence of the others. The source
    // was set through chooseSource(), so an open request can only come from the shortcut.
    QCOMPARE(dialogs.openRequests.size(), does == "open dialog" ? 1 : 0);
    QCOMPARE(dialogs.printDialogs, does == "print dialog" ? 1 : 0);
    QCOMPARE(w.errorCount(), does == "assembled" ? 2 : 0);
    QCOMPARE(QFile::exists(dir.filePath("err.lst")), does == "assembled");
}

void WindowTest::defaults() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    QVERIFY(w.findChild<QCheckBox*>("LstFileCB")->isChecked());
    QVERIFY(w.findChild<QCheckBox*>("ObjFileCB")->isChecked());
    QVERIFY(!w.fileSelected());
    // Before a first run the batch result already counts as finished with status 0, so code that
    // asks early sees neither a pending run nor a failure.
    QVERIFY(w.batchResult().finished());
    QCOMPARE(w.batchResult().status, 0);
    QVERIFY(dialogs.boxes.isEmpty());
    for (const char* edit : {"SrcFileEdit", "LstFileEdit", "ObjFileEdit"}) {
        QVERIFY(w.findChild<QLineEdit*>(edit)->text().isEmpty());
        QVERIFY(!w.findChild<QLineEdit*>(edit)->isReadOnly());
    }
    QVERIFY(w.findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
    QCOMPARE(w.palette().color(QPalette::Window), w.palette().color(QPalette::Button));
}

void WindowTest::fonts() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    QCOMPARE(w.font().pixelSize(), 12);
    QCOMPARE(w.findChild<QLabel*>("Label4")->font().pixelSize(), 19);
    QCOMPARE(w.findChild<QLabel*>("Label5")->font().pixelSize(), 16);
    QCOMPARE(w.findChild<QLabel*>("Label1")->font().pixelSize(), 12);
    const QFont memo = w.findChild<QPlainTextEdit*>("Memo1")->font();
    QCOMPARE(memo.pixelSize(), 12);
    QVERIFY(memo.fixedPitch());
    // IPAGothic is "dual" width to fontconfig (half- and full-width), so
    // QFontInfo does not call it fixed: measure the half-width characters.
    const QFontMetrics fm(memo);
    // A narrow and a wide letter must take the same room, otherwise the columns of the echoed
    // source lines would not line up.
    QCOMPARE(fm.horizontalAdvance("iiii"), fm.horizontalAdvance("WWWW"));
    QCOMPARE(fm.horizontalAdvance("...."), fm.horizontalAdvance("0000"));
    if (QFontDatabase::families().contains("IPAGothic")) {
        QCOMPARE(memo.family(), QStringLiteral("IPAGothic"));
        QCOMPARE(w.font().family(), QStringLiteral("IPAPGothic"));
    }
}

// The star is part of the made-up family name and stands in for a real pitch query; the lambda in
// fontFallback() looks for it. The wanted family wins if it is installed, even where the lambda
// would not call it fixed, as with IPAGothic. Otherwise the choice comes from the Japanese
// families.
void WindowTest::fontFallback_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("japanese");  // fixed-pitch ones marked with a trailing *
    QTest::addColumn<QString>("chosen");
    const QStringList ipa = {"DejaVu Sans", "IPAGothic", "IPAPGothic"};
    const QStringList noto = {"Noto Sans CJK JP", "Noto Sans Mono CJK JP*"};
    QTest::newRow("IPA installed") << "IPAPGothic" << false << ipa << QStringList{"IPAGothic", "IPAPGothic"}
                                   << "IPAPGothic";
    QTest::newRow("IPA fixed installed") << "IPAGothic" << true << ipa << QStringList{"IPAGothic"} << "IPAGothic";
    QTest::newRow("other CJK, proportional") << "IPAPGothic" << false << QStringList{"DejaVu Sans"} << noto
                                             << "Noto Sans CJK JP";
    QTest::newRow("other CJK, fixed") << "IPAGothic" << true << QStringList{"DejaVu Sans"} << noto
                                      << "Noto Sans Mono CJK JP*";
    // The two needs are not symmetric: captions accept a fixed face when there is nothing else,
    // but the message area refuses a proportional one and gets an empty name instead.
    QTest::newRow("only a fixed CJK face, for captions") << "IPAPGothic" << false << QStringList{}
                                                         << QStringList{"VL Gothic*"} << "VL Gothic*";
    QTest::newRow("only a proportional CJK face, for the message area")
        << "IPAGothic" << true << QStringList{} << QStringList{"Takao PGothic"} << "";
    QTest::newRow("no CJK face") << "IPAPGothic" << false << QStringList{"DejaVu Sans"} << QStringList{} << "";
}

void WindowTest::fontFallback() {
    QFETCH(QString, wanted);
    QFETCH(bool, fixed);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, japanese);
    QFETCH(QString, chosen);
    QCOMPARE(chooseFamily(wanted, fixed, installed, japanese, [](const QString& f) { return f.endsWith('*'); }),
             chosen);
}

void WindowTest::memo() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    auto* m = w.findChild<QPlainTextEdit*>("Memo1");
    QCOMPARE(m->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!m->isReadOnly());
}

void WindowTest::tabOrder() {
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Button1 closes the list again to show that Tab wraps round after the ninth control. Memo1
    // being second also proves that Tab leaves the message area; if it typed a tab character
    // there, the focus would stay and the next comparison would fail.
    const QStringList order = {"Button1",     "Memo1",       "Button2",   "Button3",  "SrcFileEdit",
                               "LstFileEdit", "ObjFileEdit", "LstFileCB", "ObjFileCB", "Button1"};
    w.findChild<QWidget*>(order[0])->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), order[0]);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
}

void WindowTest::captionsFit() {
    // The substitute typeface is condensed where a caption would be cut off.
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    for (QLabel* l : w.findChildren<QLabel*>()) {
        const int wide = QFontMetrics(l->font()).horizontalAdvance(l->text());
        // One pixel of overhang is allowed. Label3 shows why width matters: its seven characters
        // at a full 12 pixels each would need 84, but the label is 72 wide.
        QVERIFY2(wide <= l->width() + 1, qPrintable(l->objectName() + ": " + QString::number(wide)));
    }
}

// An appended line always ends with a line end, and text left open by the user is closed first, so
// "note" and "X" become two lines and not "noteX". In the last row the single byte E9 at the end
// is not valid UTF-8, so it is read as one character, é.
void WindowTest::appendLine_data() {
    QTest::addColumn<QString>("before");  // what the user left in the message area
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty area") << "" << QByteArray("Total errors=0") << "Total errors=0\n";
    QTest::newRow("after a line end") << "note\n" << QByteArray("X") << "note\nX\n";
    QTest::newRow("open line closed first") << "note" << QByteArray("X") << "note\nX\n";
    QTest::newRow("utf-8 source line") << "" << QByteArray("* \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88") << "* テスト\n";
    QTest::newRow("latin-1 source line") << "" << QByteArray("* caf\xe9") << "* café\n";
}

void WindowTest::appendLine() {
    QFETCH(QString, before);
    QFETCH(QByteArray, line);
    QFETCH(QString, after);
    FakeDialogs dialogs;
    MainWindow w(dialogs);
    auto* m = w.findChild<QPlainTextEdit*>("Memo1");
    m->setPlainText(before);
    w.appendLine(std::string_view(line.constData(), line.size()));
    QCOMPARE(m->toPlainText(), after);
    // Both switches start on and follow their own check box: clearing the listing box must leave
    // the object switch alone.
    QVERIFY(w.listingOn() && w.objectOn());
    w.findChild<QCheckBox*>("LstFileCB")->setChecked(false);
    QVERIFY(!w.listingOn() && w.objectOn());
    w.findChild<QCheckBox*>("ObjFileCB")->setChecked(false);
    QVERIFY(!w.objectOn());
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
