/*
 * Fills the printer choice and the box from the request, then enables OK only while the box is
 * ticked or a printer exists; toFile() and printer() read the widgets directly, so no separate
 * result is stored.
 */
#include "frontend/printdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::gui {

PrintDialog1::PrintDialog1(const PrintRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintDialog1"));
    setWindowTitle(QStringLiteral("Print"));
    printers_ = new QComboBox(this);
    printers_->setObjectName(QStringLiteral("printer"));
    printers_->addItems(request.printers);
    const qsizetype preset = request.printers.indexOf(request.defaultPrinter);
    // indexOf gives -1 for a default that is not in the list; the combo box then stays on entry 0,
    // which addItems selected.
    if (preset >= 0) printers_->setCurrentIndex(int(preset));
    printers_->setEnabled(!request.printers.isEmpty());
    toFile_ = new QCheckBox(QStringLiteral("Print to file"), this);
    toFile_->setObjectName(QStringLiteral("printToFile"));
    toFile_->setChecked(request.toFile);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(toFile_, &QCheckBox::toggled, this, &PrintDialog1::updateOk);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Printer:"), printers_);
    form->addRow(QString(), toFile_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // setChecked ran before toggled was connected, so the first state is applied here: with no
    // printers and the box unticked, OK starts disabled.
    updateOk();
}

bool PrintDialog1::toFile() const { return toFile_->isChecked(); }

// Still names the selected queue while the box is ticked, so toFile() decides whether it matters.
QString PrintDialog1::printer() const { return printers_->currentText(); }

// Without the box ticked there must be a printer to print on.
void PrintDialog1::updateOk() { ok_->setEnabled(toFile() || printers_->count() > 0); }

}  // namespace orvex::gui
