// The real dialogs, driven through their widgets: the print dialog of
// "Error Print" and batch mode's "Total errors" box.
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "frontend/dialogs.h"
#include "frontend/printdialog.h"
#include "support.h"

using namespace orvex::gui;
using namespace orvex::gui::test;

// Each private slot is one QtTest case. Where a slot has a _data partner, QtTest runs that first
// to build a table, then runs the slot once per row. A case installs a ModalWatch before it opens
// a dialog, because the opening call blocks until the dialog closes. The watch's callback reads
// the widgets and presses the keys, and its record of the windows seen is compared afterwards.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void printDialog_data();
    void printDialog();
    void printDialogOffersNoRange();
    void toFileAsksNothingMore_data();
    void toFileAsksNothingMore();
    void totalBoxShowsCaption_data();
    void totalBoxShowsCaption();
    void replaceQuestion_data();
    void replaceQuestion();
};

void DialogsTest::printDialog_data() {
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::addColumn<bool>("untick");
    QTest::addColumn<int>("choose");  // -1: leave the choice
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QString>("printer");
    const QStringList two = {"laser", "inkjet"};
    QTest::newRow("Enter saves to a file")
        << two << "inkjet" << false << -1 << true << true << "inkjet";
    QTest::newRow("unticked: the default printer")
        << two << "inkjet" << true << -1 << true << false << "inkjet";
    // Index 0 of the two printers is laser, so the choice has to override the default inkjet.
    QTest::newRow("unticked, another printer")
        << two << "inkjet" << true << 0 << true << false << "laser";
    QTest::newRow("no default: the first") << two << "" << true << -1 << true << false << "laser";
    QTest::newRow("no printer: Enter still saves")
        << QStringList() << "" << false << -1 << true << true << "";
    // With no OK to accept, printDialog() returns before it reads the last two columns, so their
    // values here have no effect.
    QTest::newRow("no printer, unticked: no OK")
        << QStringList() << "" << true << -1 << false << false << "";
}

void DialogsTest::printDialog() {
    QFETCH(QStringList, printers);
    QFETCH(QString, defaultPrinter);
    QFETCH(bool, untick);
    QFETCH(int, choose);
    QFETCH(bool, accepted);
    QFETCH(bool, toFile);
    QFETCH(QString, printer);
    PrintDialog1 dialog({printers, defaultPrinter, true});
    auto* box = dialog.findChild<QCheckBox*>("printToFile");
    auto* combo = dialog.findChild<QComboBox*>("printer");
    // A failed QVERIFY returns from the test, so the null pointers are not used below.
    QVERIFY(box && combo);
    // The box has to start ticked, since rows that leave it alone expect a file as the target.
    QVERIFY(box->isChecked());
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i) listed << combo->itemText(i);
    QCOMPARE(listed, printers);
    ModalWatch watch([&](QWidget* w) {
        if (untick) box->setChecked(false);
        if (choose >= 0) combo->setCurrentIndex(choose);
        press(w, Qt::Key_Return);
        // Return hides the dialog when OK accepts it. If the dialog is still visible, Escape has
        // to end exec(), or the test would hang.
        if (w->isVisible()) press(w, Qt::Key_Escape);  // OK refused: the only way out
    });
    QCOMPARE(dialog.exec() == QDialog::Accepted, accepted);
    QCOMPARE(watch.seen, QStringList{"orvex::gui::PrintDialog1"});
    if (!accepted) return;
    QCOMPARE(dialog.toFile(), toFile);
    // The printer is checked for file output too: the first row expects inkjet although toFile()
    // is true.
    QCOMPARE(dialog.printer(), printer);
}

void DialogsTest::printDialogOffersNoRange() {
    // The list is printed whole: no page numbers, no selection, no current page.
    PrintDialog1 dialog({{"laser"}, "laser", true});
    QVERIFY(dialog.findChildren<QSpinBox*>().isEmpty());
    QVERIFY(dialog.findChildren<QRadioButton*>().isEmpty());
    QCOMPARE(dialog.findChildren<QCheckBox*>().size(), 1);
    // Being the default button is what lets Enter accept the dialog in the other tests.
    QVERIFY(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isDefault());
}

void DialogsTest::toFileAsksNothingMore_data() {
    QTest::addColumn<bool>("untick");
    QTest::addColumn<int>("choice");
    // The enum travels as an int, a type that QtTest can store in a column and print without
    // registration.
    QTest::newRow("box ticked: to the save dialog") << false << int(PrintChoice::ToFile);
    QTest::newRow("box unticked: print") << true << int(PrintChoice::Print);
}

