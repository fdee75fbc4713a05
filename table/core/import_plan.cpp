// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "table/core/import_plan.h"

#include "common/core/field_table.h"
#include "common/core/read_ahead.h"
#include "table/core/table_export.h"
#include "tagstore/avi_reader.h"
#include "tagstore/info/info_names.h"
#include "tagstore/reelcap_ctrl.h"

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

std::vector<qm::tagstore::ItemText>
ChangedItems(const TableRow &row, const qm::tagstore::ReadResult &read, unsigned fallbackCodePage)
{
    std::vector<qm::tagstore::ItemText> changed;
    if (row.items.empty()) {
        return changed;
    }
    const std::vector<qm::tagstore::ItemText> old = OtherItems(read, fallbackCodePage);
    for (const qm::tagstore::ItemText &cell : row.items) {
        if (ItemValue(old, cell.id).toStdU16String() != cell.text) {
            changed.push_back(cell);
        }
    }
    return changed;
}

namespace {

/// Why no item can hold one of `items`; empty when each fits.
QString TooLongItem(const std::vector<qm::tagstore::ItemText> &items)
{
    for (const qm::tagstore::ItemText &item : items) {
        // Every unit takes at least one byte in the file.
        if (item.text.size() > qm::tagstore::kMaxInfoListBytes) {
            return QCoreApplication::translate("ImportPlan",
                                               "the item %1 is longer than a tag can hold (16 MiB)")
                .arg(QString::fromStdString(qm::tagstore::InfoItemLabel(item.id)));
        }
    }
    return {};
}

/// Plans the rows of one table: each file read once, ahead of the rows that name it, and a
/// file that more than one row names left out.
class ImportPlanner
{
public:
    ImportPlanner(const QList<TableRow> &rows, CReelcapctrl &tagCtrl, const QString &baseDir)
        : m_rows(rows), m_tagCtrl(tagCtrl), m_base(baseDir), m_makeValues(ImportValues(rows))
    {}

    ImportPlan Run()
    {
        ListReads();
        qm::common::ReadAhead reads(m_tagCtrl, m_toRead);
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            PlanRow(r, reads);
        }
        KeepFilesNamedOnce();
        std::stable_sort(m_plan.problems.begin(), m_plan.problems.end(),
                         [](const RowProblem &a, const RowProblem &b) { return a.line < b.line; });
        return std::move(m_plan);
    }

private:
    /// The first and second line that name a file: all a row's reason names.
    struct Lines
    {
        int first = 0;
        int second = 0;
    };

    QString PathOf(const TableRow &row) const
    {
        return QDir::cleanPath(m_base.absoluteFilePath(row.file));
    }

    // Each path is read once, several at once and ahead of the rows that name them: the row
    // that names a file first takes its read, in row order.
    void ListReads()
    {
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r].file.isEmpty() || !m_rows[r].refusal.isEmpty()) {
                continue;
            }
            const QString path = PathOf(m_rows[r]);
            if (!m_firstRowOfPath.contains(path)) {
                m_firstRowOfPath.insert(path, r);
                if (QFileInfo(path).isFile()) {
                    m_toRead.append(path);
                }
            }
        }
    }

    void Refuse(const TableRow &row, const QString &reason)
    {
        m_plan.problems.append({row.line, row.file, reason});
    }

    void PlanRow(qsizetype r, qm::common::ReadAhead &reads)
    {
        const TableRow &row = m_rows[r];
        if (!row.refusal.isEmpty()) {
            // Not read either: the row says nothing to write, so it names no file to others.
            Refuse(row, row.refusal);
            return;
        }
        if (row.file.isEmpty()) {
            Refuse(row, QCoreApplication::translate("ImportPlan", "the row names no file"));
            return;
        }
        const QString path = PathOf(row);
        // A path named again is not read again: its key is the one its first read gave.
        QString key = m_keyOfPath.value(path);
        if (key.isEmpty()) {
            std::optional<qm::common::BatchItem> item = ReadRow(r, path, reads);
            if (!item) {
                return;
            }
            key = FileKey(*item);
            m_keyOfPath.insert(path, key);
            m_planned.append(std::move(*item));
        } else {
            // Only its key matters: a file named twice is not written.
            qm::common::BatchItem again;
            again.path = path;
            again.position = int(r);
            m_planned.append(std::move(again));
        }
        m_keys.append(key);
        Lines &lines = m_linesOfFile[key];
        if (lines.first == 0) {
            lines.first = row.line;
        } else if (lines.second == 0) {
            lines.second = row.line;
        }
    }

    /// The item of the first row that names `path`, or none with the row refused.
    std::optional<qm::common::BatchItem> ReadRow(qsizetype r, const QString &path,
                                                 qm::common::ReadAhead &reads)
    {
        const TableRow &row = m_rows[r];
        const bool first = m_firstRowOfPath.value(path) == r;
        if (first ? !(m_taken < m_toRead.size() && m_toRead[m_taken] == path)
                  : !QFileInfo(path).isFile()) {
            Refuse(row, QCoreApplication::translate("ImportPlan", "Cannot find file"));
            return std::nullopt;
        }
        // A path refused at its first row is read again at each later row naming it.
        qm::common::BatchItem item =
            first ? qm::common::PlanItem(*reads.Take(m_taken++), path, int(r), m_makeValues)
                  : qm::common::PlanItem(m_tagCtrl, path, int(r), m_makeValues);
        if (item.read) {
            item.newItems = ChangedItems(row, *item.read, m_tagCtrl.FallbackCodePage());
            if (item.refusal.isEmpty()) {
                item.refusal = TooLongItem(item.newItems);
            }
        }
        if (!item.refusal.isEmpty()) {
            Refuse(row, item.refusal);
            return std::nullopt;
        }
        return item;
    }

    void KeepFilesNamedOnce()
    {
        for (qsizetype k = 0; k < m_planned.size(); ++k) {
            qm::common::BatchItem &item = m_planned[k];
            const TableRow &row = m_rows[item.position];
            const Lines &lines = m_linesOfFile[m_keys[k]];
            if (lines.second != 0) {
                // Which row is meant cannot be known: the file is left as it is. Each row
                // names the first other line of its file.
                const int other = row.line == lines.first ? lines.second : lines.first;
                Refuse(row, QCoreApplication::translate("ImportPlan",
                                                        "the file is also named on line %1; "
                                                        "none of its rows is written")
                                .arg(other));
                continue;
            }
            m_plan.items.append(std::move(item));
        }
    }

    const QList<TableRow> &m_rows;
    CReelcapctrl &m_tagCtrl;
    const QDir m_base;
    const qm::common::ValueMaker m_makeValues;
    ImportPlan m_plan;
    QStringList m_toRead;
    QHash<QString, qsizetype> m_firstRowOfPath;
    qsizetype m_taken = 0;
    QHash<QString, QString> m_keyOfPath;
    /// The planned items, and the file of each by device and inode: two spellings or a link
    /// are one file.
    QList<qm::common::BatchItem> m_planned;
    QList<QString> m_keys;
    QHash<QString, Lines> m_linesOfFile;
};

} // namespace

ImportPlan PlanImport(const QList<TableRow> &rows, CReelcapctrl &tagCtrl, const QString &baseDir)
{
    return ImportPlanner(rows, tagCtrl, baseDir).Run();
}

} // namespace qm::table
