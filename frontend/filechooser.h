// The file dialog of FileName and of Print to file.  It reads folders
// itself, by their bytes, so that names that are not valid UTF-8 (the
// Shift-JIS names of old archives) are listed, shown readably and chosen
// with their own bytes; Qt's file dialog cannot see them.
#pragma once

#include <string>
#include <vector>

#include <QDialog>
#include <QRegularExpression>

#include "frontend/dialogs.h"
#include "frontend/folderlist.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvex::gui {

class FileChooser : public QDialog {
    Q_OBJECT

  public:
    enum class Mode { Open, Save };

    FileChooser(Mode mode, const FileDialogRequest& request, QWidget* parent = nullptr);

    // Once accepted: the chosen file's full name, as the system names it.
    const std::string& chosen() const { return chosen_; }
    // The folder being listed.
    const std::string& folder() const { return folder_; }

    // Lists `folder`; when it cannot be read, says why and stays where it was.
    bool enter(const std::string& folder);

  public slots:
    // Open or Save: takes the name in the "File name" box.  A folder is
    // entered; anything else is the answer, whether it exists or not.
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillLookIn();
    void fillList();
    void takeFilter(int index);
    void activate(QTreeWidgetItem* item);
    void selectionChanged();
    void goUp();
    // The answer: `path`, with the default suffix where its name has none.
    void finish(std::string path);
    // A typed name part by part: as the system names it where that exists,
    // else the entry of its folder shown as typed, else the local encoding.
    std::string resolve(const QString& typed) const;

    Mode mode_;
    QString defaultSuffix_;
    std::string proposed_;  // the proposed name's bytes, without a folder
    std::string folder_;
    std::vector<FolderEntry> entries_;
    std::vector<QRegularExpression> patterns_;
    std::string chosen_;

    QComboBox* lookIn_;
    QToolButton* up_;
    QTreeWidget* list_;
    QLineEdit* name_;
    QComboBox* types_;
    QDialogButtonBox* buttons_;
};

}  // namespace orvex::gui