void DialogsTest::toFileAsksNothingMore() {
    // In a folder that holds an orvex.pdf and cannot be written, confirming
    // the dialog asks no question about files of its own.
    QFETCH(bool, untick);
    QFETCH(int, choice);
    QTemporaryDir dir;
    writeFile(dir.filePath("orvex.pdf"), "%PDF an earlier one");
    // Write permission goes after the PDF is in place, since creating the file needs it. The
    // execute bit stays so that the folder can still be entered.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QtDialogs dialogs;
    QPrinter printer;
    ModalWatch watch([&](QWidget* w) {
        // A message box has no such child, so the pointer is null there and the tick is skipped.
        if (auto* box = w->findChild<QCheckBox*>("printToFile"); box && untick)
            box->setChecked(false);
        if (qobject_cast<QMessageBox*>(w))
            press(w, Qt::Key_Escape);  // a question: the fault
        else
            press(w, Qt::Key_Return);
    });
    QString queue;
    const PrintChoice got = dialogs.print(nullptr, {{"laser"}, "laser", true}, printer, queue);
    // The folder and its permissions are restored before the first comparison, because a failed
    // QCOMPARE returns at once. Without write permission QTemporaryDir could not remove the PDF.
    QDir::setCurrent(before);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A question would add a second name to this list, so the comparison fails even though Escape
    // closed the box.
    QCOMPARE(watch.seen, QStringList{"orvex::gui::PrintDialog1"});
    QCOMPARE(int(got), choice);
    // The queue name is filled in for printing; for a file it must stay empty.
    QCOMPARE(queue, got == PrintChoice::Print ? QStringLiteral("laser") : QString());
    QCOMPARE(readFile(dir.filePath("orvex.pdf")), QByteArray("%PDF an earlier one"));
}

void DialogsTest::totalBoxShowsCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << "b.asm";
    QTest::newRow("long") << "monitor_rom_with_basic_interpreter_v2.asm";
    QTest::newRow("japanese") << "モニタプログラム改訂版第二版.asm";
}

void DialogsTest::totalBoxShowsCaption() {
    QFETCH(QString, caption);
    QtDialogs dialogs;
    int width = 0;
    QString text;
    ModalWatch watch([&](QWidget* w) {
        // The size is read while the box is still open, before Return closes it.
        width = w->width();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            text = box->text();
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
        }
        press(w, Qt::Key_Return);
    });
    dialogs.messageBox(nullptr, caption, "Total errors=3");
    QCOMPARE(watch.seen, QStringList{"QMessageBox"});
    QCOMPARE(text, QStringLiteral("Total errors=3"));
    // The caption in a bold title font, and at least 96 pixels for the
    // title bar's icon and its buttons.
    QFont title = QApplication::font();
    title.setBold(true);
    // A caption 300 pixels wide in the bold font needs a box of at least 396.
    const int needed = QFontMetrics(title).horizontalAdvance(caption) + 96;
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
}

void DialogsTest::replaceQuestion_data() {
    QTest::addColumn<QString>("answer");  // "Enter": the default button
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter: No, the default") << "Enter" << false;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("Yes clicked") << "Yes" << true;
    QTest::newRow("No clicked") << "No" << false;
}

void DialogsTest::replaceQuestion() {
    // The usual confirmation before a file is replaced: a warning with Yes
    // and No, where a hasty Enter keeps the file.
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QtDialogs dialogs;
    QString text;
    // Starting from NoIcon means the Warning expected at the end can come only from the box
    // itself.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalWatch watch([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        text = box->text();
        icon = box->icon();
        // Enter and Escape go through the keyboard to test the default and cancel buttons; the
        // other rows click a button directly.
        if (answer == "Enter")
            press(w, Qt::Key_Return);
        else if (answer == "Escape")
            press(w, Qt::Key_Escape);
        else
            box->button(answer == "Yes" ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    QCOMPARE(dialogs.question(nullptr, "Print to File: ", "x.err already exists."), yes);
    QCOMPARE(watch.seen, QStringList{"QMessageBox"});
    QCOMPARE(text, QStringLiteral("x.err already exists."));
    QCOMPARE(icon, QMessageBox::Warning);
}

// Supplies main(), which creates the application object that widgets need and then runs the slots.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
