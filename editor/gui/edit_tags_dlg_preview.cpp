// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The preview table of the edit dialog: how it marks what a save does to each cell, and its
// columns fitted to what they hold.
#include "editor/gui/edit_tags_dlg.h"

#include "editor/gui/quick_text_width.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace qm::editor;

namespace {

// The control number of the preview table.
constexpr int kPreviewId = 1030;

// Marks what a save does to each tag cell: a new value on a green ground, a value that is
// removed as the old value struck through on a red ground, a row already written in grey, a
// row a save refuses in red italics on a grey ground.
class PreviewMarks : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant mark = index.data(PreviewModel::kChangeRole);
        if (!mark.isValid()) {
            return;
        }
        switch (static_cast<PreviewModel::CellChange>(mark.toInt())) {
        case PreviewModel::CellChange::Changed:
            // A ground, not a bolder font: the columns are fitted to the plain text.
            option->backgroundBrush = QColor(215, 240, 210);
            break;
        case PreviewModel::CellChange::Cleared: {
            option->text = index.data(PreviewModel::kOldValueRole).toString();
            option->font.setStrikeOut(true);
            option->font.setItalic(true);
            option->backgroundBrush = QColor(255, 205, 205);
            option->palette.setColor(QPalette::Text, QColor(140, 40, 40));
            option->palette.setColor(QPalette::HighlightedText, QColor(255, 225, 225));
            break;
        }
        case PreviewModel::CellChange::Written:
            option->palette.setColor(QPalette::Text,
                                     option->palette.color(QPalette::Disabled, QPalette::Text));
            break;
        case PreviewModel::CellChange::Refused:
            // Its tooltip says why the file is not written.
            option->font.setItalic(true);
            option->backgroundBrush = QColor(230, 230, 230);
            option->palette.setColor(QPalette::Text, QColor(140, 40, 40));
            break;
        default:
            break;
        }
    }
};

} // namespace

void CEditTagsDlg::CreatePreview()
{
    m_preview = new QTableView(this);
    m_preview->setObjectName(QString::number(kPreviewId));
    m_preview->setModel(&m_previewModel);
    m_preview->setItemDelegate(new PreviewMarks(m_preview));
    m_preview->setSortingEnabled(false);
    m_preview->setWordWrap(false);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setTabKeyNavigation(false);
    m_preview->horizontalHeader()->setSectionsClickable(false);
    m_preview->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_preview->horizontalHeader()->setStretchLastSection(false);
    m_preview->verticalHeader()->hide();
    // Fixed row heights keep ten thousand rows cheap to lay out.
    m_preview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_preview->verticalHeader()->setDefaultSectionSize(m_preview->fontMetrics().height() + 6);
    for (int column = 0; column < PreviewModel::kColumnCount; ++column) {
        m_preview->horizontalHeader()->resizeSection(column, 100);
    }
    // Rows scrolled into view are worked out at once, ahead of the rest.
    m_refresh.SetVisibleRows([this] {
        return std::pair(m_preview->rowAt(0),
                         m_preview->rowAt(m_preview->viewport()->height() - 1));
    });
    connect(m_preview->verticalScrollBar(), &QScrollBar::valueChanged, &m_refresh,
            &RefreshScheduler::ComputeVisibleRows);
}

void CEditTagsDlg::FitPreviewColumns(int which)
{
    const QFontMetrics metrics = m_preview->fontMetrics();
    const auto textWidth = [&metrics](const QString &text) {
        return metrics.horizontalAdvance(text);
    };
    QuickTextWidth quick(metrics);
    const auto quickWidth = [&quick](const QString &text) { return quick(text); };
    // Column 0 never changes after the rows are made, and a one-field refresh changes one
    // column, so only those are measured again; the widths come out as a full refit.
    for (int column = 0; column < PreviewModel::kColumnCount; ++column) {
        int &width = m_columnWidths[static_cast<size_t>(column)];
        const bool changed = column == 0 ? width == 0 : which == 0 || which == column;
        if (changed) {
            // The heading stays whole too: a translated one may be wider than any value.
            const int heading = m_preview->horizontalHeader()->fontMetrics().horizontalAdvance(
                                    m_previewModel.headerData(column, Qt::Horizontal).toString()) +
                                12;
            width = std::max(heading,
                             FitColumnWidthQuick(m_previewModel, column, textWidth, quickWidth));
            m_preview->horizontalHeader()->resizeSection(column, width);
        }
    }
}
