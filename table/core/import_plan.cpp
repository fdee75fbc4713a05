// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/import_plan.h"

#include "common/core/field_table.h"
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

QString LineList(const QList<int> &lines)
{
    QStringList texts;
    for (const int line : lines) {
        texts.append(QString::number(line));
    }
    return texts.join(QLatin1StringView(", "));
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
    // The rows of each file, by device and inode: two spellings or a link are one file.
    QHash<QString, QList<int>> linesOfFile;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TableRow &row = rows[r];
        if (row.file.isEmpty()) {
            plan.problems.append(
                {row.line, row.file,
                 QCoreApplication::translate("ImportPlan", "the row names no file")});
            continue;
        }
        const QString path = QDir::cleanPath(base.absoluteFilePath(row.file));
        if (!QFileInfo(path).isFile()) {
            plan.problems.append({row.line, row.file,
                                  QCoreApplication::translate("ImportPlan", "Cannot find file")});
            continue;
        }
        qm::common::BatchItem item = qm::common::PlanItem(tagCtrl, path, int(r), makeValues);
        if (!item.refusal.isEmpty()) {
            plan.problems.append({row.line, row.file, item.refusal});
            continue;
        }
        linesOfFile[FileKey(item)].append(row.line);
        planned.append(std::move(item));
    }
    for (qm::common::BatchItem &item : planned) {
        const TableRow &row = rows[item.position];
        const QList<int> &lines = linesOfFile[FileKey(item)];
        if (lines.size() > 1) {
            // Which row is meant cannot be known: the file is left as it is.
            QList<int> others = lines;
            others.removeOne(row.line);
            plan.problems.append(
                {row.line, row.file,
                 QCoreApplication::translate(
                     "ImportPlan", "the file is also named on line %1; none of its rows is written")
                     .arg(LineList(others))});
            continue;
        }
        plan.items.append(std::move(item));
    }
    std::stable_sort(plan.problems.begin(), plan.problems.end(),
                     [](const RowProblem &a, const RowProblem &b) { return a.line < b.line; });
    return plan;
}

} // namespace qm::table
