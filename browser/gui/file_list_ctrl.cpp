// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/file_list_ctrl.h"

#include "browser/core/main_layout.h"
#include "browser/gui/quillmark_dlg.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QSet>
#include <QStyle>

#include <algorithm>

using namespace qm::browser;

CFileListCtrl::CFileListCtrl(QWidget *parent) : QTableWidget(0, 2, parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Names are not edited here: renaming a file is not this window's business.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Fixed, compact rows keep a folder of thousands of files cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setWordWrap(false);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
}

QModelIndex CFileListCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveHome || cursorAction == MoveEnd) {
        modifiers |= Qt::ControlModifier;
    }
    return QTableWidget::moveCursor(cursorAction, modifiers);
}

void CFileListCtrl::Fill(const QList<ListedFile> &files, const QStringList &keepSelected)
{
    clearContents();
    setRowCount(0);
    setRowCount(static_cast<int>(files.size()));
    const QSet<QString> keep(keepSelected.begin(), keepSelected.end());
    QItemSelection selection;
    int row = 0;
    for (const ListedFile &file : files) {
        auto *name = new QTableWidgetItem(file.name);
        auto *size = new QTableWidgetItem(SizeText(file.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, 0, name);
        setItem(row, 1, size);
        if (keep.contains(file.name)) {
            selection.select(model()->index(row, 0), model()->index(row, 1));
        }
        ++row;
    }
    if (!selection.isEmpty()) {
        selectionModel()->setCurrentIndex(selection.first().topLeft(),
                                          QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

QStringList CFileListCtrl::SelectedNames() const
{
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows(0);
    for (const QModelIndex &index : selected) {
        rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (int row : rows) {
        if (const QTableWidgetItem *it = item(row, 0)) {
            names.append(it->text());
        }
    }
    return names;
}

void CFileListCtrl::MarkUnread(const QList<UnreadFile> &unread, const QStringList &names)
{
    QHash<QString, QString> errors;
    for (const UnreadFile &file : unread) {
        errors.insert(file.name, file.error);
    }
    const QSet<QString> read(names.begin(), names.end());
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem *it = item(row, 0);
        if (it == nullptr || !read.contains(it->text())) {
            continue;
        }
        const auto error = errors.constFind(it->text());
        if (error != errors.constEnd()) {
            it->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            it->setToolTip(
                CQuillmarkDlg::tr("The tags of this file cannot be read:\n%1").arg(*error));
        } else if (!it->icon().isNull()) {
            it->setIcon(QIcon());
            it->setToolTip(QString());
        }
    }
}

void CFileListCtrl::FitColumns()
{
    // The client area is what is left beside a vertical scroll bar, which comes and goes with
    // the number of files: the "Size" column must stay whole and no horizontal bar appear.
    setColumnWidth(0, std::max(0, viewport()->width() - kSizeColumnWidth));
}

void CFileListCtrl::OpenContextMenu()
{
    const QRect row = visualRect(currentIndex());
    const QPoint at = viewport()->rect().contains(row.center()) ? row.center() : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, viewport()->mapTo(this, at),
                            viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(this, &event);
}
