// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/dialog_parts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace qm::browser {

QTableWidget *MakeTable(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking its cells.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem *Cell(const QString &text, bool dim, const QString &tip)
{
    auto *cell = new QTableWidgetItem(text);
    if (dim) {
        cell->setForeground(QPalette().brush(QPalette::Disabled, QPalette::Text));
        QFont font = cell->font();
        font.setItalic(true);
        cell->setFont(font);
    }
    cell->setToolTip(tip.isEmpty() ? text : tip);
    return cell;
}

QHBoxLayout *StartCloseRow(QPushButton *start, QPushButton *close)
{
    start->setObjectName(QStringLiteral("startButton"));
    start->setDefault(true);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(close);
    return buttons;
}

} // namespace qm::browser
