// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/quillmark_dlg.h"

#include "about/about_dlg.h"
#include "browser/core/edit_seed.h"
#include "browser/core/file_listing.h"
#include "browser/core/main_layout.h"
#include "browser/core/tag_merge.h"
#include "browser/core/undo_last_save.h"
#include "browser/gui/dir_tree_ctrl.h"
#include "common/core/field_table.h"
#include "common/core/message_sink.h"
#include "common/core/progress_sink.h"
#include "common/core/settings_store.h"
#include "common/core/throttled_progress.h"
#include "common/gui/apply_placements.h"
#include "common/gui/progress_wnd.h"
#include "common/gui/text_fit.h"
#include "common/gui/wait_cursor.h"
#include "editor/gui/edit_tags_dlg.h"
#include "table/gui/export_tags.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>

#include <algorithm>

using namespace qm::browser;
using qm::common::ThrottledProgress;

namespace {

const QString kSection = QStringLiteral("Settings");

// Time one step of a read of the selection may take before the window answers input again.
constexpr int kReadSliceMs = 30;

// What a maximized or minimized window records as its position, so that the next start
// opens maximized (the window system reports no negative position of its own for them).
constexpr int kNoNormalPosition = -1;

QString ObjectName(int id)
{
    return QString::number(id);
}

QLabel *MakeLabel(QWidget *parent, int id, const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(ObjectName(id));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

// The file list: one row per file, so Home and End go to the first and the last file, as in
// any list, rather than to the first and last cell of the current row.
class FileListView : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override
    {
        if (cursorAction == MoveHome || cursorAction == MoveEnd) {
            modifiers |= Qt::ControlModifier;
        }
        return QTableWidget::moveCursor(cursorAction, modifiers);
    }
};

// A flat push button keeps a thin outline, so that it still reads as a button and not as a
// label; most styles draw a flat button without any frame, nor any sign of the focus.
class OutlinedFlatButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPushButton::paintEvent(event);
        if (isFlat()) {
            QPainter painter(this);
            const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
            painter.setPen(palette().color(group, QPalette::Dark));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            if (hasFocus()) {
                painter.setPen(palette().color(group, QPalette::Highlight));
                painter.drawRect(rect().adjusted(1, 1, -2, -2));
            }
        }
    }
};

// A read-only tag field that can show, in grey where its text begins, that the selected files
// differ in its tag. The field's own text stays the merge's one space, which "Edit Tag(s)"
// seeds from; the mark is drawn from the merge's flag alone, so a file whose value is one
// space shows no mark.
class TagField : public QLineEdit
{
public:
    explicit TagField(QWidget *parent) : QLineEdit(parent), m_mark(new QLabel(this))
    {
        m_mark->setObjectName(QStringLiteral("differsMark"));
        m_mark->setTextFormat(Qt::PlainText);
        //: Shown in grey in a tag field of the main window when the selected files differ in
        //: that tag.
        m_mark->setText(CQuillmarkDlg::tr("(different)"));
        m_mark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Clicks and drags reach the field beneath, as they would with no mark.
        m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a line edit a label would take the field's own text colour.
        m_mark->setForegroundRole(QPalette::WindowText);
        m_mark->hide();
        ColourMark();
    }

    void ShowDiffers(bool differs)
    {
        PlaceMark();
        m_mark->setVisible(differs);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        PlaceMark();
    }

    void changeEvent(QEvent *event) override
    {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) {
            ColourMark();
        }
    }

private:
    // Where the field would draw its placeholder text.
    void PlaceMark()
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        QRect text = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        text = text.marginsRemoved(textMargins());
        // A line edit keeps two pixels between its frame and its text.
        text.adjust(2, 0, -2, 0);
        m_mark->setGeometry(text);
    }

    void ColourMark()
    {
        QPalette palette = m_mark->palette();
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::PlaceholderText));
        m_mark->setPalette(palette);
    }

    QLabel *m_mark;
};

} // namespace

