// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "table/core/csv_table.h"
#include "tagstore/info/info_edit.h"

#include <array>
#include <optional>
#include <vector>

namespace qm::table {

/// One row of a tag table: a file and the tags the table gives for it.
struct TableRow
{
    /// The line (from 1) the row begins on in the table.
    int line = 0;
    /// The file as the table names it: a path, absolute or relative.
    QString file;
    /// The six tags in TagSet order; none where the table has no such column, so the file
    /// keeps that tag. An empty text removes the tag.
    std::array<std::optional<QString>, qm::tagstore::kFieldCount> tags;
    /// The items besides the six that the table has a column (or key) for, in its order:
    /// each sets every item with its id, an empty text removes them.
    std::vector<qm::tagstore::ItemText> items;
    /// Why the table itself says this row must not be written (plain words, translated);
    /// empty when it does not. The other rows are still written.
    QString refusal;

    bool operator==(const TableRow &) const = default;
};

/// Reads a CSV tag table: a header row naming a "File" column and any of the six fields
/// (their names, in any letter case, in any order) and of the other items (as
/// qm::tagstore::InfoIdByLabel() reads a heading; an id of one of the six names that field),
/// then one row per file. A cell written
/// with a leading ' to keep a spreadsheet from running it (see CsvTableRow) is read without
/// it. None, with `error` naming the line, when the text is no such table: bad CSV, a
/// column that is unknown, repeated or missing, or a row whose cell count differs from the
/// header's.
std::optional<QList<TableRow>> ReadCsvTable(QByteArrayView bytes, TableError &error);

/// Reads a JSON tag table: an array of objects as "show --json" prints them, each with a
/// "file" text and any of the six fields by their lower-case names, as texts, and an "items"
/// object whose keys are item ids of four characters (each of U+0000 to U+00FF, one byte of
/// the id, as show --json writes them; the six fields' ids are refused). A null value counts
/// as a missing key (the file keeps that tag or item); "encoding" is ignored. A row is refused
/// (TableRow::refusal) when it carries an "error" text (show --json could not read the file)
/// or when its file or a tag holds half of a UTF-16 surrogate pair (a "\ud800" escape without
/// its other half), which no tag can hold. None, with `error` naming the line, for invalid
/// JSON, another shape, an unknown key or a value that is neither a text nor null.
std::optional<QList<TableRow>> ReadJsonTable(QByteArrayView bytes, TableError &error);

/// Whether `bytes` hold a JSON table rather than CSV: the first character after an optional
/// byte-order mark and blanks is "[".
bool LooksLikeJson(QByteArrayView bytes);

/// The start of a CSV tag table: a UTF-8 byte-order mark, so that spreadsheets take the
/// text for UTF-8, and the header row: File, the six fields, then `itemHeadings`.
QByteArray CsvTableHeader(const QStringList &itemHeadings = {});

/// One CSV row of a file and its six tags. A cell that begins with = + - @, a tab or a
/// carriage return (after any ' characters) gets one more ' in front, so a spreadsheet
/// shows it as text instead of running it as a formula; ReadCsvTable takes that ' off.
QByteArray CsvTableRow(const QString &file, const TagTexts &tags,
                       const QStringList &itemCells = {});

} // namespace qm::table
