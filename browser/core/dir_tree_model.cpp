// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/dir_tree_model.h"

#include <QDir>

#include <algorithm>

namespace qm::browser {

// Keeps a lazily read tree of drives and folders and presents it to Qt views as a one-column item
// model. Expanding an item swaps its placeholder for children read from the folder source, and
// collapsing it frees the subtree and puts a placeholder back. Nodes own their children, and model
// indexes carry raw pointers to nodes. The tree shares an image list with its owner, so removing
// rows also renumbers the image indexes of the nodes that remain. InitTree() has to run before
// anything can be expanded or found.
struct DirTreeModel::Node
{
    QString text;
    // 0 is the shared blank entry, so a node that leaves both indexes at 0 owns nothing in the
    // image list.
    int image = 0;
    int selectedImage = 0;
    bool placeholder = false;
    bool expanded = false;
    int row = 0; // children are only appended or dropped all at once, so rows never change
    // Not owning: the parent holds this node in `children` and so outlives it. It stays null in
    // m_top, where the upward walks end.
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

const QChar kSeparator = QLatin1Char('/');

} // namespace

// QString::toUpper() would also change letters outside a-z and could lengthen the text ("ß"
// becomes "SS"); here "é" and "É" stay different names.
QString UpperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return result;
}

// Until InitTree() runs, m_top has no children and m_hRoot is null, so RootItem() is invalid and
// ExpandToPath() returns nothing.
DirTreeModel::DirTreeModel(FolderSource &source, TreeImageList &images, QObject *parent)
    : QAbstractItemModel(parent), m_source(source), m_images(images),
      m_top(std::make_unique<Node>())
{}

// Defined here because unique_ptr<Node> needs the complete Node to delete it, and the header only
// declares that type.
DirTreeModel::~DirTreeModel() = default;

void DirTreeModel::InitTree()
{
    beginResetModel();
    m_top->children.clear();
    // The line above freed the node this pointed to.
    m_hRoot = nullptr;
    m_driveStrings.clear();
    m_images.Clear();
    // Entries 0 and 1 stay blank for ever: placeholders show entry 0.
    m_images.AddBlank();
    m_images.AddBlank();
    const int computer = m_images.AddComputerIcon();

    auto root = std::make_unique<Node>();
    //: The top item of the folder tree, above the drives.
    root->text = tr("Computer");
    root->image = computer;
    root->selectedImage = computer;
    root->parent = m_top.get();
    auto placeholder = std::make_unique<Node>();
    placeholder->placeholder = true;
    placeholder->parent = root.get();
    root->children.push_back(std::move(placeholder));
    m_hRoot = root.get();
    m_top->children.push_back(std::move(root));
    endResetModel();
}

QModelIndex DirTreeModel::RootItem() const
{
    return IndexOf(m_hRoot);
}

void DirTreeModel::Expand(const QModelIndex &item)
{
    Node *node = NodeOf(item);
    if (node == nullptr || node->placeholder || node->expanded) {
        return;
    }
    // Set before the children are read, so a nested call for the same item, made by a view
    // reacting to the row signals, returns at once. It stays set for a folder without subfolders,
    // which is read again only after a collapse.
    node->expanded = true;
    PopulateItem(node);
}

void DirTreeModel::Collapse(const QModelIndex &item)
{
    Node *node = NodeOf(item);
    if (node == nullptr || !node->expanded) {
        return;
    }
    node->expanded = false;
    DeleteChildren(node, true);
}

bool DirTreeModel::IsExpanded(const QModelIndex &item) const
{
    const Node *node = NodeOf(item);
    return node != nullptr && node->expanded;
}

// The old children go before any new icon is added. ShiftImageIndexes() reaches only nodes in the
// tree, so items built earlier but not yet attached would miss a shift and keep wrong indexes.
void DirTreeModel::PopulateItem(Node *node)
{
    std::vector<std::unique_ptr<Node>> children;
    if (node == m_hRoot) {
        DeleteChildren(node, false);
        // Kept in the same order as the drive rows: BuildItemPath() and FindChild() use a drive's
        // row as its position in this list.
        m_driveStrings = m_source.Drives();
        for (const QString &drive : std::as_const(m_driveStrings)) {
            children.push_back(MakeFolderItem(drive, QDir::toNativeSeparators(drive), node, true));
        }
    } else {
        const QString path = BuildItemPath(QString(), node);
        DeleteChildren(node, false);
        const QStringList names = m_source.SubFolders(path);
        for (const QString &name : names) {
            children.push_back(MakeFolderItem(path + name + kSeparator, name, node, true));
        }
    }
    AppendChildren(node, std::move(children));
}

