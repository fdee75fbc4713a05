// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/undo_plan.h"

#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"

#include "common/core/field_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace qm::undo {

namespace {

using qm::common::BatchItem;
using qm::common::BatchOutcome;
using qm::common::BatchResult;

bool IsEdit(const JournalBatch &batch)
{
    return batch.info.kind == BatchKind::Save || batch.info.kind == BatchKind::Import;
}

bool Done(const JournalFile &file)
{
    return file.outcome == BatchOutcome::Written || file.outcome == BatchOutcome::Unchanged;
}

// The undo and redo journals of batch `id`, oldest first.
QList<const JournalBatch *> ChainOf(const JournalScan &scan, qint64 id)
{
    QList<const JournalBatch *> chain;
    for (const JournalBatch &batch : scan.batches) {
        if (!IsEdit(batch) && batch.info.target == id) {
            chain.append(&batch);
        }
    }
    return chain;
}

QString StampKey(const qm::tagstore::TagStamp &stamp)
{
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(stamp.device)
        .arg(stamp.inode)
        .arg(stamp.size)
        .arg(stamp.mtimeNs)
        .arg(stamp.checksum);
}

// Which state of its tags each stamp shows a file in: "X<id>" as batch <id> left it, or as an
// earlier state that batch was written over. An undo gives a file its state before the batch
// back under a new stamp, and a redo the batch's own: so after undoing a later batch, a file
// counts as left by the earlier one again.
class StateLabels
{
public:
    explicit StateLabels(const JournalScan &scan)
    {
        for (const JournalBatch &batch : scan.batches) {
            for (const JournalFile &file : batch.files) {
                if (Done(file) && file.before && file.after) {
                    Add(batch, file);
                }
            }
        }
    }

    /// The label of the state `stamp` shows; empty when none is known.
    QString Of(const qm::tagstore::TagStamp &stamp) const
    {
        return m_labels.value(StampKey(stamp));
    }
    /// The label of the state batch `id` found `path` in.
    QString Before(qint64 id, const QString &path) const
    {
        return m_before.value(BatchPath(id, path));
    }
    static QString After(qint64 id) { return QStringLiteral("X%1").arg(id); }

private:
    static QString BatchPath(qint64 id, const QString &path)
    {
        return QString::number(id) + QLatin1Char('|') + path;
    }

    void Add(const JournalBatch &batch, const JournalFile &file)
    {
        const QString before = StampKey(*file.before);
        const QString after = StampKey(*file.after);
        switch (batch.info.kind) {
        case BatchKind::Save:
        case BatchKind::Import: {
            if (!m_labels.contains(before)) {
                m_labels.insert(before, QStringLiteral("B%1").arg(BatchPath(batch.id, file.path)));
            }
            // A file named twice: what the batch found is what its first write found.
            const QString key = BatchPath(batch.id, file.path);
            if (!m_before.contains(key)) {
                m_before.insert(key, m_labels.value(before));
            }
            m_labels.insert(after, After(batch.id));
            break;
        }
        case BatchKind::Redo:
            m_labels.insert(after, After(batch.info.target));
            break;
        case BatchKind::Undo:
            if (const QString restored = Before(batch.info.target, file.path);
                !restored.isEmpty()) {
                m_labels.insert(after, restored);
            }
            break;
        }
    }

