// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/tag_merge.h"
#include "common/core/app_services.h"
#include "common/gui/frame_keeper.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

#include <array>
#include <memory>

class CDirTreeCtrl;
class CFileListCtrl;
class CTagField;
class CProgressWnd;
class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qm::browser {
class FolderSource;
class SelectionReader;
struct FinishedRead;
} // namespace qm::browser
namespace qm::common {
class ThrottledProgress;
}

/// The main window: the folder browser shown when the program starts without file arguments.
/// A folder tree on the left, the AVI files of the selected folder on the right, below them
/// the merged tags of the selected files in six read-only fields and "Edit Tag(s)".
///
/// It restores its place, size and last folder when shown and records them in section
/// "Settings" as they change ("Position X", "Position Y", "Size X", "Size Y", "Last Path").
/// Enter and Esc close it. "Undo Last Save" (Ctrl+Z), "Clear Undo History…" and
/// "&About Quillmark..." (F1) are in the window's context menu; the file list's context menu adds
/// "Other Tags…" (the INFO items besides the six fields), "Rename Files…" (new names from a
/// template; the list then shows them, the same files selected), "Tags from File Name…" (fields
/// from the names by a pattern) and "Export Tags…" (a CSV table of the selected files).
class CQuillmarkDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CQuillmarkDlg(const AppServices &services, QWidget *parent = nullptr);
    /// As above, with the folder tree reading `folders` (which must outlive the window).
    CQuillmarkDlg(const AppServices &services, qm::browser::FolderSource &folders, QWidget *parent);
    ~CQuillmarkDlg() override;

    /// Runs the restore steps the first time the window is shown.
    void setVisible(bool visible) override;

    /// The six displayed tag values, Title to Genre. A tag in which the selected files differ
    /// holds " ", and its field shows a grey "(different)" mark; a " " that the files hold
    /// shows none.
    TagTexts DisplayedTags() const;
    /// The tags of the selection are being read, or a read is queued: the progress window
    /// shows how far, Cancel or Esc stops the read, and a change of the selection starts it
    /// again.
    bool IsReadingTags() const;
    /// The fields show the merge of the whole selection last read, not of part of it.
    bool ShowsCompleteMerge() const;

public slots:
    /// Shows the About box modally.
    void OnAbout();
    /// "Undo Last Save" (Ctrl+Z, and in the context menu beside About): shows what undoing the
    /// newest save not yet undone would restore, asks once, restores those files and reads
    /// the selection's tags again.
    void OnUndoLastSave();
    /// "Clear Undo History…" (in the context menu beside "Undo Last Save"): asks (default No)
    /// and deletes every save journal, and with them the old tags they keep; names the
    /// journals left because a save still at work holds them.
    void OnClearUndoHistory();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls(qm::browser::FolderSource *folders);
    void CreateFileList();
    void CreateActions();
    void DoDataExchange(bool saveAndValidate);
    void OnInitDialog();
    void OnSize(int cx, int cy);
    void OnMove();
    void OnFolderSelChanged();
    void FillFileList(const QStringList &keepSelected);
    void OnRefreshList();
    void OnFileListClick(const QPoint &pos);
    bool OnFileListKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void PostReadTags();
    void StartRead(bool modal);
    void FinishRead(const qm::browser::FinishedRead &read);
    bool ReadTagsNow();
    void ShowMergeState(const qm::browser::ReadTagsResult &result, qsizetype total);
    bool ShowsSelection(const QStringList &names);
    /// The full paths of the selected files once the fields show their tags (read first when
    /// they do not yet); empty when nothing is selected or the read failed or was stopped.
    QStringList ShownSelectionPaths();
    void OnEditTags();
    void OnOtherTags();
    void OnRenameFiles();
    /// Lists the folder again after a batch renamed files (`renamed`: path before → after),
    /// the selected files selected under their new names, and reads their tags again.
    void FollowRenames(const QHash<QString, QString> &renamed);
    void OnTagsFromName();
    void OnExportTags();
    std::array<QString *, qm::tagstore::kFieldCount> TagMembers();

    AppServices m_services;

    QIcon m_hIcon;
    CDirTreeCtrl *m_wndFolderTree = nullptr;
    CFileListCtrl *m_wndFileList = nullptr;
    QString m_strTitle;
    QString m_strAuthor;
    QString m_strCopyright;
    QString m_strComment;
    QString m_strCategory;
    QString m_strGenre;
    bool m_bFirstLayout = true;

    bool m_initialised = false;
    /// Reads the selection's tags and keeps what the fields show.
    qm::browser::SelectionReader *m_reader = nullptr;
    /// The progress window of the read under way, and what paints it.
    std::unique_ptr<CProgressWnd> m_readProgress;
    std::unique_ptr<qm::common::ThrottledProgress> m_readShown;
    QGroupBox *m_tagGroup = nullptr;
    FrameKeeper m_frameKeeper;
    QLabel *m_pathText = nullptr;
    std::array<CTagField *, qm::tagstore::kFieldCount> m_tagFields{};
    QPushButton *m_editTags = nullptr;
    QAction *m_exportTags = nullptr;
    QAction *m_otherTags = nullptr;
    QAction *m_renameFiles = nullptr;
    QAction *m_tagsFromName = nullptr;
};