// `path` is the full folder path, used to look up the icons, and `text` is the name shown. The
// item's row is not final until AppendChildren() sets it.
std::unique_ptr<DirTreeModel::Node> DirTreeModel::MakeFolderItem(const QString &path,
                                                                 const QString &text, Node *parent,
                                                                 bool withPlaceholder)
{
    auto node = std::make_unique<Node>();
    node->text = text;
    node->image = m_images.AddFolderIcon(path, false);
    node->selectedImage = m_images.AddFolderIcon(path, true);
    node->parent = parent;
    if (withPlaceholder) {
        auto placeholder = std::make_unique<Node>();
        placeholder->placeholder = true;
        placeholder->parent = node.get();
        node->children.push_back(std::move(placeholder));
    }
    return node;
}

void DirTreeModel::AppendChildren(Node *parent, std::vector<std::unique_ptr<Node>> children)
{
    // beginInsertRows() takes an inclusive range, so an empty list would give a last row below the
    // first. Three children added to an empty parent give rows 0 to 2.
    if (children.empty()) {
        return;
    }
    const int first = static_cast<int>(parent->children.size());
    beginInsertRows(IndexOf(parent), first, first + static_cast<int>(children.size()) - 1);
    for (auto &child : children) {
        child->row = static_cast<int>(parent->children.size());
        parent->children.push_back(std::move(child));
    }
    endInsertRows();
}

// Removes the children of `node` but not the node itself. The optional placeholder goes in as a
// separate insertion after the removal has ended, so views see two complete changes.
void DirTreeModel::DeleteChildren(Node *node, bool addPlaceholder)
{
    if (!node->children.empty()) {
        // The views learn of the removal in one step, and so does the image list: its entries
        // go in one pass and every remaining index moves down in one walk of the tree, so a
        // collapse costs time in proportion to the tree, not to its square.
        beginRemoveRows(IndexOf(node), 0, static_cast<int>(node->children.size()) - 1);
        std::vector<int> released;
        for (auto &child : node->children) {
            CollectImages(child.get(), released);
        }
        // The indexes had to be collected first, since they are lost with the nodes. It also means
        // that the shift below meets only surviving items.
        node->children.clear();
        // ShiftImageIndexes() searches this list by halves and counts its entries, so it must be
        // ascending and free of duplicates; a repeated index would move later entries down too
        // far.
        std::sort(released.begin(), released.end());
        released.erase(std::unique(released.begin(), released.end()), released.end());
        if (!released.empty()) {
            m_images.RemoveMany(released);
            ShiftImageIndexes(m_top.get(), released);
        }
        endRemoveRows();
        // Sent after endRemoveRows(), when the model is consistent again and views may ask for
        // data.
        NotifyImagesChanged(m_top.get());
    }
    if (addPlaceholder) {
        auto placeholder = std::make_unique<Node>();
        placeholder->placeholder = true;
        placeholder->parent = node;
        std::vector<std::unique_ptr<Node>> one;
        one.push_back(std::move(placeholder));
        AppendChildren(node, std::move(one));
    }
}

// Gathers the entries of `node` and its whole subtree, and resets them to 0 so that the nodes no
// longer refer to entries about to go.
void DirTreeModel::CollectImages(Node *node, std::vector<int> &released)
{
    // Entry 0 is the placeholders' blank, shared by all and never removed.
    for (auto &child : node->children) {
        CollectImages(child.get(), released);
    }
    if (node->image != 0) {
        released.push_back(node->image);
    }
    // A node may show the same entry in both states, as "Computer" does; it is then listed once.
    if (node->selectedImage != 0 && node->selectedImage != node->image) {
        released.push_back(node->selectedImage);
    }
    node->image = 0;
    node->selectedImage = 0;
}

