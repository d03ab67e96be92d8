/*
 * Lets the user pick a file name in a dialog that shows one folder at a time, and keeps that name
 * as the bytes it has on disk. folder_ and entries_ belong together: the constructor sets them
 * first, and later only enter replaces them, after which fillLookIn and fillList redraw from them.
 * A list entry carries its own bytes beside the text shown; typed text is turned into bytes by
 * resolve. Both ways of choosing, activating an entry and pressing the button, end in finish,
 * which stores the result in chosen_ and closes the dialog.
 */
#include "frontend/filechooser.h"

#include <algorithm>

#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <sys/stat.h>

#include "frontend/filenames.h"
#include "platform/samefile.h"

namespace orvex::gui {

namespace {

// Each list item holds, in column 0, its name's bytes and whether it is a folder. The shown text
// cannot stand in for the bytes, since two names may show alike.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

std::string local(const QString& text) { return QFile::encodeName(text).toStdString(); }

// lstat does not follow a symbolic link, so a link whose target is gone still counts as an
// existing name.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string itemBytes(const QTreeWidgetItem* item) {
    return item->data(0, kBytesRole).toByteArray().toStdString();
}

bool isFolderItem(const QTreeWidgetItem* item) { return item->data(0, kFolderRole).toBool(); }

// The patterns of a Qt name filter, "Description (*.asm *.s09)".
std::vector<QRegularExpression> filterPatterns(const QString& filter) {
    QString inside = filter;
    // The last pair of parentheses is used, so "Source (old) (*.asm *.s09)" gives the two patterns
    // *.asm and *.s09. A filter without parentheses is itself split at its spaces.
    const qsizetype open = filter.lastIndexOf(u'('), close = filter.lastIndexOf(u')');
    if (open >= 0 && close > open) inside = filter.mid(open + 1, close - open - 1);
    std::vector<QRegularExpression> out;
    for (const QString& p : inside.split(u' ', Qt::SkipEmptyParts))
        out.emplace_back(QRegularExpression::wildcardToRegularExpression(p),
                         QRegularExpression::CaseInsensitiveOption);
    return out;
}

}  // namespace

FileChooser::FileChooser(Mode mode, const FileDialogRequest& request, QWidget* parent)
    : QDialog(parent), mode_(mode), defaultSuffix_(request.defaultSuffix),
      proposed_(request.proposedName) {
    setWindowTitle(!request.title.isEmpty() ? request.title
                   : mode == Mode::Open     ? QStringLiteral("Open")
                                            : QStringLiteral("Save As"));

    lookIn_ = new QComboBox(this);
    lookIn_->setObjectName(QStringLiteral("lookIn"));
    lookIn_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lookIn_->setMinimumContentsLength(20);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("upButton"));
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    up_->setToolTip(QStringLiteral("Parent folder (Alt+Up, or Backspace in the list)"));
    up_->setAccessibleName(QStringLiteral("Parent folder"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("fileList"));
    list_->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date Modified")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setStretchLastSection(false);
    list_->setAccessibleName(QStringLiteral("Folders and files"));
    list_->installEventFilter(this);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("fileName"));
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("fileTypes"));
    types_->addItems(request.nameFilters);

    buttons_ = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* ok =
        buttons_->addButton(mode == Mode::Open ? QStringLiteral("&Open") : QStringLiteral("&Save"),
                            QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons_->addButton(QDialogButtonBox::Cancel);

    auto* lookInLabel = new QLabel(QStringLiteral("Look &in:"), this);
    lookInLabel->setBuddy(lookIn_);
    auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    nameLabel->setBuddy(name_);
    auto* typesLabel = new QLabel(QStringLiteral("Files of type:"), this);
    typesLabel->setBuddy(types_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lookInLabel, 0, 0);
    grid->addWidget(lookIn_, 0, 1);
    grid->addWidget(up_, 0, 2);
    grid->addWidget(list_, 1, 0, 1, 3);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(name_, 2, 1);
    grid->addWidget(typesLabel, 3, 0);
    grid->addWidget(types_, 3, 1);
    grid->addWidget(buttons_, 2, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setTabOrder(lookIn_, up_);
    setTabOrder(up_, list_);
    setTabOrder(list_, name_);
    setTabOrder(name_, types_);
    setTabOrder(types_, buttons_);
    resize(620, 400);

    connect(buttons_, &QDialogButtonBox::accepted, this, &FileChooser::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &FileChooser::reject);
    connect(up_, &QToolButton::clicked, this, &FileChooser::goUp);
    // `activated` comes only from the user's choice, so the clearing and refilling in fillLookIn
    // does not lead back into enter. The folder's bytes are copied out first, because enter
    // empties this box.
    connect(lookIn_, &QComboBox::activated, this,
            [this](int index) { enter(lookIn_->itemData(index).toByteArray().toStdString()); });
    connect(list_, &QTreeWidget::itemActivated, this, &FileChooser::activate);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &FileChooser::selectionChanged);

    if (!proposed_.empty()) name_->setText(showName(proposed_));
    if (request.selectedFilter >= 0 && request.selectedFilter < types_->count())
        types_->setCurrentIndex(request.selectedFilter);
    // Set by hand because takeFilter is connected only afterwards: called earlier, it would fill
    // the list before entries_ has been read.
    patterns_ = filterPatterns(types_->currentText());
    connect(types_, &QComboBox::currentIndexChanged, this, &FileChooser::takeFilter);

    // The folder asked for, else the current one, as Qt's dialog does.
    std::string error;
    const std::string start = absoluteName(request.directory);
    if (auto entries = readFolder(start, error)) {
        folder_ = start;
        entries_ = std::move(*entries);
    } else {
        folder_ = absoluteName(".");
        // If the current folder cannot be read either, the dialog still opens, with an empty list
        // and no message box.
        entries_ = readFolder(folder_, error).value_or(std::vector<FolderEntry>{});
    }
    fillLookIn();
    fillList();
    name_->setFocus();
}

