// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/folder_source.h"
#include "browser/core/tree_image_list.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm::browser {

/// The folder tree's items: one top item "Computer", the drives below it, their folders
/// below them. Children are read when an item is expanded and thrown away when it is
/// collapsed; an item not yet read holds one placeholder (an item with empty text), which
/// gives it an expand button. Files never appear.
///
/// Every drive or folder item owns two entries of the image list, its icon and its open icon
/// (image and selected image, the latter one higher). Removing an item removes its entries,
/// and every later entry's index moves down, so the items' indexes are shifted to match.
///
/// Paths use "/" and a folder path ends in "/". Single column, no item data but the roles
/// below.
class DirTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role
    {
        ImageRole = Qt::UserRole + 1, ///< int: image-list index shown normally
        SelectedImageRole,            ///< int: image-list index shown while selected
        PlaceholderRole,              ///< bool: the item is a placeholder
    };

    /// Expands an item the way the view does (which calls Expand() back).
    using ExpandFn = std::function<void(const QModelIndex &item)>;

    /// `source` and `images` must outlive the model.
    DirTreeModel(FolderSource &source, TreeImageList &images, QObject *parent = nullptr);
    ~DirTreeModel() override;

    /// Drops every item, rebuilds the image list (two blanks, then the computer picture) and
    /// inserts "Computer" with one placeholder.
    void InitTree();

    /// The top item "Computer".
    QModelIndex RootItem() const;

    /// The item was expanded: its children are read (once; again only after a collapse).
    void Expand(const QModelIndex &item);
    /// The item was collapsed: its subtree is thrown away and a placeholder put back.
    void Collapse(const QModelIndex &item);
    bool IsExpanded(const QModelIndex &item) const;

    /// The folder path of an item: empty for "Computer" and for a placeholder, the drive's
    /// root ("/", "C:/") for a drive, and the drive followed by each folder name and "/"
    /// for a folder.
    QString GetItemPath(const QModelIndex &item) const;

    /// The child of `parent` named `name`. Below "Computer" the name is a drive without its
    /// trailing separator ("C:", "" for "/"), compared A-Z case-insensitively with the drive
    /// strings. Below any other item an exact match of the text wins, else the first child
    /// whose text matches with A-Z case ignored. Invalid when none matches.
    QModelIndex FindChildItem(const QString &name, const QModelIndex &parent) const;

    /// Expands the tree along `path` ("/" or the platform's separator) through `expand`,
    /// starting at "Computer", and returns the item reached: "Computer" for an empty path.
    /// Returns nothing at the first component that matches no child; the levels expanded so
    /// far stay expanded.
    std::optional<QModelIndex> ExpandToPath(const QString &path, const ExpandFn &expand);

    /// Number of items in the tree, placeholders included.
    int ItemCount() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node;

    Node *NodeOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const Node *node) const;
    void PopulateItem(Node *node);
    std::unique_ptr<Node> MakeFolderItem(const QString &path, const QString &text, Node *parent,
                                         bool withPlaceholder);
    void AppendChildren(Node *parent, std::vector<std::unique_ptr<Node>> children);
    void DeleteChildren(Node *node, bool addPlaceholder);
    void CollectImages(Node *node, std::vector<int> &released);
    void ShiftImageIndexes(Node *node, const std::vector<int> &released);
    void NotifyImagesChanged(Node *node);
    QString BuildItemPath(const QString &suffix, const Node *node) const;
    Node *FindChild(const QString &name, Node *parent) const;

    FolderSource &m_source;
    TreeImageList &m_images;
    std::unique_ptr<Node> m_top; // invisible parent of "Computer"
    Node *m_hRoot = nullptr;
    QStringList m_driveStrings;
};

/// Upper-cases a to z and leaves every other character as it is.
QString UpperAscii(const QString &text);

} // namespace qm::browser
