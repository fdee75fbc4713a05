// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/undo_plan.h"

#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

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

// An undo or redo that gave back (or named) every file it set out to.
bool Complete(const JournalBatch &op)
{
    return op.ended && !op.stopped && op.ready && op.outcomes == op.fileCount && !op.live;
}

// Each tag holds what the file had before the batch or what the batch gives it: the file is
// as one of our writes between those two left it.
bool EachTagOldOrNew(const TagTexts &now, const TagTexts &old, const TagTexts &values)
{
    for (std::size_t field = 0; field < now.size(); ++field) {
        if (now[field] != old[field] && now[field] != values[field]) {
            return false;
        }
    }
    return true;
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

// A stamp as a key: the fields themselves, hashed.
struct StampKey
{
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 checksum = 0;

    explicit StampKey(const qm::tagstore::TagStamp &stamp)
        : device(stamp.device), inode(stamp.inode), size(stamp.size), mtimeNs(stamp.mtimeNs),
          checksum(stamp.checksum)
    {}
    bool operator==(const StampKey &) const = default;
};

size_t qHash(const StampKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.device, key.inode, key.size, key.mtimeNs, key.checksum);
}

// A state of a file's tags: as batch `batch` left it (`path` -1), or as batch `batch` found the
// file `path` (an index into the names). None: batch 0.
struct Label
{
    qint64 batch = 0;
    qint32 path = -1;

    bool IsNone() const { return batch == 0; }
    bool operator==(const Label &) const = default;
};

// Which state of its tags each stamp shows a file in: as batch <id> left it, or as an earlier
// state that batch was written over. An undo gives a file its state before the batch back
// under a new stamp, and a redo the batch's own: so after undoing a later batch, a file counts
// as left by the earlier one again. Fed one batch at a time, oldest first, so that no more than
// one journal's records are held at once.
class StateLabels
{
public:
    void Add(const JournalBatch &batch)
    {
        for (const JournalFile &file : batch.files) {
            if (Done(file) && file.before && file.after) {
                Add(batch, file);
            } else if (IsEdit(batch) && file.before && !file.outcome) {
                AddUntouched(batch, file);
            }
        }
    }

    /// The label of the state `stamp` shows; none when none is known.
    Label Of(const qm::tagstore::TagStamp &stamp) const { return m_labels.value(StampKey(stamp)); }
    /// The label of the state batch `id` found `path` in.
    Label Before(qint64 id, const QString &path) const
    {
        const auto known = m_pathIds.constFind(path);
        return known == m_pathIds.constEnd() ? Label{} : m_before.value({id, *known});
    }
    static Label After(qint64 id) { return {id, -1}; }

private:
    qint32 PathId(const QString &path)
    {
        return *m_pathIds.insert(path, m_pathIds.value(path, qint32(m_pathIds.size())));
    }

    // A file whose outcome the journal does not tell: as the batch found it, it is untouched.
    void AddUntouched(const JournalBatch &batch, const JournalFile &file)
    {
        const StampKey before(*file.before);
        const qint32 path = PathId(file.path);
        if (!m_labels.contains(before)) {
            m_labels.insert(before, {batch.id, path});
        }
        const std::pair<qint64, qint32> key{batch.id, path};
        if (!m_before.contains(key)) {
            m_before.insert(key, m_labels.value(before));
        }
    }

    void Add(const JournalBatch &batch, const JournalFile &file)
    {
        const StampKey after(*file.after);
        switch (batch.info.kind) {
        case BatchKind::Save:
        case BatchKind::Import:
            // A file named twice: what the batch found is what its first write found.
            AddUntouched(batch, file);
            // A file it found holding its values already keeps the label of that state.
            if (file.outcome == BatchOutcome::Written) {
                m_labels.insert(after, After(batch.id));
            }
            break;
        case BatchKind::Redo:
            m_labels.insert(after, After(batch.info.target));
            break;
        case BatchKind::Undo:
            if (const Label restored = Before(batch.info.target, file.path); !restored.IsNone()) {
                m_labels.insert(after, restored);
            }
            break;
        }
    }

