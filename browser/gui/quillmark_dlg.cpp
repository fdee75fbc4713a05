// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/quillmark_dlg.h"

#include "about/about_dlg.h"
#include "browser/core/clear_history.h"
#include "browser/core/edit_seed.h"
#include "browser/core/file_listing.h"
#include "browser/core/main_layout.h"
#include "browser/core/rename_rows.h"
#include "browser/core/selection_reader.h"
#include "browser/core/tag_merge.h"
#include "browser/core/undo_last_save.h"
#include "browser/gui/dir_tree_ctrl.h"
#include "browser/gui/file_list_ctrl.h"
#include "browser/gui/other_tags_dlg.h"
#include "browser/gui/outlined_flat_button.h"
#include "browser/gui/rename_files_dlg.h"
#include "browser/gui/tag_field.h"
#include "browser/gui/tags_from_name_dlg.h"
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
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

using namespace qm::browser;
using qm::common::ThrottledProgress;

namespace {

const QString kSection = QStringLiteral("Settings");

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
    m_reader->Stop();
    m_readShown.reset();
    m_readProgress.reset();
    // The controls go after this object has stopped being a CQuillmarkDlg: nothing they
    // signal while going may reach it.
    disconnect(m_wndFolderTree, nullptr, this, nullptr);
    disconnect(m_reader, nullptr, this, nullptr);
}

void CQuillmarkDlg::CreateControls(FolderSource *folders)
{
    setWindowTitle(QStringLiteral("Quillmark"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // Before the controls: any change of the selection posts a read.
    m_reader = new SelectionReader(m_services.tagCtrl, this);
    connect(m_reader, &SelectionReader::ReadDue, this, [this] { StartRead(false); });
    connect(m_reader, &SelectionReader::Finished, this, &CQuillmarkDlg::FinishRead);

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
        auto *field = new CTagField(this);
        field->setObjectName(ObjectName(info.controlId));
        field->setReadOnly(true);
        // The fields show text to read and copy; Tab passes them by.
        field->setFocusPolicy(Qt::ClickFocus);
        m_tagFields[static_cast<size_t>(i)] = field;
    }
    m_editTags = new COutlinedFlatButton(tr("Edit Tag(s)"), this);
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
    m_wndFileList = new CFileListCtrl(this);
    m_wndFileList->setObjectName(ObjectName(MainId::FileList));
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
    m_otherTags = new QAction(tr("&Other Tags…"), this);
    m_otherTags->setObjectName(QStringLiteral("otherTagsAction"));
    m_otherTags->setEnabled(false);
    connect(m_otherTags, &QAction::triggered, this, &CQuillmarkDlg::OnOtherTags);
    m_renameFiles = new QAction(tr("&Rename Files…"), this);
    m_renameFiles->setObjectName(QStringLiteral("renameFilesAction"));
    m_renameFiles->setEnabled(false);
    connect(m_renameFiles, &QAction::triggered, this, &CQuillmarkDlg::OnRenameFiles);
    m_tagsFromName = new QAction(tr("Tags from File &Name…"), this);
    m_tagsFromName->setObjectName(QStringLiteral("tagsFromNameAction"));
    m_tagsFromName->setEnabled(false);
    connect(m_tagsFromName, &QAction::triggered, this, &CQuillmarkDlg::OnTagsFromName);
    connect(m_wndFileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const bool selected = m_wndFileList->selectionModel()->hasSelection();
        m_exportTags->setEnabled(selected);
        m_otherTags->setEnabled(selected);
        m_renameFiles->setEnabled(selected);
        m_tagsFromName->setEnabled(selected);
    });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_wndFileList->addActions({m_otherTags, m_renameFiles, m_tagsFromName, m_exportTags, separator,
                               undo, clearHistory, about});
    m_wndFileList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // F5 lists the folder again, as file managers do.
    auto *refresh =
        new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(refresh, &QShortcut::activated, this, &CQuillmarkDlg::OnRefreshList);
    // Shift+F10 opens that menu too, as the Menu key does, beside the current row.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_wndFileList, nullptr,
                                  nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, m_wndFileList, &CFileListCtrl::OpenContextMenu);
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

bool CQuillmarkDlg::IsReadingTags() const
{
    return m_reader->IsReading() || m_reader->IsPending();
}

bool CQuillmarkDlg::ShowsCompleteMerge() const
{
    return m_reader->ShowsComplete();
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

    // The window's own size before restoring, centred on the screen it opens on.
    const QFontMetrics metrics(font());
    const QRect centred =
        MainTemplateRect(metrics.averageCharWidth(), metrics.height(),
                         screen() != nullptr ? screen()->availableGeometry() : QRect());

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
    m_wndFileList->FitColumns();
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
    m_wndFileList->FitColumns();
    update();

    if (!m_bFirstLayout && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        qm::common::StoreWindowSize(m_services.settings, kMainPlacementKeys,
                                    frameGeometry().size());
    }
    m_bFirstLayout = false;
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
    m_reader->Stop();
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
        m_wndFileList->FitColumns();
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
    if (m_reader->IsReading()) {
        PostReadTags();
    }
    m_reader->ForgetNamedUnread();
    m_wndFileList->Fill(ListAviFiles(m_services.folderPath), keepSelected);
}
void CQuillmarkDlg::OnRefreshList()
{
    // Files may have come, gone or changed meanwhile: the folder is listed again and the
    // names that remain stay selected, and their tags are read again.
    FillFileList(m_wndFileList->SelectedNames());
    PostReadTags();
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
    m_reader->Post();
}

