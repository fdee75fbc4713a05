// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/dir_tree_ctrl.h"

#include "common/gui/wait_cursor.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>

using qm::browser::DirTreeModel;

namespace {

/// Shows each item's picture from the tree's image list: the open icon while selected.
class ImageListDelegate : public QStyledItemDelegate
{
public:
    ImageListDelegate(const FolderIconList &images, QObject *parent)
        : QStyledItemDelegate(parent), m_images(images)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selected = (option->state & QStyle::State_Selected) != 0;
        const int image =
            index.data(selected ? DirTreeModel::SelectedImageRole : DirTreeModel::ImageRole)
                .toInt();
        option->icon = m_images.At(image);
        option->features |= QStyleOptionViewItem::HasDecoration;
        const int side = option->decorationSize.height();
        option->decorationSize = QSize(side, side);
    }

private:
    const FolderIconList &m_images;
};

} // namespace

CDirTreeCtrl::CDirTreeCtrl(QWidget *parent)
    : QTreeView(parent), m_ownSource(std::make_unique<qm::browser::LocalFolderSource>()),
      m_source(*m_ownSource)
{
    Setup();
}

CDirTreeCtrl::CDirTreeCtrl(qm::browser::FolderSource &source, QWidget *parent)
    : QTreeView(parent), m_source(source)
{
    Setup();
}

CDirTreeCtrl::~CDirTreeCtrl()
{
    // The view lets go of the model before the model (a child object) goes; the selection
    // that vanishes with it is no change the window should act on.
    blockSignals(true);
    setModel(nullptr);
}

void CDirTreeCtrl::Setup()
{
    m_model = new DirTreeModel(m_source, m_images, this);
    setModel(m_model);
    setItemDelegate(new ImageListDelegate(m_images, this));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One column as wide as its longest text, so long names scroll sideways.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this, &CDirTreeCtrl::OnItemExpanded);
    connect(this, &QTreeView::collapsed, this, &CDirTreeCtrl::OnItemCollapsed);
}

void CDirTreeCtrl::InitTree()
{
    ++m_busy;
    m_model->InitTree();
    --m_busy;
    m_selChangePending = false;
}

bool CDirTreeCtrl::ExpandToPath(const QString &path)
{
    const std::optional<QModelIndex> item =
        m_model->ExpandToPath(path, [this](const QModelIndex &index) { expand(index); });
    if (!item) {
        return false;
    }
    setCurrentIndex(*item);
    scrollTo(*item, QAbstractItemView::PositionAtCenter);
    return true;
}

QString CDirTreeCtrl::GetItemPath(const QModelIndex &item) const
{
    return m_model->GetItemPath(item);
}

QModelIndex CDirTreeCtrl::SelectedItem() const
{
    // The selection, not the current item: a view makes its first item current on focus
    // without selecting it.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

void CDirTreeCtrl::selectionChanged(const QItemSelection &selected,
                                    const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (m_busy > 0) {
        m_selChangePending = true;
        return;
    }
    emit FolderSelChanged();
}

void CDirTreeCtrl::OnItemExpanded(const QModelIndex &item)
{
    WaitCursor wait;
    ++m_busy;
    m_model->Expand(item);
    --m_busy;
    FlushSelChange();
}

void CDirTreeCtrl::OnItemCollapsed(const QModelIndex &item)
{
    WaitCursor wait;
    // As on a native tree, collapsing above the selection selects the collapsed item.
    for (QModelIndex up = SelectedItem().parent(); up.isValid(); up = up.parent()) {
        if (up == item) {
            setCurrentIndex(item);
            break;
        }
    }
    ++m_busy;
    m_model->Collapse(item);
    --m_busy;
    FlushSelChange();
}

void CDirTreeCtrl::FlushSelChange()
{
    if (m_selChangePending && m_busy == 0) {
        m_selChangePending = false;
        emit FolderSelChanged();
    }
}
