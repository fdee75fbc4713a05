// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/dir_tree_model.h"
#include "browser/gui/folder_icon_list.h"

#include <QTreeView>

#include <memory>

/// The folder tree of the main window (control 1001): "Computer", the drives and their
/// folders, read when expanded and thrown away when collapsed. Items show the icons of the
/// tree's own image list; a selected item shows its open icon.
class CDirTreeCtrl : public QTreeView
{
    Q_OBJECT

public:
    /// Reads the real file system.
    explicit CDirTreeCtrl(QWidget *parent = nullptr);
    /// Reads `source`, which must outlive the control.
    CDirTreeCtrl(qm::browser::FolderSource &source, QWidget *parent);
    ~CDirTreeCtrl() override;

    /// Builds the image list and the top item "Computer" with its placeholder.
    void InitTree();
    /// Expands the tree along a folder path and selects the item reached ("Computer" for an
    /// empty path). Returns false at the first component that matches no child; the levels
    /// expanded so far stay expanded and the selection stays as it was.
    bool ExpandToPath(const QString &path);
    /// The folder path of an item, ending in "/"; empty for "Computer" and placeholders.
    QString GetItemPath(const QModelIndex &item) const;
    /// The selected item; invalid when none.
    QModelIndex SelectedItem() const;

    qm::browser::DirTreeModel &Model() { return *m_model; }
    const FolderIconList &Images() const { return m_images; }

signals:
    /// Another item became the selected one (never fires in the middle of a re-read).
    void FolderSelChanged();

protected:
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    void OnItemExpanded(const QModelIndex &item);
    void OnItemCollapsed(const QModelIndex &item);
    void Setup();
    void FlushSelChange();

    std::unique_ptr<qm::browser::FolderSource> m_ownSource;
    qm::browser::FolderSource &m_source;
    FolderIconList m_images;
    qm::browser::DirTreeModel *m_model = nullptr;
    int m_busy = 0;
    bool m_selChangePending = false;
};