    QHash<StampKey, Label> m_labels;
    QHash<std::pair<qint64, qint32>, Label> m_before;
    QHash<QString, qint32> m_pathIds;
};

QString StopsAtDamaged(const QString &problem)
{
    return QCoreApplication::translate("Undo", "Undo stops at a newer journal it cannot read, "
                                               "which may hold a later save: %1 To undo an "
                                               "older batch all the same, name it by its number.")
        .arg(problem);
}

// Whether a batch whose journal lacks its outcomes (it was killed before its first write was
// recorded, or its journal was cut short afterwards) wrote a file: one it names holds the
// values it planned, where those differ from what it found.
bool ShowsItsValues(const JournalScan &scan, const JournalBatch &batch, CReelcapctrl &tagCtrl)
{
    QString error;
    const std::optional<JournalBatch> whole =
        SaveJournal::Read(scan, batch.id, JournalDetail::Full, error);
    if (!whole) {
        return false;
    }
    for (const JournalFile &file : whole->files) {
        if (!file.before || file.outcome) {
            continue;
        }
        const std::optional<TagTexts> now = qm::common::ReadTagTexts(tagCtrl, file.path, error);
        if (!now) {
            continue;
        }
        TagTexts planned = file.plannedTags;
        TagTexts old = file.oldTags;
        KeepFieldsAfter(whole->fields, *now, planned);
        KeepFieldsAfter(whole->fields, *now, old);
        if (*now == planned && planned != old) {
            return true;
        }
    }
    return false;
}

// Whether batch `batch` may have written a file, for the choice of the newest to undo.
bool MayHaveWritten(const JournalScan &scan, const JournalBatch &batch, CReelcapctrl &tagCtrl)
{
    if (batch.MayHaveWritten() || batch.live) {
        return true;
    }
    return batch.OutcomesMayBeMissing() && ShowsItsValues(scan, batch, tagCtrl);
}

const JournalBatch *PickTarget(const JournalScan &scan, UndoDirection direction, qint64 requested,
                               CReelcapctrl &tagCtrl, QString &error)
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
        } else if (direction == UndoDirection::Redo &&
                   StateOf(scan, requested) == UndoState::Done) {
            error = QCoreApplication::translate("Undo", "Batch %1 is not undone.").arg(requested);
        } else {
            return batch;
        }
        return nullptr;
    }
    if (direction == UndoDirection::Undo) {
        const JournalBatch *target = nullptr;
        for (auto it = scan.batches.crbegin(); it != scan.batches.crend() && !target; ++it) {
            // A batch that wrote nothing has nothing to take back: the one before it is meant.
            if (IsEdit(*it) && !IsUndone(scan, it->id) && MayHaveWritten(scan, *it, tagCtrl)) {
                target = &*it;
            }
        }
        // A journal that cannot be read may be that of the newest save.
        if (const QString damaged = scan.DamagedAfter(target ? target->id : 0);
            !damaged.isEmpty()) {
            error = StopsAtDamaged(damaged);
            return nullptr;
        }
        if (target == nullptr) {
            error = QCoreApplication::translate("Undo", "There is no save to undo.");
        }
        return target;
    }
    // The batch whose undo (or unfinished redo) is the newest, while no batch was saved after.
    const JournalBatch *latest = nullptr;
    for (const JournalBatch &batch : scan.batches) {
        if (!IsEdit(batch) && ChainOf(scan, batch.info.target).last() == &batch &&
            StateOf(scan, batch.info.target) != UndoState::Done) {
            latest = &batch;
        }
    }
    for (const JournalBatch &batch : scan.batches) {
        if (latest != nullptr && IsEdit(batch) && batch.id > latest->id &&
            (batch.MayHaveWritten() || batch.live)) {
            latest = nullptr;
        }
    }
    if (const QString damaged = scan.DamagedAfter(latest ? latest->id : 0); !damaged.isEmpty()) {
        error = StopsAtDamaged(damaged);
        return nullptr;
    }
    // The batch itself may have left the journal folder before its undo.
    if (latest == nullptr || scan.Find(latest->info.target) == nullptr) {
        error = QCoreApplication::translate("Undo", "There is no undo to redo.");
        return nullptr;
    }
    return scan.Find(latest->info.target);
}

