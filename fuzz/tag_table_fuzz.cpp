// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Reads fuzzed bytes as a CSV text and as CSV and JSON tag tables, and checks what the readers
// promise: an error names a line of the text, records begin on lines in order, whatever was
// read is written back by CsvLine and read again unchanged, and a row of fuzzed values
// (formula-like ones included) survives CsvTableRow and ReadCsvTable.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"
#include "table/core/tag_table.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

namespace qm::fuzz {

namespace {

using qm::table::TableError;

int LineCount(const QByteArray &bytes)
{
    return int(bytes.count('\n')) + 1;
}

void CheckError(const TableError &error, const QByteArray &bytes)
{
    QM_FUZZ_CHECK(error.line >= 0 && error.line <= LineCount(bytes));
    QM_FUZZ_CHECK(!error.message.isEmpty());
}

void CheckCsv(const QByteArray &bytes)
{
    TableError error;
    const std::optional<QList<qm::table::CsvRecord>> records = qm::table::ParseCsv(bytes, error);
    if (!records) {
        CheckError(error, bytes);
        return;
    }
    int line = 1;
    QByteArray written;
    for (const qm::table::CsvRecord &record : *records) {
        QM_FUZZ_CHECK(record.line >= line && record.line <= LineCount(bytes));
        line = record.line;
        written += qm::table::CsvLine(record.cells);
    }
    TableError again;
    const std::optional<QList<qm::table::CsvRecord>> reread = qm::table::ParseCsv(written, again);
    QM_FUZZ_CHECK(reread.has_value());
    QM_FUZZ_CHECK(reread->size() == records->size());
    for (qsizetype k = 0; k < records->size(); ++k) {
        QM_FUZZ_CHECK((*reread)[k].cells == (*records)[k].cells);
    }
}

void CheckTables(const QByteArray &bytes)
{
    TableError error;
    for (const bool json : {false, true}) {
        const std::optional<QList<qm::table::TableRow>> rows =
            json ? qm::table::ReadJsonTable(bytes, error) : qm::table::ReadCsvTable(bytes, error);
        if (!rows) {
            CheckError(error, bytes);
            continue;
        }
        for (const qm::table::TableRow &row : *rows) {
            QM_FUZZ_CHECK(row.line >= (json ? 0 : 2) && row.line <= LineCount(bytes));
        }
    }
}

void CheckRowRoundTrip(FuzzInput &in)
{
    QStringList values;
    for (int k = 0; k < 7; ++k) {
        const std::string_view piece = in.Until(0);
        // Not QString::fromUtf8, which would drop a leading U+FEFF: values may begin with one.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        values.append(decoder.decode(QByteArrayView(piece.data(), qsizetype(piece.size()))));
    }
    TagTexts tags;
    for (int k = 0; k < 6; ++k) {
        tags[std::size_t(k)] = values[k + 1];
    }
    const QByteArray table = qm::table::CsvTableHeader() + qm::table::CsvTableRow(values[0], tags);
    TableError error;
    const std::optional<QList<qm::table::TableRow>> rows = qm::table::ReadCsvTable(table, error);
    QM_FUZZ_CHECK(rows.has_value() && rows->size() == 1);
    const qm::table::TableRow &row = rows->first();
    QM_FUZZ_CHECK(row.file == values[0]);
    for (int k = 0; k < 6; ++k) {
        QM_FUZZ_CHECK(row.tags[std::size_t(k)] == tags[std::size_t(k)]);
    }
}

} // namespace

void CheckTagTable(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckCsv(bytes);
    CheckTables(bytes);
    FuzzInput in(data, size);
    CheckRowRoundTrip(in);
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckTagTable(data, size);
    return 0;
}
#endif
