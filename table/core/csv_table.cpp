// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/csv_table.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstring>

namespace qm::table {

namespace {

bool EndsRecord(QByteArrayView bytes, qsizetype i)
{
    return i >= bytes.size() || bytes[i] == '\n' ||
           (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n');
}

/// Reads the quoted cell whose opening quote is at `i`; on return `i` is past the closing
/// quote and `line` counts the line breaks inside.
std::optional<QByteArray> QuotedCell(QByteArrayView bytes, qsizetype &i, int &line,
                                     TableError &error)
{
    const int openLine = line;
    QByteArray cell;
    ++i;
    for (;;) {
        const char *from = bytes.data() + i;
        const auto *quote =
            static_cast<const char *>(std::memchr(from, '"', std::size_t(bytes.size() - i)));
        if (quote == nullptr) {
            // Reported where it opened: the end of the table says nothing about the fault.
            error = {openLine,
                     QCoreApplication::translate(
                         "CsvTable", "a quoted cell begins here and is never closed (a \" is "
                                     "missing)")};
            return std::nullopt;
        }
        const qsizetype chunk = quote - from;
        cell.append(from, chunk);
        line += int(QByteArrayView(from, chunk).count('\n'));
        i += chunk + 1;
        if (i < bytes.size() && bytes[i] == '"') {
            cell.append('"');
            ++i;
            continue;
        }
        return cell;
    }
}

/// Reads the cell without quotes that begins at `i`; on return `i` is at the comma or line
/// break after it.
std::optional<QByteArray> PlainCell(QByteArrayView bytes, qsizetype &i, int line, TableError &error)
{
    const qsizetype start = i;
    while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\n' && bytes[i] != '\r') {
        if (bytes[i] == '"') {
            error = {line, QCoreApplication::translate(
                               "CsvTable", "a \" inside a cell that does not begin with one; "
                                           "put the cell in quotes and write the \" twice")};
            return std::nullopt;
        }
        ++i;
    }
    if (!EndsRecord(bytes, i) && bytes[i] == '\r') {
        error = {line, QCoreApplication::translate(
                           "CsvTable", "a carriage return without a line feed; lines must end "
                                       "with LF or CR LF")};
        return std::nullopt;
    }
    return bytes.sliced(start, i - start).toByteArray();
}

/// Reads the cell, quoted or not, that begins at `i`.
std::optional<QByteArray> Cell(QByteArrayView bytes, qsizetype &i, int &line, TableError &error)
{
    if (bytes[i] != '"') {
        return PlainCell(bytes, i, line, error);
    }
    std::optional<QByteArray> quoted = QuotedCell(bytes, i, line, error);
    if (quoted && !EndsRecord(bytes, i) && bytes[i] != ',') {
        error = {line, QCoreApplication::translate(
                           "CsvTable", "text follows the closing \" of a quoted cell; a \" "
                                       "inside a cell is written twice")};
        return std::nullopt;
    }
    return quoted;
}

/// Reads the record that begins at `i`, up to its line break; on return `i` is past it.
std::optional<CsvRecord> Record(QByteArrayView bytes, qsizetype &i, int &line,
                                QStringDecoder &decoder, TableError &error)
{
    CsvRecord record{line, {}};
    for (;;) {
        const int cellLine = line;
        const std::optional<QByteArray> cell = Cell(bytes, i, line, error);
        if (!cell) {
            return std::nullopt;
        }
        QString text = decoder.decode(*cell);
        if (decoder.hasError()) {
            error = {cellLine,
                     QCoreApplication::translate(
                         "CsvTable", "the text is not UTF-8; save the table as CSV in UTF-8")};
            return std::nullopt;
        }
        record.cells.append(std::move(text));
        if (i < bytes.size() && bytes[i] == ',') {
            ++i;
            if (i < bytes.size()) {
                continue;
            }
            record.cells.append(QString()); // a comma at the very end: one more empty cell
        }
        break;
    }
    // The record ends here: skip its line break.
    if (i < bytes.size() && bytes[i] == '\r') {
        ++i;
    }
    if (i < bytes.size() && bytes[i] == '\n') {
        ++i;
        ++line;
    }
    return record;
}

} // namespace

std::optional<QList<CsvRecord>> ParseCsv(QByteArrayView bytes, TableError &error)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        error = {1, QCoreApplication::translate(
                        "CsvTable", "the table is UTF-16 text; save it as CSV in UTF-8")};
        return std::nullopt;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    QList<CsvRecord> records;
    // Each cell is decoded alone: a leading U+FEFF in it is text, not a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    int line = 1;
    qsizetype i = 0;
    while (i < bytes.size()) {
        std::optional<CsvRecord> record = Record(bytes, i, line, decoder, error);
        if (!record) {
            return std::nullopt;
        }
        // A blank line is no record: spreadsheets and editors leave them at the end.
        if (record->cells.size() != 1 || !record->cells.first().isEmpty()) {
            records.append(std::move(*record));
        }
    }
    return records;
}

QByteArray CsvLine(const QStringList &cells)
{
    QByteArray out;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        const QString &cell = cells[k];
        if (k > 0) {
            out += ',';
        }
        // A leading U+FEFF goes in quotes too: at the start of a text it would be taken for
        // a byte-order mark and dropped.
        const bool quoted = cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') ||
                            cell.contains(u'\r') || cell.startsWith(u' ') || cell.endsWith(u' ') ||
                            cell.startsWith(QChar(0xFEFF));
        if (quoted) {
            QString doubled = cell;
            out += '"' + doubled.replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
        } else {
            out += cell.toUtf8();
        }
    }
    return out + "\r\n";
}

} // namespace qm::table