CQuillmarkDlg::CQuillmarkDlg(const AppServices &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_frameKeeper(QSize(kMinWidth, kMinHeight))
{
    CreateControls(nullptr);
}

CQuillmarkDlg::CQuillmarkDlg(const AppServices &services, FolderSource &folders, QWidget *parent)
    : QDialog(parent), m_services(services), m_frameKeeper(QSize(kMinWidth, kMinHeight))
{
    CreateControls(&folders);
}

CQuillmarkDlg::~CQuillmarkDlg()
{
    StopRead();
    m_readShown.reset();
    m_readProgress.reset();
    // The controls go after this object has stopped being a CQuillmarkDlg: nothing they
    // signal while going may reach it.
    disconnect(m_wndFolderTree, nullptr, this, nullptr);
}

void CQuillmarkDlg::CreateControls(FolderSource *folders)
{
    setWindowTitle(QStringLiteral("Quillmark"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // Created in this order so that the group box lies beneath the fields it frames.
    MakeLabel(this, MainId::PathLabel, tr("Path :"), Qt::AlignCenter);
    m_pathText = MakeLabel(this, MainId::PathText, QString(), Qt::AlignLeft | Qt::AlignVCenter);
    m_pathText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pathText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_wndFolderTree =
        folders != nullptr ? new CDirTreeCtrl(*folders, this) : new CDirTreeCtrl(this);
    m_wndFolderTree->setObjectName(ObjectName(MainId::FolderTree));

    CreateFileList();

    auto *group = new QGroupBox(tr(" Tag Fields "), this);
    group->setObjectName(ObjectName(MainId::TagGroup));
    group->setAlignment(Qt::AlignHCenter);
    m_tagGroup = group;

    for (int i = 0; i < qm::tagstore::kFieldCount; ++i) {
        const qm::common::FieldInfo &info = qm::common::FieldAt(i);
        MakeLabel(this, info.labelId, qm::common::DisplayLabel(i),
                  Qt::AlignRight | Qt::AlignVCenter);
        auto *field = new TagField(this);
        field->setObjectName(ObjectName(info.controlId));
        field->setReadOnly(true);
        // The fields show text to read and copy; Tab passes them by.
        field->setFocusPolicy(Qt::ClickFocus);
        m_tagFields[static_cast<size_t>(i)] = field;
    }
    m_editTags = new OutlinedFlatButton(tr("Edit Tag(s)"), this);
    m_editTags->setObjectName(ObjectName(MainId::EditTags));
    m_editTags->setFlat(true);

    connect(m_wndFolderTree, &CDirTreeCtrl::FolderSelChanged, this,
            &CQuillmarkDlg::OnFolderSelChanged);
    connect(m_editTags, &QPushButton::clicked, this, &CQuillmarkDlg::OnEditTags);
    // However the selection changes (keys, mouse, context click, select-all, a new folder),
    // the fields must end up showing the tags of what is selected.
    connect(m_wndFileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CQuillmarkDlg::PostReadTags);
    setTabOrder(m_wndFolderTree, m_wndFileList);
    setTabOrder(m_wndFileList, m_editTags);

    CreateActions();
}

void CQuillmarkDlg::CreateFileList()
{
    m_wndFileList = new FileListView(0, 2, this);
    m_wndFileList->setObjectName(ObjectName(MainId::FileList));
    m_wndFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_wndFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Names are not edited here: renaming a file is not this window's business.
    m_wndFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_wndFileList->verticalHeader()->hide();
    // Fixed, compact rows keep a folder of thousands of files cheap to lay out.
    m_wndFileList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_wndFileList->verticalHeader()->setDefaultSectionSize(m_wndFileList->fontMetrics().height() +
                                                           6);
    m_wndFileList->horizontalHeader()->setSectionsClickable(false);
    m_wndFileList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_wndFileList->setWordWrap(false);
    // Tab leaves the list for the next control instead of walking its cells.
    m_wndFileList->setTabKeyNavigation(false);
    m_wndFileList->installEventFilter(this);
    m_wndFileList->viewport()->installEventFilter(this);
}

void CQuillmarkDlg::CreateActions()
{
    // Linux has no window menu that a program may extend: the About command sits in the
    // window's own context menu and on F1, and so does the undo of a save, on Ctrl+Z.
    auto *undo = new QAction(tr("Undo Last Save"), this);
    undo->setObjectName(QStringLiteral("undoLastSaveAction"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, this, &CQuillmarkDlg::OnUndoLastSave);
    addAction(undo);
    auto *clearHistory = new QAction(tr("Clear Undo History…"), this);
    clearHistory->setObjectName(QStringLiteral("clearUndoHistoryAction"));
    connect(clearHistory, &QAction::triggered, this, &CQuillmarkDlg::OnClearUndoHistory);
    addAction(clearHistory);
    auto *about = new QAction(tr("&About Quillmark..."), this);
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setShortcut(QKeySequence::HelpContents);
    about->setShortcutContext(Qt::WindowShortcut);
    connect(about, &QAction::triggered, this, &CQuillmarkDlg::OnAbout);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The file list's own menu acts on the selected files, and keeps the window's commands.
    m_exportTags = new QAction(tr("&Export Tags…"), this);
    m_exportTags->setObjectName(QStringLiteral("exportTagsAction"));
    m_exportTags->setEnabled(false);
    connect(m_exportTags, &QAction::triggered, this, &CQuillmarkDlg::OnExportTags);
    connect(m_wndFileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_exportTags->setEnabled(m_wndFileList->selectionModel()->hasSelection()); });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_wndFileList->addActions({m_exportTags, separator, undo, clearHistory, about});
    m_wndFileList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // F5 lists the folder again, as file managers do.
    auto *refresh =
        new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(refresh, &QShortcut::activated, this, &CQuillmarkDlg::OnRefreshList);
    // Shift+F10 opens that menu too, as the Menu key does, beside the current row.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_wndFileList, nullptr,
                                  nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        QWidget *viewport = m_wndFileList->viewport();
        const QRect row = m_wndFileList->visualRect(m_wndFileList->currentIndex());
        const QPoint at = viewport->rect().contains(row.center()) ? row.center() : QPoint(0, 0);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, viewport->mapTo(m_wndFileList, at),
                                viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(m_wndFileList, &event);
    });
}

void CQuillmarkDlg::setVisible(bool visible)
{
    if (visible && !m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

std::array<QString *, qm::tagstore::kFieldCount> CQuillmarkDlg::TagMembers()
{
    return {&m_strTitle, &m_strAuthor, &m_strCopyright, &m_strComment, &m_strCategory, &m_strGenre};
}

TagTexts CQuillmarkDlg::DisplayedTags() const
{
    return {m_strTitle, m_strAuthor, m_strCopyright, m_strComment, m_strCategory, m_strGenre};
}

void CQuillmarkDlg::DoDataExchange(bool saveAndValidate)
{
    const auto members = TagMembers();
    if (saveAndValidate) {
        // The path text only shows theFolderPath; it is never read back.
        for (size_t i = 0; i < members.size(); ++i) {
            *members[i] = m_tagFields[i]->text();
        }
        return;
    }
    m_pathText->setText(QDir::toNativeSeparators(m_services.folderPath));
    for (size_t i = 0; i < members.size(); ++i) {
        m_tagFields[i]->setText(*members[i]);
        m_tagFields[i]->setCursorPosition(0);
    }
}

void CQuillmarkDlg::OnInitDialog()
{
    DoDataExchange(false);

    m_hIcon = QIcon(QStringLiteral(":/icons/quillmark.png"));
    if (!m_hIcon.isNull()) {
        setWindowIcon(m_hIcon);
    }

    // The window's own size before restoring: 434 by 327 dialog units of its font, centred
    // on the screen it opens on.
    const QFontMetrics metrics(font());
    const QSize templateSize(434 * std::max(1, metrics.averageCharWidth()) / 4,
                             327 * std::max(1, metrics.height()) / 8);
    const QRect screenRect = screen() != nullptr ? screen()->availableGeometry() : QRect();
    QRect centred(QPoint(0, 0), templateSize);
    centred.moveCenter(screenRect.center());

    const WindowPlacement placement = RestorePlacement(m_services.settings, centred);
    m_frameKeeper.Check(*this);
    if (placement.maximized) {
        setGeometry(
            QRect(placement.frame.topLeft(), placement.frame.size() - m_frameKeeper.Extra()));
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        move(placement.frame.topLeft());
        m_frameKeeper.Restore(*this, placement.frame.size());
        OnSize(width(), height());
    }

    //: Column headings of the file list: the file's name and its size.
    m_wndFileList->setHorizontalHeaderLabels({tr("File name"), tr("Size")});
    m_wndFileList->setColumnWidth(1, kSizeColumnWidth);
    FitFileListColumns();
    m_wndFileList->setShowGrid(true);

    m_wndFolderTree->InitTree();

    m_services.folderPath =
        m_services.settings.GetString(kSection, QStringLiteral("Last Path"), QString());
    const QString lastPath = m_services.folderPath;
    if (!m_wndFolderTree->ExpandToPath(lastPath)) {
        // No folder was selected, so nothing else shows the path the window stands on: the
        // text must name the saved folder, not the one the program started in.
        DoDataExchange(false);
    }
}

void CQuillmarkDlg::OnSize(int cx, int cy)
{
    if (!m_initialised || m_wndFileList == nullptr) {
        return;
    }
    const QList<ControlPlacement> layout = MainWindowLayout(cx, cy);
    qm::common::ApplyPlacements(*this, layout);
    // A translated caption wider than its place gets a smaller font rather than being cut.
    qm::common::FitCaptionFonts(*this);
    FitFileListColumns();
    update();

    if (!m_bFirstLayout && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        qm::common::StoreWindowSize(m_services.settings, kMainPlacementKeys,
                                    frameGeometry().size());
    }
    m_bFirstLayout = false;
}

void CQuillmarkDlg::FitFileListColumns()
{
    // The client area is what is left beside a vertical scroll bar, which comes and goes with
    // the number of files: the "Size" column must stay whole and no horizontal bar appear.
    m_wndFileList->setColumnWidth(
        0, std::max(0, m_wndFileList->viewport()->width() - kSizeColumnWidth));
}

void CQuillmarkDlg::OnMove()
{
    if (m_bFirstLayout) {
        return;
    }
    QPoint position = frameGeometry().topLeft();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
        position = QPoint(kNoNormalPosition, kNoNormalPosition);
    }
    qm::common::StoreWindowPosition(m_services.settings, kMainPlacementKeys, position);
}

void CQuillmarkDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    OnSize(width(), height());
    if (m_frameKeeper.Check(*this)) {
        OnMove();
    }
}

void CQuillmarkDlg::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    m_frameKeeper.Check(*this);
    OnMove();
}

void CQuillmarkDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Maximizing or minimizing need not move the window; record the state change itself.
    if (event->type() == QEvent::WindowStateChange && m_initialised) {
        OnMove();
    }
}

void CQuillmarkDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_frameKeeper.Check(*this)) {
        OnMove();
    }
}

void CQuillmarkDlg::keyPressEvent(QKeyEvent *event)
{
    // While the selection is read, Esc stops the read, as the progress window's Cancel does,
    // rather than closing the window.
    if (event->key() == Qt::Key_Escape && m_readProgress != nullptr) {
        m_readProgress->reject();
        return;
    }
    // Enter ends the window like Esc (the dialog's OK); a focused button takes Enter itself.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CQuillmarkDlg::done(int result)
{
    StopRead();
    m_readShown.reset();
    m_readProgress.reset();
    QDialog::done(result);
}

bool CQuillmarkDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_wndFileList && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        return OnFileListKeyDown(key->key(), key->modifiers());
    }
    if (watched == m_wndFileList->viewport() && event->type() == QEvent::Resize) {
        FitFileListColumns();
    }
    if (watched == m_wndFileList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnFileListClick(mouse->position().toPoint());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CQuillmarkDlg::OnFolderSelChanged()
{
    const QModelIndex item = m_wndFolderTree->SelectedItem();
    if (!item.isValid() || item.data(DirTreeModel::PlaceholderRole).toBool()) {
        return;
    }
    QString folder = m_wndFolderTree->GetItemPath(item);
    // "Computer" has no folder of its own: it lists the file system's root.
    if (folder.isEmpty()) {
        folder = QDir::rootPath();
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    m_services.folderPath = folder;
    DoDataExchange(false);
    m_services.settings.WriteString(kSection, QStringLiteral("Last Path"), folder);
    FillFileList({});
}

void CQuillmarkDlg::FillFileList(const QStringList &keepSelected)
{
    // A read of the rows about to go must not mark or show anything in the new list.
    const bool reading = m_read != nullptr;
    if (reading) {
        PostReadTags();
    }
    m_reportedUnread.clear();
    m_wndFileList->clearContents();
    m_wndFileList->setRowCount(0);
    const QList<ListedFile> files = ListAviFiles(m_services.folderPath);
    m_wndFileList->setRowCount(static_cast<int>(files.size()));
    const QSet<QString> keep(keepSelected.begin(), keepSelected.end());
    QItemSelection selection;
    int row = 0;
    for (const ListedFile &file : files) {
        auto *name = new QTableWidgetItem(file.name);
        auto *size = new QTableWidgetItem(SizeText(file.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_wndFileList->setItem(row, 0, name);
        m_wndFileList->setItem(row, 1, size);
        if (keep.contains(file.name)) {
            selection.select(m_wndFileList->model()->index(row, 0),
                             m_wndFileList->model()->index(row, 1));
        }
        ++row;
    }
    if (!selection.isEmpty()) {
        m_wndFileList->selectionModel()->setCurrentIndex(selection.first().topLeft(),
                                                         QItemSelectionModel::NoUpdate);
        m_wndFileList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

void CQuillmarkDlg::OnRefreshList()
{
    // Files may have come, gone or changed meanwhile: the folder is listed again and the
    // names that remain stay selected, and their tags are read again.
    FillFileList(SelectedNames());
    PostReadTags();
}

void CQuillmarkDlg::MarkUnreadRows(const QList<UnreadFile> &unread, const QStringList &names)
{
    QHash<QString, QString> errors;
    for (const UnreadFile &file : unread) {
        errors.insert(file.name, file.error);
    }
    const QSet<QString> read(names.begin(), names.end());
    for (int row = 0; row < m_wndFileList->rowCount(); ++row) {
        QTableWidgetItem *item = m_wndFileList->item(row, 0);
        if (item == nullptr || !read.contains(item->text())) {
            continue;
        }
        const auto it = errors.constFind(item->text());
        if (it != errors.constEnd()) {
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setToolTip(tr("The tags of this file cannot be read:\n%1").arg(*it));
        } else if (!item->icon().isNull()) {
            item->setIcon(QIcon());
            item->setToolTip(QString());
        }
    }
}

void CQuillmarkDlg::OnFileListClick(const QPoint &pos)
{
    if (m_wndFileList->indexAt(pos).isValid()) {
        PostReadTags();
    }
}

bool CQuillmarkDlg::OnFileListKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool navigation = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                            key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // Digits and letters move the selection by type-ahead.
    const bool typeAhead =
        (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
    if (navigation || typeAhead) {
        PostReadTags();
    }
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
        m_wndFileList->selectAll();
        return true;
    }
    return false;
}

void CQuillmarkDlg::PostReadTags()
{
    // A read under way is of a selection that no longer stands: it stops here, before it
    // could show its merge, and the queued read starts over.
    StopRead();
    // One queued read is enough: it reads the selection as it stands when it runs.
    if (m_readPending) {
        return;
    }
    m_readPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_readPending) {
                OnReadTags();
            }
        },
        Qt::QueuedConnection);
}

QStringList CQuillmarkDlg::SelectedNames() const
{
    QList<int> rows;
    const QModelIndexList selected = m_wndFileList->selectionModel()->selectedRows(0);
    for (const QModelIndex &index : selected) {
        rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (int row : rows) {
        if (const QTableWidgetItem *item = m_wndFileList->item(row, 0)) {
            names.append(item->text());
        }
    }
    return names;
}

void CQuillmarkDlg::OnReadTags()
{
    m_readPending = false;
    StartRead(false);
}

void CQuillmarkDlg::StartRead(bool modal)
{
    // A read of an earlier selection gives way to this one; its window stays, unless the read
    // must now hold the window (modal) while it is not.
    StopRead();
    if (m_readProgress != nullptr &&
        (m_readProgress->isModal() != modal || m_readProgress->CancelRequested())) {
        m_readShown.reset();
        m_readProgress.reset();
    }
    if (m_readProgress == nullptr) {
        auto progress = std::make_unique<CProgressWnd>(this);
        progress->EnableCancel();
        if (modal) {
            // Only Cancel and Esc are answered until the read ends.
            progress->setWindowModality(Qt::ApplicationModal);
        }
        // Create() may run queued calls; no read is under way meanwhile.
        progress->Create();
        if (modal) {
            progress->activateWindow();
        }
        m_readShown = std::make_unique<ThrottledProgress>(*progress);
        m_readProgress = std::move(progress);
    }
    const QStringList names = SelectedNames();
    DoDataExchange(true);
    m_readShown->SetRange(static_cast<int>(names.size()));
    m_read = std::make_unique<SelectionRead>(m_services.tagCtrl, m_services.folderPath, names);
    OnReadSlice();
}

void CQuillmarkDlg::QueueReadSlice()
{
    if (m_readSliceQueued) {
        return;
    }
    m_readSliceQueued = true;
    QMetaObject::invokeMethod(this, &CQuillmarkDlg::OnReadSlice, Qt::QueuedConnection);
}

void CQuillmarkDlg::OnReadSlice()
{
    m_readSliceQueued = false;
    if (m_read == nullptr) {
        return;
    }
    if (m_readProgress->CancelRequested() || m_read->Continue(kReadSliceMs, *m_readShown) ||
        m_readProgress->CancelRequested()) {
        FinishRead();
        return;
    }
    QueueReadSlice();
}

void CQuillmarkDlg::StopRead()
{
    m_read.reset();
}

void CQuillmarkDlg::FinishRead()
{
    const std::unique_ptr<SelectionRead> read = std::move(m_read);
    m_readShown.reset();
    m_readProgress.reset();
    const ReadTagsResult result = read->Result();
    // A file that cannot be read is marked in the list and named once while the folder is
    // listed, not on every move of the selection; the fields show the merge of the others.
    MarkUnreadRows(result.unread, read->Names().mid(0, result.read));
    QList<UnreadFile> fresh;
    for (const UnreadFile &file : result.unread) {
        if (!m_reportedUnread.contains(file.name)) {
            m_reportedUnread.insert(file.name);
            fresh.append(file);
        }
    }
    const auto members = TagMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        *members[i] = result.tags[i];
    }
    DoDataExchange(false);
    m_shownFolder = read->Folder();
    m_shownNames = read->Names();
    // Part of a selection merged is not its merge: "Edit Tag(s)" must not seed from it.
    m_shownValid = result.complete;
    m_shownReads = result.complete ? read->Reads() : QList<qm::common::FileRead>();
    ShowMergeState(result, read->Names().size());
    if (fresh.size() == 1) {
        m_services.messages.Show(tr("The tags of \"%1\" cannot be read:\n%2")
                                     .arg(fresh.first().name, fresh.first().error),
                                 QStringLiteral("Quillmark"), MessageIcon::Error);
    } else if (!fresh.isEmpty()) {
        QString text = tr("The tags of these files cannot be read:");
        for (const UnreadFile &file : fresh) {
            text += QStringLiteral("\n%1: %2").arg(file.name, file.error);
        }
        m_services.messages.Show(text, QStringLiteral("Quillmark"), MessageIcon::Error);
    }
}

void CQuillmarkDlg::ShowMergeState(const ReadTagsResult &result, qsizetype total)
{
    if (result.complete) {
        m_tagGroup->setTitle(tr(" Tag Fields "));
    } else {
        //: The read of the selected files' tags was cancelled: the fields merge only some.
        m_tagGroup->setTitle(
            tr(" Tag Fields: incomplete, %1 of %n files read ", nullptr, int(total))
                .arg(result.read));
    }
    const QString why = result.complete
                            ? QString()
                            : tr("Reading was cancelled: this merges only the files read before, "
                                 "not the whole selection.");
    // Grey italic text, as of a hint: these are not the selection's values.
    for (size_t i = 0; i < m_tagFields.size(); ++i) {
        QLineEdit *field = m_tagFields[i];
        QPalette palette = field->palette();
        const QPalette normal = QApplication::palette(field);
        palette.setColor(QPalette::Text, result.complete ? normal.color(QPalette::Text)
                                                         : normal.color(QPalette::PlaceholderText));
        field->setPalette(palette);
        QFont font = field->font();
        font.setItalic(!result.complete);
        field->setFont(font);
        field->setToolTip(why);
        static_cast<TagField *>(field)->ShowDiffers(result.differs[i]);
    }
}

bool CQuillmarkDlg::ReadTagsNow()
{
    StartRead(true);
    // The slices run from the event loop; the modal progress window keeps every other
    // window's input away meanwhile.
    while (m_read != nullptr) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return m_shownValid;
}

void CQuillmarkDlg::OnEditTags()
{
    // The templates are seeded from the fields, so they must hold this selection's merge and
    // no other's: a read may still be queued behind the last change, or may have failed.
    const QStringList names = SelectedNames();
    if (m_readPending || m_read != nullptr || !m_shownValid || m_shownNames != names ||
        m_shownFolder != m_services.folderPath) {
        m_readPending = false;
        if (!ReadTagsNow() || m_shownNames != names) {
            // The reason was shown; opening the editor on guessed tags could overwrite them.
            m_wndFileList->setFocus();
            return;
        }
    }
    CEditTagsDlg dialog(m_services, this);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = m_services.folderPath + names[i];
        dialog.AddFile(path);
        // The values shown and the stamps the save checks come from one read.
        if (i < m_shownReads.size()) {
            dialog.AddShownRead(path, m_shownReads[i]);
        }
    }
    const int year = CurrentLocalYear();
    const auto tags = DisplayedTags();
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        dialog.SetTemplate(field, SeedTemplate(field, tags[static_cast<size_t>(field)], year));
    }
    // A save in which some files failed leaves the dialog open, and it may then be closed
    // with Esc: the files written meanwhile must show their new tags all the same.
    if (dialog.exec() == QDialog::Accepted || dialog.SaveRan()) {
        PostReadTags();
    }
    m_wndFileList->setFocus();
}

