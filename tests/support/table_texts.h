// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QStringList>
#include <QTableWidget>

namespace qm::test {

/// The texts of column `column` of `table`, top to bottom; an empty cell gives "".
inline QStringList Column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *cell = table->item(row, column);
        texts.append(cell != nullptr ? cell->text() : QString());
    }
    return texts;
}

} // namespace qm::test