    QHash<QString, QString> m_labels;
    QHash<QString, QString> m_before;
};

const JournalBatch *PickTarget(const JournalScan &scan, UndoDirection direction, qint64 requested,
                               QString &error)
{
    if (requested != 0) {
        const JournalBatch *batch = scan.Find(requested);
        if (batch == nullptr) {
            error = QCoreApplication::translate("Undo", "There is no batch %1 in the history.")
                        .arg(requested);
        } else if (!IsEdit(*batch)) {
            error = QCoreApplication::translate(
                        "Undo", "Batch %1 is an undo or redo of batch %2; undo or redo that one.")
                        .arg(requested)
                        .arg(batch->info.target);
        } else if (direction == UndoDirection::Undo && IsUndone(scan, requested)) {
            error =
                QCoreApplication::translate("Undo", "Batch %1 is already undone.").arg(requested);
        } else if (direction == UndoDirection::Redo && !IsUndone(scan, requested)) {
            error = QCoreApplication::translate("Undo", "Batch %1 is not undone.").arg(requested);
        } else {
            return batch;
        }
        return nullptr;
    }
    if (direction == UndoDirection::Undo) {
        for (auto it = scan.batches.crbegin(); it != scan.batches.crend(); ++it) {
            if (IsEdit(*it) && !IsUndone(scan, it->id)) {
                return &*it;
            }
        }
        error = QCoreApplication::translate("Undo", "There is no save to undo.");
        return nullptr;
    }
    // The batch whose undo is the newest, while no batch was saved after that undo.
    const JournalBatch *latestUndo = nullptr;
    for (const JournalBatch &batch : scan.batches) {
        if (batch.info.kind == BatchKind::Undo && IsUndone(scan, batch.info.target) &&
            ChainOf(scan, batch.info.target).last() == &batch) {
            latestUndo = &batch;
        }
    }
    for (const JournalBatch &batch : scan.batches) {
        if (latestUndo != nullptr && IsEdit(batch) && batch.id > latestUndo->id) {
            latestUndo = nullptr;
        }
    }
    if (latestUndo == nullptr) {
        error = QCoreApplication::translate("Undo", "There is no undo to redo.");
        return nullptr;
    }
    return scan.Find(latestUndo->info.target);
}

} // namespace

bool IsUndone(const JournalScan &scan, qint64 id)
{
    const QList<const JournalBatch *> chain = ChainOf(scan, id);
    return !chain.isEmpty() && chain.last()->info.kind == BatchKind::Undo;
}

QList<HistoryEntry> History(const JournalScan &scan)
{
    QList<HistoryEntry> entries;
    for (auto it = scan.batches.crbegin(); it != scan.batches.crend(); ++it) {
        HistoryEntry entry{&*it, 0, IsEdit(*it) && IsUndone(scan, it->id)};
        for (const JournalFile &file : it->files) {
            entry.written += file.outcome == BatchOutcome::Written ? 1 : 0;
        }
        entries.append(entry);
    }
    return entries;
}