// Whether a live process is at work on `target`: writing it, a newer save, or an undo or redo
// of it. Two of ours never work on one batch at once.
bool Busy(const JournalScan &scan, const JournalBatch &target, bool newerCount, QString &error)
{
    for (const JournalBatch &batch : scan.batches) {
        if (!batch.live) {
            continue;
        }
        if (batch.id == target.id || (newerCount && IsEdit(batch) && batch.id > target.id)) {
            error = QCoreApplication::translate(
                        "Undo", "Batch %1 is still being written by another program of ours; "
                                "try again when it has ended.")
                        .arg(batch.id);
            return true;
        }
        if (!IsEdit(batch) && batch.info.target == target.id) {
            error = QCoreApplication::translate(
                        "Undo", "Batch %1 is being undone or redone by another program of "
                                "ours (batch %2); try again when that has ended.")
                        .arg(target.id)
                        .arg(batch.id);
            return true;
        }
    }
    return false;
}

} // namespace

UndoState StateOf(const JournalScan &scan, qint64 id)
{
    const QList<const JournalBatch *> chain = ChainOf(scan, id);
    if (chain.isEmpty()) {
        return UndoState::Done;
    }
    const bool complete = Complete(*chain.last());
    if (chain.last()->info.kind == BatchKind::Undo) {
        return complete ? UndoState::Undone : UndoState::PartlyUndone;
    }
    return complete ? UndoState::Done : UndoState::PartlyRedone;
}

bool IsUndone(const JournalScan &scan, qint64 id)
{
    return StateOf(scan, id) == UndoState::Undone;
}

QList<HistoryEntry> History(const JournalScan &scan)
{
    QList<HistoryEntry> entries;
    for (auto it = scan.batches.crbegin(); it != scan.batches.crend(); ++it) {
        const UndoState state = IsEdit(*it) ? StateOf(scan, it->id) : UndoState::Done;
        entries.append({&*it, it->written, state == UndoState::Undone, state});
    }
    return entries;
}

void KeepFieldsAfter(int fields, const TagTexts &now, TagTexts &values)
{
    for (int field = std::max(fields, 0); field < qm::tagstore::kFieldCount; ++field) {
        values[static_cast<std::size_t>(field)] = now[static_cast<std::size_t>(field)];
    }
}

