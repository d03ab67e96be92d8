// The print dialog of "Error Print": a printer choice and a "print to file"
// box ticked in advance; no page range, since the list is printed whole.
// Confirming with the box ticked asks nothing more here: the caller saves
// the list through its own save dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace orvex::gui {

struct PrintRequest {
    QStringList printers;    // the system's print queues
    QString defaultPrinter;  // selected at first; empty: the first one
    bool toFile = true;      // the box's state at first
};

class PrintDialog1 : public QDialog {
    Q_OBJECT

  public:
    explicit PrintDialog1(const PrintRequest& request, QWidget* parent = nullptr);
    bool toFile() const;
    QString printer() const;  // empty when there is none

  private:
    void updateOk();

    QComboBox* printers_ = nullptr;
    QCheckBox* toFile_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace orvex::gui
