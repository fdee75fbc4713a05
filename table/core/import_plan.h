// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "table/core/tag_table.h"

class CReelcapctrl;

namespace qm::table {

/// A row of the table that will not be written, and why.
struct RowProblem
{
    /// The row's line in the table (from 1).
    int line = 0;
    /// The file as the table names it.
    QString file;
    /// Plain words, translated.
    QString reason;

    bool operator==(const RowProblem &) const = default;
};

/// A table turned into a batch: the rows that may be written, and the rows that may not.
struct ImportPlan
{
    /// One item per row that may be written, in table order; an item's position is its
    /// row's index in the table.
    QList<qm::common::BatchItem> items;
    /// The rows refused before any write, in table order: refused by the table itself
    /// (TableRow::refusal), no file named, a file that is missing or whose tags cannot be
    /// read, or a file that more than one row names (also through another spelling or a
    /// link): none of those rows is written. A row the table refuses is not counted as
    /// naming its file.
    QList<RowProblem> problems;
};

/// The new values of row `position` of `rows`: the table's cell where it has the column,
/// the file's old value where it has not. The rows are held by the maker.
qm::common::ValueMaker ImportValues(const QList<TableRow> &rows);

/// The items of `row` that change what `read` holds, in the row's order: each cell that
/// differs from the item's value as read (ItemValue() of OtherItems(), decoded with
/// `fallbackCodePage`). A cell equal to it is left out, so that the item keeps its bytes; an
/// empty cell of an item the file lacks is equal to it.
std::vector<qm::tagstore::ItemText>
ChangedItems(const TableRow &row, const qm::tagstore::ReadResult &read, unsigned fallbackCodePage);

/// Reads the tags of every file the rows name through `tagCtrl`, relative names taken from
/// `baseDir`, and plans its new values: the six in BatchItem::newTags, the items that change
/// (ChangedItems(), read with the fallback code page of `tagCtrl`) in BatchItem::newItems.
/// Writes nothing.
ImportPlan PlanImport(const QList<TableRow> &rows, CReelcapctrl &tagCtrl, const QString &baseDir);

} // namespace qm::table