std::optional<UndoPlan> PlanUndo(const JournalScan &scan, UndoDirection direction, qint64 requested,
                                 CReelcapctrl &tagCtrl, QString &error)
{
    const JournalBatch *picked = PickTarget(scan, direction, requested, tagCtrl, error);
    if (picked == nullptr ||
        Busy(scan, *picked, requested == 0 && direction == UndoDirection::Undo, error)) {
        return std::nullopt;
    }
    // Only the batch taken back is read whole; its records move into the plan's items.
    std::optional<JournalBatch> whole =
        SaveJournal::Read(scan, picked->id, JournalDetail::Full, error);
    if (!whole) {
        return std::nullopt;
    }
    JournalBatch &target = *whole;
    UndoPlan plan;
    plan.direction = direction;
    // The journals are read again one at a time, for the stamps of their files.
    StateLabels labels;
    const QList<const JournalBatch *> chain = ChainOf(scan, target.id);
    // Files whose undo or redo was cut off: the newest of them ended before their outcome.
    QSet<QString> cutOff;
    for (const JournalBatch &header : scan.batches) {
        QString readError;
        const std::optional<JournalBatch> batch =
            SaveJournal::Read(scan, header.id, JournalDetail::Stamps, readError);
        if (!batch && requested == 0 && header.id > target.id) {
            // Damaged where the scan of counts did not look: as a newer damaged journal.
            error = StopsAtDamaged(readError + u'.');
            return std::nullopt;
        }
        if (!batch) {
            // Its files lose the states it knew: they are left alone rather than guessed at.
            continue;
        }
        labels.Add(*batch);
        if (!chain.isEmpty() && chain.last()->id == batch->id && batch->ready && !batch->ended) {
            for (const JournalFile &file : batch->files) {
                if (!file.outcome) {
                    cutOff.insert(file.path);
                }
            }
        }
    }
    const Label batchLeft = StateLabels::After(target.id);
    // Each file's records in the batch, in order: a file may be named more than once.
    QHash<QString, QList<qsizetype>> recordsOf;
    QStringList order;
    for (qsizetype i = 0; i < target.files.size(); ++i) {
        QList<qsizetype> &records = recordsOf[target.files[i].path];
        if (records.isEmpty()) {
            order.append(target.files[i].path);
        }
        records.append(i);
    }
    const auto leaveAlone = [&plan](const QString &path, const QString &why) {
        plan.leftAlone.append({path, BatchOutcome::ChangedSinceRead, why, {}});
    };
    // Files already planned, by device and inode: a file the batch named by two links is
    // written back once.
    QSet<std::pair<quint64, quint64>> planned;
    // A file that holds what the batch wrote.
    bool wrote = false;
    for (const QString &path : order) {
        const QList<qsizetype> &records = recordsOf[path];
        // What the file held before the batch is in its first record.
        JournalFile &file = target.files[records.first()];
        // The batch's values for the file: those of its last record that wrote it.
        std::optional<TagTexts> values;
        bool maybeWritten = false;
        for (const qsizetype k : records) {
            const JournalFile &same = target.files[k];
            if (Done(same)) {
                values = same.outcome == BatchOutcome::Written ? same.newTags : same.oldTags;
                maybeWritten = false;
            } else if (!same.outcome && same.before && target.OutcomesMayBeMissing()) {
                // The batch ended during this file, or its journal was cut or full: its write
                // may have landed.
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
            plan.unaccounted += maybeWritten ? 1 : 0;
            continue;
        }
        KeepFieldsAfter(target.fields, *now, *values);
        KeepFieldsAfter(target.fields, *now, file.oldTags);
        const Label state = labels.Of(*stamp);
        const Label before = labels.Before(target.id, file.path);
        // Between the two states one of our writes of this file was cut off: its tags are
        // each old or new, and writing it again finishes that write.
        const bool cut = (maybeWritten || cutOff.contains(path)) && state.IsNone() &&
                         EachTagOldOrNew(*now, file.oldTags, *values);
        bool write = false;
        if (direction == UndoDirection::Undo) {
            if (state == batchLeft || cut) {
                write = true;
            } else if (!before.IsNone() && state == before) {
                plan.alreadyDone += maybeWritten ? 0 : 1; // never written counts as nothing
            } else {
                leaveAlone(
                    file.path,
                    QCoreApplication::translate(
                        "Undo", "It was changed after the batch wrote it; it is left as it is."));
                plan.unaccounted += maybeWritten ? 1 : 0;
            }
        } else if (maybeWritten) {
            continue; // a redo writes only what the batch is known to have written
        } else if ((!before.IsNone() && state == before) || cut) {
            write = true;
        } else if (state == batchLeft) {
            ++plan.alreadyDone;
        } else {
            leaveAlone(
                file.path,
                QCoreApplication::translate(
                    "Undo", "It was changed after the batch wrote it; it is left as it is."));
        }
        wrote = wrote || state == batchLeft || (cut && *now != file.oldTags);
        if (!write || planned.contains({stamp->device, stamp->inode})) {
            continue;
        }
        planned.insert({stamp->device, stamp->inode});
        BatchItem item;
        item.path = file.path;
        item.position = static_cast<int>(plan.items.size());
        item.oldTags = now;
        item.stamp = stamp;
        if (direction == UndoDirection::Undo) {
            item.newTags = std::move(file.oldTags);
            item.restoreItems = std::move(file.oldItems);
            item.restoreCset = std::move(file.oldCset);
        } else {
            item.newTags = *values;
        }
        plan.items.append(std::move(item));
    }
    // A journal cut short before it named every file, of a batch known to have written:
    // the files it no longer names cannot be told.
    if (!target.ready && target.OutcomesMayBeMissing() && wrote) {
        plan.lost = target.fileCount - target.recorded;
    }
    target.files.clear();
    plan.target = std::move(target);
    return plan;
}

} // namespace qm::undo