// Changes the descendants of `node`, not the node itself; called on m_top it reaches every item.
// With entries 5, 6, 9 and 10 released, index 7 becomes 5, index 11 becomes 7, and 0 and 2 stay as
// they are.
void DirTreeModel::ShiftImageIndexes(Node *node, const std::vector<int> &released)
{
    // An entry moves down by the number of released entries below it.
    const auto shifted = [&released](int index) {
        const auto below = std::lower_bound(released.begin(), released.end(), index);
        return index - static_cast<int>(below - released.begin());
    };
    for (auto &child : node->children) {
        child->image = shifted(child->image);
        child->selectedImage = shifted(child->selectedImage);
        ShiftImageIndexes(child.get(), released);
    }
}

// dataChanged() covers rows under a single parent, so each group of siblings gets its own signal
// on the way down.
void DirTreeModel::NotifyImagesChanged(Node *node)
{
    if (node->children.empty()) {
        return;
    }
    const QModelIndex parent = IndexOf(node);
    emit dataChanged(index(0, 0, parent),
                     index(static_cast<int>(node->children.size()) - 1, 0, parent),
                     {ImageRole, SelectedImageRole, Qt::DecorationRole});
    for (auto &child : node->children) {
        NotifyImagesChanged(child.get());
    }
}

QString DirTreeModel::GetItemPath(const QModelIndex &item) const
{
    const Node *node = NodeOf(item);
    // Placeholders are caught here by their empty text. BuildItemPath() would otherwise give one
    // the path of the folder that holds it, or below "Computer" the drive at its row.
    if (node == nullptr || node->text.isEmpty()) {
        return {};
    }
    return BuildItemPath(QString(), node);
}

// Climbs to the drive, putting each folder name in front of `suffix`. For "2024" in "Clips" on
// "C:/" the suffix grows from "" to "2024/" and "Clips/2024/", and the drive string completes
// "C:/Clips/2024/".
QString DirTreeModel::BuildItemPath(const QString &suffix, const Node *node) const
{
    if (node == m_hRoot || node == m_top.get()) {
        return {};
    }
    if (node->parent == m_hRoot) {
        // The drive string is used instead of the node's text, which has native separators.
        if (node->row < m_driveStrings.size()) {
            return m_driveStrings[node->row] + suffix;
        }
        return suffix;
    }
    QString longer = suffix;
    if (!node->text.isEmpty()) {
        longer = node->text + kSeparator + suffix;
    }
    return BuildItemPath(longer, node->parent);
}

QModelIndex DirTreeModel::FindChildItem(const QString &name, const QModelIndex &parent) const
{
    // An invalid or foreign `parent` becomes null in NodeOf(), passes through FindChild() as null
    // and comes out as an invalid index.
    return IndexOf(FindChild(name, NodeOf(parent)));
}

DirTreeModel::Node *DirTreeModel::FindChild(const QString &name, Node *parent) const
{
    if (parent == nullptr) {
        return nullptr;
    }
    if (parent == m_hRoot) {
        // A drive is found by its root string ("C:/"), never by its displayed name.
        const QString key = UpperAscii(name + kSeparator);
        // Bounded by both lists, because the drive strings are replaced before the matching rows
        // are added.
        const auto count = std::min<qsizetype>(m_driveStrings.size(),
                                               static_cast<qsizetype>(parent->children.size()));
        for (qsizetype i = 0; i < count; ++i) {
            if (m_driveStrings[i] == key) {
                return parent->children[static_cast<size_t>(i)].get();
            }
        }
        return nullptr;
    }
    // Two folders may differ only in letter case where the file system tells them apart:
    // the exact name wins, and the case-blind match serves paths typed or saved elsewhere.
    for (auto &child : parent->children) {
        if (!child->placeholder && child->text == name) {
            return child.get();
        }
    }
    const QString key = UpperAscii(name);
    for (auto &child : parent->children) {
        if (!child->placeholder && UpperAscii(child->text) == key) {
            return child.get();
        }
    }
    return nullptr;
}