// The new folder is read before any member changes, so after a failure the dialog still shows the
// old folder and its list. The name box is left alone, which lets a typed name survive a change of
// folder.
bool FileChooser::enter(const std::string& folder) {
    const std::string target = absoluteName(folder);
    std::string error;
    auto entries = readFolder(target, error);
    if (!entries) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("%1\ncannot be opened: %2.")
                                 .arg(showName(target), QString::fromLocal8Bit(error.c_str())));
        return false;
    }
    folder_ = target;
    entries_ = std::move(*entries);
    fillLookIn();
    fillList();
    return true;
}

void FileChooser::fillLookIn() {
    lookIn_->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    // Lists the folder and then each one above it: "/usr/share/doc" gives itself, "/usr/share",
    // "/usr" and "/". The loop relies on parentFolder arriving at "/" or ".".
    for (std::string p = folder_;; p = parentFolder(p)) {
        lookIn_->addItem(icon, showName(p), QByteArray::fromStdString(p));
        if (p == "/" || p == ".") break;
    }
    lookIn_->setCurrentIndex(0);
    up_->setEnabled(folder_ != "/");
}

void FileChooser::fillList() {
    struct Row {
        // Points into entries_, which must not change while the rows are in use.
        const FolderEntry* entry;
        QString shown;
    };
    std::vector<Row> rows;
    for (const FolderEntry& e : entries_) {
        if (e.name.empty() || e.name[0] == '.') continue;  // hidden, as in Qt's dialog
        QString shown = showName(e.name);
        // Folders pass whatever the filter says, so that the user can still move through them;
        // without patterns every file passes too.
        if (!e.folder && !patterns_.empty() &&
            std::none_of(patterns_.begin(), patterns_.end(),
                         [&](const QRegularExpression& re) { return re.match(shown).hasMatch(); }))
            continue;
        rows.push_back({&e, std::move(shown)});
    }
    QCollator collator;
    // Digits compare as numbers, so "part2" comes before "part10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        if (a.entry->folder != b.entry->folder) return a.entry->folder;
        const int c = collator.compare(a.shown, b.shown);
        // Names the collator holds equal, such as "A.asm" and "a.asm", are ordered by their bytes,
        // so their order does not vary from one filling to the next.
        return c != 0 ? c < 0 : a.entry->name < b.entry->name;
    });

    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QLocale locale;
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, row.shown);
        item->setIcon(0, row.entry->folder ? folderIcon : fileIcon);
        item->setData(0, kBytesRole, QByteArray::fromStdString(row.entry->name));
        item->setData(0, kFolderRole, row.entry->folder);
        // A negative size, like a zero time below, leaves its column blank.
        if (row.entry->size >= 0) {
            item->setText(1, locale.formattedDataSize(row.entry->size));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (row.entry->modified != 0)
            item->setText(2, locale.toString(QDateTime::fromSecsSinceEpoch(row.entry->modified),
                                             QLocale::ShortFormat));
        items << item;
    }
    list_->addTopLevelItems(items);
    list_->resizeColumnToContents(1);
    list_->resizeColumnToContents(2);
}