std::optional<UndoPlan> PlanUndo(const JournalScan &scan, UndoDirection direction, qint64 requested,
                                 CReelcapctrl &tagCtrl, QString &error)
{
    const JournalBatch *target = PickTarget(scan, direction, requested, error);
    if (target == nullptr) {
        return std::nullopt;
    }
    UndoPlan plan;
    plan.direction = direction;
    plan.target = *target;
    const StateLabels labels(scan);
    const QString batchLeft = StateLabels::After(target->id);
    // Each file's records in the batch, in order: a file may be named more than once.
    QHash<QString, QList<qsizetype>> recordsOf;
    QStringList order;
    for (qsizetype i = 0; i < target->files.size(); ++i) {
        QList<qsizetype> &records = recordsOf[target->files[i].path];
        if (records.isEmpty()) {
            order.append(target->files[i].path);
        }
        records.append(i);
    }
    for (const QString &path : order) {
        const QList<qsizetype> &records = recordsOf[path];
        // What the file held before the batch is in its first record.
        const JournalFile &file = target->files[records.first()];
        // The batch's values for the file: those of its last record that wrote it.
        std::optional<TagTexts> values;
        bool maybeWritten = false;
        for (const qsizetype k : records) {
            const JournalFile &same = target->files[k];
            if (Done(same)) {
                values = same.outcome == BatchOutcome::Written ? same.newTags : same.oldTags;
            } else if (!same.outcome && same.before && !target->ended) {
                // The batch was ended during this file: its write may have landed.
                maybeWritten = !values;
                values = same.plannedTags;
            }
        }
        if (!values) {
            continue; // never written
        }
        QString readError;
        const std::optional<TagTexts> now = qm::common::ReadTagTexts(tagCtrl, file.path, readError);
        const std::optional<qm::tagstore::TagStamp> stamp = tagCtrl.GetStamp();
        if (!now || !stamp) {
            plan.leftAlone.append({file.path, BatchOutcome::Refused, readError, {}});
            continue;
        }
        const QString state = labels.Of(*stamp);
        const QString before = labels.Before(target->id, file.path);
        const QString wanted = direction == UndoDirection::Undo ? batchLeft : before;
        if (maybeWritten && state.isEmpty()) {
            // Its write landed only when the file holds the batch's values.
            if (direction == UndoDirection::Redo || *now != *values || *now == file.oldTags) {
                continue;
            }
        } else if (state != wanted || wanted.isEmpty()) {
            if (!state.isEmpty() &&
                state == (direction == UndoDirection::Undo ? before : batchLeft)) {
                ++plan.alreadyDone;
            } else {
                plan.leftAlone.append(
                    {file.path,
                     BatchOutcome::ChangedSinceRead,
                     QCoreApplication::translate(
                         "Undo", "It was changed after the batch wrote it; it is left as it is."),
                     {}});
            }
            continue;
        }
        BatchItem item;
        item.path = file.path;
        item.position = static_cast<int>(plan.items.size());
        item.oldTags = now;
        item.stamp = stamp;
        if (direction == UndoDirection::Undo) {
            item.newTags = file.oldTags;
            item.restoreItems = file.oldItems;
        } else {
            item.newTags = *values;
        }
        plan.items.append(item);
    }
    return plan;
}

QString DescribeUndo(const UndoPlan &plan, qsizetype maxFiles)
{
    const bool undo = plan.direction == UndoDirection::Undo;
    const QString when = QLocale().toString(QDateTime::fromMSecsSinceEpoch(plan.target.startedMs),
                                            QLocale::ShortFormat);
    QString text = (undo ? QCoreApplication::translate("Undo", "Undo the save of %1?")
                         : QCoreApplication::translate("Undo", "Redo the save of %1?"))
                       .arg(when);
    if (!plan.target.info.summary.isEmpty()) {
        text += u'\n' + plan.target.info.summary;
    }
    text += QStringLiteral("\n\n");
    if (plan.items.isEmpty()) {
        text += QCoreApplication::translate("Undo", "No file can be given its tags back.");
    } else {
        text +=
            (undo ? QCoreApplication::translate("Undo", "These files get their old tags back:")
                  : QCoreApplication::translate("Undo", "These files get the saved tags again:"));
    }
    for (qsizetype i = 0; i < plan.items.size() && i < maxFiles; ++i) {
        const BatchItem &item = plan.items[i];
        QStringList changes;
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            const auto f = static_cast<std::size_t>(field);
            if (!item.oldTags || (*item.oldTags)[f] != item.newTags[f]) {
                changes.append(QStringLiteral("%1 \"%2\"")
                                   .arg(qm::common::DisplayName(field), item.newTags[f]));
            }
        }
        text += QStringLiteral("\n%1: %2")
                    .arg(QFileInfo(item.path).fileName(), changes.join(QStringLiteral(", ")));
    }
    if (plan.items.size() > maxFiles) {
        text += u'\n' + QCoreApplication::translate("Undo", "and %n more file(s)", nullptr,
                                                    int(plan.items.size() - maxFiles));
    }
    if (!plan.leftAlone.isEmpty()) {
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate("Undo", "These files are left alone:");
        for (const BatchResult &left : plan.leftAlone) {
            text += QStringLiteral("\n%1: %2").arg(QFileInfo(left.path).fileName(), left.reason);
        }
    }
    return text;
}

} // namespace qm::undo