std::optional<QModelIndex> DirTreeModel::ExpandToPath(const QString &path, const ExpandFn &expand)
{
    if (m_hRoot == nullptr) {
        return std::nullopt;
    }
    const QString folder = QDir::fromNativeSeparators(path);
    Node *item = m_hRoot;
    // `expand` has to lead to Expand() before it returns, since the search below looks among the
    // children it reads. `item` stays valid meanwhile, as expanding replaces a node's children and
    // not the node.
    expand(IndexOf(item));

    // Where a single "/" is a drive (Linux), a leading separator names it; the split below
    // would lose it.
    if (folder.startsWith(kSeparator)) {
        const qsizetype slashDrive = m_driveStrings.indexOf(QString(kSeparator));
        // With "/" as a drive, "/home/ann" steps into that drive here and then looks for "home"
        // and "ann" below it.
        if (slashDrive >= 0 && slashDrive < static_cast<qsizetype>(item->children.size())) {
            item = item->children[static_cast<size_t>(slashDrive)].get();
            expand(IndexOf(item));
        }
    }
    // Skipping empty parts drops a trailing or doubled separator: "C:/Clips/" gives "C:" and
    // "Clips".
    const QStringList components = folder.split(kSeparator, Qt::SkipEmptyParts);
    for (const QString &component : components) {
        Node *child = FindChild(component, item);
        if (child == nullptr) {
            return std::nullopt;
        }
        item = child;
        expand(IndexOf(item));
    }
    return IndexOf(item);
}

int DirTreeModel::ItemCount() const
{
    // A std::function, so that the lambda can call itself through the captured reference. m_top is
    // not counted: right after InitTree() the result is 2, "Computer" and its placeholder.
    std::function<int(const Node *)> count = [&count](const Node *node) {
        int n = 0;
        for (const auto &child : node->children) {
            n += 1 + count(child.get());
        }
        return n;
    };
    return count(m_top.get());
}

// The model check matters because another model's internal pointer is not a Node. A plain
// QModelIndex kept across a collapse may point to a freed node, which this cannot detect.
DirTreeModel::Node *DirTreeModel::NodeOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this) {
        return nullptr;
    }
    return static_cast<Node *>(index.internalPointer());
}

QModelIndex DirTreeModel::IndexOf(const Node *node) const
{
    if (node == nullptr || node == m_top.get()) {
        return {};
    }
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex DirTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // An invalid parent means the top level, but a valid one from another model gives null and so
    // no index.
    const Node *node = parent.isValid() ? NodeOf(parent) : m_top.get();
    if (node == nullptr || column != 0 || row < 0 ||
        row >= static_cast<int>(node->children.size())) {
        return {};
    }
    return createIndex(row, 0, node->children[static_cast<size_t>(row)].get());
}

QModelIndex DirTreeModel::parent(const QModelIndex &child) const
{
    const Node *node = NodeOf(child);
    if (node == nullptr) {
        return {};
    }
    return IndexOf(node->parent);
}

int DirTreeModel::rowCount(const QModelIndex &parent) const
{
    // An invalid index has column -1 and passes, so the top level is still counted.
    if (parent.column() > 0) {
        return 0;
    }
    const Node *node = parent.isValid() ? NodeOf(parent) : m_top.get();
    return node == nullptr ? 0 : static_cast<int>(node->children.size());
}

int DirTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant DirTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = NodeOf(index);
    if (node == nullptr) {
        return {};
    }
    // Pictures are handed out as image-list indexes under the model's own roles;
    // Qt::DecorationRole gets an empty value.
    switch (role) {
    case Qt::DisplayRole:
        return node->text;
    case ImageRole:
        return node->image;
    case SelectedImageRole:
        return node->selectedImage;
    case PlaceholderRole:
        return node->placeholder;
    default:
        return {};
    }
}

Qt::ItemFlags DirTreeModel::flags(const QModelIndex &index) const
{
    const Node *node = NodeOf(index);
    if (node == nullptr) {
        return Qt::NoItemFlags;
    }
    if (node->placeholder) {
        // Without ItemIsSelectable a placeholder cannot become the selected folder, for which
        // GetItemPath() would give an empty path.
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace qm::browser
