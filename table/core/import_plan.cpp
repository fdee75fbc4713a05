// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/import_plan.h"

#include "common/core/field_table.h"
#include "common/core/read_ahead.h"
#include "tagstore/avi_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace qm::table {

namespace {

/// The file an item names: the device and inode its read saw, else its resolved name.
QString FileKey(const qm::common::BatchItem &item)
{
    return item.stamp ? QStringLiteral("%1:%2").arg(item.stamp->device).arg(item.stamp->inode)
                      : QFileInfo(item.path).canonicalFilePath();
}

} // namespace

qm::common::ValueMaker ImportValues(const QList<TableRow> &rows)
{
    return [rows](int position, const QString &, const qm::common::OldTagSource &oldValue,
                  QString &reason) -> std::optional<TagTexts> {
        const TableRow &row = rows[position];
        TagTexts values;
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            const std::optional<QString> &cell = row.tags[std::size_t(field)];
            // Every unit takes at least one byte in the file.
            if (cell && cell->size() > qsizetype(qm::tagstore::kMaxInfoListBytes)) {
                reason = QCoreApplication::translate(
                             "ImportPlan", "the %1 is longer than a tag can hold (16 MiB)")
                             .arg(QLatin1StringView(qm::common::FieldAt(field).name));
                return std::nullopt;
            }
            values[std::size_t(field)] = cell ? *cell : oldValue(field);
        }
        return values;
    };
}

ImportPlan PlanImport(const QList<TableRow> &rows, CReelcapctrl &tagCtrl, const QString &baseDir)
{
    ImportPlan plan;
    const QDir base(baseDir);
    const qm::common::ValueMaker makeValues = ImportValues(rows);
    QList<qm::common::BatchItem> planned;
    // The file of each planned item, by device and inode: two spellings or a link are one
    // file. Each file's first two lines are all a row's reason names.
    QList<QString> keys;
    struct Lines
    {
        int first = 0;
        int second = 0;
    };
    QHash<QString, Lines> linesOfFile;
    // Each path is read once, several at once and ahead of the rows that name them: the row
    // that names a file first takes its read, in row order.
    QStringList toRead;
    QHash<QString, qsizetype> firstRowOfPath;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].file.isEmpty() || !rows[r].refusal.isEmpty()) {
            continue;
        }
        const QString path = QDir::cleanPath(base.absoluteFilePath(rows[r].file));
        if (!firstRowOfPath.contains(path)) {
            firstRowOfPath.insert(path, r);
            if (QFileInfo(path).isFile()) {
                toRead.append(path);
            }
        }
    }
    qm::common::ReadAhead reads(tagCtrl, toRead);
    qsizetype taken = 0;
    // A path named again is not read again: its key is the one its first read gave.
    QHash<QString, QString> keyOfPath;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TableRow &row = rows[r];
        if (!row.refusal.isEmpty()) {
            // Not read either: the row says nothing to write, so it names no file to others.
            plan.problems.append({row.line, row.file, row.refusal});
            continue;
        }
        if (row.file.isEmpty()) {
            plan.problems.append(
                {row.line, row.file,
                 QCoreApplication::translate("ImportPlan", "the row names no file")});
            continue;
        }
        const QString path = QDir::cleanPath(base.absoluteFilePath(row.file));
        QString key = keyOfPath.value(path);
        if (key.isEmpty()) {
            const bool first = firstRowOfPath.value(path) == r;
            if (first ? !(taken < toRead.size() && toRead[taken] == path)
                      : !QFileInfo(path).isFile()) {
                plan.problems.append(
                    {row.line, row.file,
                     QCoreApplication::translate("ImportPlan", "Cannot find file")});
                continue;
            }
            // A path refused at its first row is read again at each later row naming it.
            qm::common::BatchItem item =
                first ? qm::common::PlanItem(*reads.Take(taken++), path, int(r), makeValues)
                      : qm::common::PlanItem(tagCtrl, path, int(r), makeValues);
            if (!item.refusal.isEmpty()) {
                plan.problems.append({row.line, row.file, item.refusal});
                continue;
            }
            key = FileKey(item);
            keyOfPath.insert(path, key);
            planned.append(std::move(item));
        } else {
            // Only its key matters: a file named twice is not written.
            qm::common::BatchItem again;
            again.path = path;
            again.position = int(r);
            planned.append(std::move(again));
        }
        keys.append(key);
        Lines &lines = linesOfFile[key];
        if (lines.first == 0) {
            lines.first = row.line;
        } else if (lines.second == 0) {
            lines.second = row.line;
        }
    }
    for (qsizetype k = 0; k < planned.size(); ++k) {
        qm::common::BatchItem &item = planned[k];
        const TableRow &row = rows[item.position];
        const Lines &lines = linesOfFile[keys[k]];
        if (lines.second != 0) {
            // Which row is meant cannot be known: the file is left as it is. Each row names
            // the first other line of its file.
            const int other = row.line == lines.first ? lines.second : lines.first;
            plan.problems.append(
                {row.line, row.file,
                 QCoreApplication::translate(
                     "ImportPlan", "the file is also named on line %1; none of its rows is written")
                     .arg(other)});
            continue;
        }
        plan.items.append(std::move(item));
    }
    std::stable_sort(plan.problems.begin(), plan.problems.end(),
                     [](const RowProblem &a, const RowProblem &b) { return a.line < b.line; });
    return plan;
}

} // namespace qm::table
