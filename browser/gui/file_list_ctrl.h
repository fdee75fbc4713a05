// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/file_listing.h"
#include "browser/core/tag_merge.h"

#include <QTableWidget>

/// The main window's file list: one row per AVI file of the folder, its name and its size,
/// several rows selectable. Home and End go to the first and the last file, as in any list,
/// rather than to the first and last cell of the current row; Tab leaves the list.
class CFileListCtrl : public QTableWidget
{
public:
    explicit CFileListCtrl(QWidget *parent = nullptr);

    /// Shows `files` in place of the rows there were; those of `keepSelected` that are still
    /// there are selected, the first of them current.
    void Fill(const QList<qm::browser::ListedFile> &files, const QStringList &keepSelected);
    /// The names of the selected rows, top to bottom.
    QStringList SelectedNames() const;
    /// Marks the rows of `names` that are in `unread` with a warning and why; the other rows
    /// of `names` lose any mark. Rows not in `names` keep theirs.
    void MarkUnread(const QList<qm::browser::UnreadFile> &unread, const QStringList &names);
    /// Gives the name column what the "Size" column leaves of the client area, which changes
    /// as the vertical scroll bar comes and goes.
    void FitColumns();
    /// Opens the list's context menu beside the current row (or at the top when it is not in
    /// view), as the Menu key does.
    void OpenContextMenu();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};
