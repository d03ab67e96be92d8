// Shared pieces of the window tests: dialogs that answer from a script, and
// small file helpers.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "frontend/dialogs.h"

namespace orvex::gui::test {

// A source with two faults (lines 3 and 4) and its outputs.
inline const QByteArray kErrSource =
    "        ORG $1000\r\nSTART   LDA #5\r\n        FOO\r\n        LDB UNDEF\r\n        BRA START\r\n"
    "        END\r\n";
inline const QByteArray kErrMessages =
    "Line 3:error Unknown opcode\r\n"
    "00003 1002                      FOO\r\n"
    "Line 4:error Undefined label\r\n"
    "00004 1002 F60000               LDB UNDEF\r\n"
    "Total errors=2\r\n";
inline const QByteArray kErrObject = "S10A10008605F6000020F94B\r\nS9030000FC\r\n";

// A source without faults.
inline const QByteArray kGoodSource = "        ORG $1000\r\nSTART   LDA #5\r\n        BRA START\r\n        END\r\n";
inline const QByteArray kGoodObject = "S1071000860520FC41\r\nS9030000FC\r\n";

// A zero divisor in line 3.
inline const QByteArray kZeroSource = " ORG $100\r\n LDA #4\r\n LDA #4/0\r\n NOP\r\n";

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

struct Box {
    QString caption, text;
    bool critical = false;  // error box (critical icon) or plain box (no icon)
};

// A file dialog's scripted answer: a name as text (taken in the local
// encoding) or as the system's bytes, or nothing (cancelled).
struct FileAnswer {
    std::optional<std::string> bytes;
    FileAnswer(std::nullopt_t) {}
    FileAnswer(const QString& name) : bytes(QFile::encodeName(name).toStdString()) {}
    FileAnswer(std::string name) : bytes(std::move(name)) {}
};

class FakeDialogs : public Dialogs {
  public:
    std::deque<FileAnswer> openAnswers, saveAnswers;
    std::deque<PrintChoice> printAnswers;
    QString printTo;  // the PDF file a "Print" answer sets the printer to
    QList<FileDialogRequest> openRequests, saveRequests;
    int printDialogs = 0;
    QList<PrintRequest> printRequests;
    QList<Box> boxes;
    std::function<void(const Box&)> onBox;  // runs while a box is "open"
    std::deque<bool> questionAnswers;       // Yes (true) or No; none left: No
    QList<Box> questions;
    QString printQueue;  // a "Print" answer with a queue instead of printTo: the printer's name

    std::optional<std::string> openFile(QWidget*, const FileDialogRequest& r) override {
        openRequests << r;
        return pop(openAnswers);
    }
    std::optional<std::string> saveFile(QWidget*, const FileDialogRequest& r) override {
        saveRequests << r;
        return pop(saveAnswers);
    }
    PrintChoice print(QWidget*, const PrintRequest& request, QPrinter& printer,
                      QString& queue) override {
        ++printDialogs;
        printRequests << request;
        PrintChoice c = printAnswers.empty() ? PrintChoice::Cancel : printAnswers.front();
        if (!printAnswers.empty()) printAnswers.pop_front();
        if (c == PrintChoice::Print && !printQueue.isEmpty()) {
            queue = printQueue;
        } else if (c == PrintChoice::Print) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
        }
        return c;
    }
    void errorBox(QWidget*, const QString& caption, const QString& text) override { box({caption, text, true}); }
    void messageBox(QWidget*, const QString& caption, const QString& text) override {
        box({caption, text, false});
    }

    bool question(QWidget*, const QString& caption, const QString& text) override {
        questions << Box{caption, text, false};
        const bool yes = !questionAnswers.empty() && questionAnswers.front();
        if (!questionAnswers.empty()) questionAnswers.pop_front();
        return yes;
    }

  private:
    void box(const Box& b) {
        boxes << b;
        if (onBox) onBox(b);
    }
    static std::optional<std::string> pop(std::deque<FileAnswer>& q) {
        std::optional<std::string> answer;
        if (!q.empty()) {
            answer = q.front().bytes;
            q.pop_front();
        }
        return answer;
    }
};

// Calls `act` on each modal window that comes up while a dialog runs, the
// first one and any after it, so that a test never hangs on a dialog.
class ModalWatch {
  public:
    explicit ModalWatch(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // A dialog that was closed and deleted is no longer last_, even
            // when the next one is built at its address.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == last_.data()) return;
            last_ = w;
            seen << QString::fromLatin1(w->metaObject()->className());
            act_(w);
        });
        timer_.start(20);
    }
    QStringList seen;

  private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

inline void press(QWidget* w, Qt::Key key) {
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key);
}

}  // namespace orvex::gui::test