// Filters the entries already in memory; the folder is not read again.
void FileChooser::takeFilter(int index) {
    patterns_ = filterPatterns(types_->itemText(index));
    fillList();
}

void FileChooser::activate(QTreeWidgetItem* item) {
    if (!item) return;
    if (isFolderItem(item)) {
        // enter refills the list and so deletes `item`, which must not be used after this call.
        enter(joinName(folder_, itemBytes(item)));
        return;
    }
    name_->setText(item->text(0));
    finish(joinName(folder_, itemBytes(item)));
}

// Selecting a folder leaves the name box as it is, so a name typed for saving is not lost while
// browsing. A file's text is copied exactly as shown, which is how accept recognizes the entry
// again.
void FileChooser::selectionChanged() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty() && !isFolderItem(selected.first()))
        name_->setText(selected.first()->text(0));
}

void FileChooser::goUp() {
    // Backspace in the list comes here even when the button is disabled, hence the test.
    if (folder_ != "/") enter(parentFolder(folder_));
}

// Walks the typed path part by part, starting from the home folder, the root or the folder shown.
// In "/usr/share", "../lib/a.asm" goes to "/usr", then "/usr/lib", then "/usr/lib/a.asm". The
// result need not exist: it may be the name of a new file.
std::string FileChooser::resolve(const QString& typed) const {
    QString text = typed;
    std::string path = folder_;
    // Only "~" alone or before a slash means the home folder; "~x" is an ordinary name. The slash
    // left at the front of the text disappears in the split below.
    if (text == u'~' || text.startsWith(QStringLiteral("~/"))) {
        path = local(QDir::homePath());
        text = text.mid(1);
    } else if (text.startsWith(u'/')) {
        path.assign(1, '/');  // not = "/": GCC 12 warns falsely of an overlap
    }
    for (const QString& part : text.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".")) continue;
        if (part == QStringLiteral("..")) {
            path = parentFolder(path);
            continue;
        }
        std::string bytes = local(part);
        // The proposed name comes first and keeps its own bytes, as the text shown for it may not
        // encode back to them.
        if (path == folder_ && !proposed_.empty() && part == showName(proposed_)) {
            bytes = proposed_;
        } else if (!exists(joinName(path, bytes))) {
            std::string error;
            const auto entries =
                path == folder_ ? std::optional(entries_) : readFolder(path, error);
            // No file has the typed text's encoding as its name, so the first entry that shows the
            // same text lends its bytes. If there is none, or the folder cannot be read, the
            // encoded text stands.
            for (const FolderEntry& e : entries.value_or(std::vector<FolderEntry>{}))
                if (showName(e.name) == part) {
                    bytes = e.name;
                    break;
                }
        }
        path = joinName(path, bytes);
    }
    return path;
}

void FileChooser::accept() {
    const QString typed = name_->text();
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (typed.isEmpty()) {
        // With no name typed, a selected folder is opened; otherwise the dialog just stays open.
        if (!selected.isEmpty() && isFolderItem(selected.first())) activate(selected.first());
        return;
    }
    // A name taken from the list keeps its own bytes, also where two
    // entries show alike.
    std::string path = !selected.isEmpty() && selected.first()->text(0) == typed
                           ? joinName(folder_, itemBytes(selected.first()))
                           : resolve(typed);
    if (isFolder(path)) {
        // A folder's name leads into that folder instead of ending the dialog. If it cannot be
        // opened, the text stays in the box to be corrected.
        if (enter(path)) name_->clear();
        return;
    }
    finish(std::move(path));
}

void FileChooser::finish(std::string path) {
    // When saving with the default suffix "asm", "prog" becomes "prog.asm", while a name that has
    // an extension is kept.
    if (mode_ == Mode::Save && !defaultSuffix_.isEmpty() && !hasExt(path))
        path.append(1, '.').append(local(defaultSuffix_));
    chosen_ = std::move(path);
    // The base class is named because this class's own accept would read the name box again and
    // come back to finish.
    QDialog::accept();
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a list entry opens it here, so that the dialog's default
    // button does not also take the name box; Backspace goes up a folder.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // There may be no current item, as in an empty list; activate then does nothing, but
            // the key is still used up.
            activate(list_->currentItem());
            return true;
        }
        if (key == Qt::Key_Backspace) {
            goUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvex::gui