void CQuillmarkDlg::StartRead(bool modal)
{
    // A read of an earlier selection gives way to this one; its window stays, unless the read
    // must now hold the window (modal) while it is not.
    m_reader->Stop();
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
    const QStringList names = m_wndFileList->SelectedNames();
    DoDataExchange(true);
    m_reader->Start(m_services.folderPath, names, *m_readShown);
}

void CQuillmarkDlg::FinishRead(const FinishedRead &read)
{
    m_readShown.reset();
    m_readProgress.reset();
    const ReadTagsResult &result = read.result;
    // A file that cannot be read is marked in the list and named once while the folder is
    // listed, not on every move of the selection; the fields show the merge of the others.
    m_wndFileList->MarkUnread(result.unread, read.names.mid(0, result.read));
    const auto members = TagMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        *members[i] = result.tags[i];
    }
    DoDataExchange(false);
    ShowMergeState(result, read.names.size());
    if (!read.fresh.isEmpty()) {
        m_services.messages.Show(UnreadFilesText(read.fresh), QStringLiteral("Quillmark"),
                                 MessageIcon::Error);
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
    for (size_t i = 0; i < m_tagFields.size(); ++i) {
        m_tagFields[i]->ShowMerge(result.complete, result.differs[i], why);
    }
}

bool CQuillmarkDlg::ReadTagsNow()
{
    StartRead(true);
    // The slices run from the event loop; the modal progress window keeps every other
    // window's input away meanwhile.
    while (m_reader->IsReading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return m_reader->ShowsComplete();
}

bool CQuillmarkDlg::ShowsSelection(const QStringList &names)
{
    if (IsReadingTags() || !m_reader->Shows(m_services.folderPath, names)) {
        if (!ReadTagsNow() || !m_reader->Shows(m_services.folderPath, names)) {
            // The reason was shown; opening an editor on guessed tags could overwrite them.
            m_wndFileList->setFocus();
            return false;
        }
    }
    return true;
}

QStringList CQuillmarkDlg::ShownSelectionPaths()
{
    const QStringList names = m_wndFileList->SelectedNames();
    if (names.isEmpty() || !ShowsSelection(names)) {
        return {};
    }
    QStringList paths;
    for (const QString &name : names) {
        paths.append(m_services.folderPath + name);
    }
    return paths;
}

void CQuillmarkDlg::OnEditTags()
{
    // The templates are seeded from the fields, so they must hold this selection's merge and
    // no other's: a read may still be queued behind the last change, or may have failed.
    const QStringList names = m_wndFileList->SelectedNames();
    if (!ShowsSelection(names)) {
        return;
    }
    CEditTagsDlg dialog(m_services, this);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = m_services.folderPath + names[i];
        dialog.AddFile(path);
        // The values shown and the stamps the save checks come from one read.
        if (i < m_reader->ShownReads().size()) {
            dialog.AddShownRead(path, m_reader->ShownReads()[i]);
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

void CQuillmarkDlg::OnOtherTags()
{
    // The dialog offers the items of the reads behind the fields, and its save checks their
    // stamps: they must be this selection's.
    const QStringList paths = ShownSelectionPaths();
    if (paths.isEmpty()) {
        return;
    }
    COtherTagsDlg dialog(m_services, paths, m_reader->ShownReads(), this);
    if (dialog.exec() == QDialog::Accepted || dialog.SaveRan()) {
        PostReadTags();
    }
    m_wndFileList->setFocus();
}

void CQuillmarkDlg::OnRenameFiles()
{
    // The new names come from the reads behind the fields, and the rename checks their stamps:
    // they must be this selection's.
    const QStringList paths = ShownSelectionPaths();
    if (paths.isEmpty()) {
        return;
    }
    CRenameFilesDlg dialog(m_services, paths, m_reader->ShownReads(), this);
    dialog.exec();
    if (dialog.RenameRan()) {
        FollowRenames(dialog.Renamed());
    }
    m_wndFileList->setFocus();
}

void CQuillmarkDlg::FollowRenames(const QHash<QString, QString> &renamed)
{
    // The rows are sorted by name: the selection follows the files, not the rows they were in.
    if (!renamed.isEmpty()) {
        FillFileList(qm::browser::FollowRenames(m_wndFileList->SelectedNames(),
                                                m_services.folderPath, renamed));
    }
    PostReadTags();
}

void CQuillmarkDlg::OnTagsFromName()
{
    // The dialog plans from the reads behind the fields, and its save checks their stamps.
    const QStringList paths = ShownSelectionPaths();
    if (paths.isEmpty()) {
        return;
    }
    CTagsFromNameDlg dialog(m_services, paths, m_reader->ShownReads(), this);
    if (dialog.exec() == QDialog::Accepted || dialog.SaveRan()) {
        PostReadTags();
    }
    m_wndFileList->setFocus();
}

void CQuillmarkDlg::OnExportTags()
{
    QStringList paths;
    for (const QString &name : m_wndFileList->SelectedNames()) {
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
    QHash<QString, QString> renamed;
    if (UndoLastSave(*m_services.journal, m_services.tagCtrl, m_services.messages, progress,
                     &renamed)) {
        // The fields show the merged tags of files that may just have changed, or the list the
        // names the undo gave back.
        FollowRenames(renamed);
    }
}

void CQuillmarkDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CQuillmarkDlg::OnClearUndoHistory()
{
    if (m_services.journal != nullptr) {
        ClearUndoHistory(*m_services.journal, m_services.messages);
    }
}
