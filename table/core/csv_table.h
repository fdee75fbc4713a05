// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm::table {

/// Why a table cannot be used, and where.
struct TableError
{
    /// The line (from 1) the fault is on; 0 when it concerns the whole table.
    int line = 0;
    /// Plain words, translated, without the line number.
    QString message;

    bool operator==(const TableError &) const = default;
};

/// One record of a CSV text: its cells and the line it begins on.
struct CsvRecord
{
    /// The line (from 1) of the record's first character.
    int line = 0;
    QStringList cells;

    bool operator==(const CsvRecord &) const = default;
};

/// Largest table read, in bytes: far above 10,000 files with full tags, small enough to keep
/// in memory.
inline constexpr qsizetype kMaxTableBytes = qsizetype(256) * 1024 * 1024;

/// Reads comma-separated values as spreadsheets write them: cells in double quotes may hold
/// commas, line breaks and doubled quotes; records end with LF or CR LF; a leading UTF-8
/// byte-order mark is dropped; blank lines are skipped. Strict otherwise: a quote inside an
/// unquoted cell, text after a closing quote, an unclosed quote or text that is not UTF-8
/// gives none, with `error` naming the line. Every record may have its own number of cells.
std::optional<QList<CsvRecord>> ParseCsv(QByteArrayView bytes, TableError &error);

/// One CSV record ending in CR LF: cells holding a comma, a quote, a line break, leading or
/// trailing blanks or a leading U+FEFF are put in double quotes, with quotes doubled.
QByteArray CsvLine(const QStringList &cells);

} // namespace qm::table