void CQuillmarkDlg::OnExportTags()
{
    QStringList paths;
    for (const QString &name : SelectedNames()) {
        paths.append(m_services.folderPath + name);
    }
    if (!paths.isEmpty()) {
        qm::table::ExportTags(this, m_services, paths);
    }
    m_wndFileList->setFocus();
}

void CQuillmarkDlg::OnUndoLastSave()
{
    if (m_services.journal == nullptr) {
        return;
    }
    const qm::undo::UndoProgress progress =
        [this](bool writing, const std::function<qm::undo::UndoRun(ProgressSink &)> &work) {
            WaitCursor wait;
            if (!writing) {
                NoProgress none;
                return work(none);
            }
            CProgressWnd window(this);
            window.Create();
            ThrottledProgress shown(window);
            return work(shown);
        };
    if (UndoLastSave(*m_services.journal, m_services.tagCtrl, m_services.messages, progress)) {
        // The fields show the merged tags of files that may just have changed.
        PostReadTags();
    }
}

void CQuillmarkDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CQuillmarkDlg::OnClearUndoHistory()
{
    if (m_services.journal == nullptr) {
        return;
    }
    const QString caption = QStringLiteral("Quillmark");
    QString error;
    qm::undo::HistoryClearing found;
    if (!m_services.journal->Clear(found, error, true)) {
        m_services.messages.Show(error, caption, MessageIcon::Warning);
        return;
    }
    if (found.removed == 0 && found.keptIds.isEmpty()) {
        m_services.messages.Show(tr("The undo history is empty."), caption,
                                 MessageIcon::Information);
        return;
    }
    if (found.removed > 0 &&
        !m_services.messages.Ask(qm::undo::ClearHistoryQuestion(found.removed) + u'\n' +
                                     tr("Its journals keep the old tags of the files each "
                                        "save changed; once they are deleted, no save can be "
                                        "undone."),
                                 caption)) {
        return;
    }
    qm::undo::HistoryClearing cleared;
    if (!m_services.journal->Clear(cleared, error)) {
        m_services.messages.Show(error, caption, MessageIcon::Warning);
        return;
    }
    if (cleared.keptIds.isEmpty() && cleared.failures.isEmpty()) {
        return;
    }
    QStringList left;
    for (const qint64 id : cleared.keptIds) {
        left.append(tr("Batch %1: a save still at work holds its journal.").arg(id));
    }
    left += cleared.failures;
    m_services.messages.Show(tr("Some journals were left:") + u'\n' + left.join(u'\n'), caption,
                             MessageIcon::Warning);
}
