// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/undo_plan.h"

#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/record_kind.h"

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
    return batch.info.kind == BatchKind::Save || batch.info.kind == BatchKind::Import ||
           batch.info.kind == BatchKind::Rename;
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
            if (file.kind == RecordKindId::Rename) {
                // A rename (or its undo or redo) changes no tag and keeps the file's stamp: it
                // tells nothing of the state of its tags, and the stamp keeps the label of the
                // tag batch that left it.
                continue;
            }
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
        case BatchKind::Rename:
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
        if (file.before && !file.outcome &&
            FindRecordKind(file.kind).HoldsPlanned(*whole, file, tagCtrl)) {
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

// Batch `requested`, when it can be taken back in `direction`; else null with `error`.
const JournalBatch *RequestedTarget(const JournalScan &scan, UndoDirection direction,
                                    qint64 requested, QString &error)
{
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
        error = QCoreApplication::translate("Undo", "Batch %1 is already undone.").arg(requested);
    } else if (direction == UndoDirection::Redo && StateOf(scan, requested) == UndoState::Done) {
        error = QCoreApplication::translate("Undo", "Batch %1 is not undone.").arg(requested);
    } else {
        return batch;
    }
    return nullptr;
}

// The newest batch that may have written a file and is not wholly undone.
const JournalBatch *NewestToUndo(const JournalScan &scan, CReelcapctrl &tagCtrl, QString &error)
{
    const JournalBatch *target = nullptr;
    for (auto it = scan.batches.crbegin(); it != scan.batches.crend() && !target; ++it) {
        // A batch that wrote nothing has nothing to take back: the one before it is meant.
        if (IsEdit(*it) && !IsUndone(scan, it->id) && MayHaveWritten(scan, *it, tagCtrl)) {
            target = &*it;
        }
    }
    // A journal that cannot be read may be that of the newest save.
    if (const QString damaged = scan.DamagedAfter(target ? target->id : 0); !damaged.isEmpty()) {
        error = StopsAtDamaged(damaged);
        return nullptr;
    }
    if (target == nullptr) {
        error = QCoreApplication::translate("Undo", "There is no save to undo.");
    }
    return target;
}

// The batch whose undo (or unfinished redo) is the newest, while no batch was saved after.
const JournalBatch *NewestToRedo(const JournalScan &scan, QString &error)
{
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

const JournalBatch *PickTarget(const JournalScan &scan, UndoDirection direction, qint64 requested,
                               CReelcapctrl &tagCtrl, QString &error)
{
    if (requested != 0) {
        return RequestedTarget(scan, direction, requested, error);
    }
    return direction == UndoDirection::Undo ? NewestToUndo(scan, tagCtrl, error)
                                            : NewestToRedo(scan, error);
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

// Reads every journal of `scan` again, one at a time, for the states their stamps show, and
// notes the files whose newest undo or redo of `target` was cut off before their outcome.
// False, with `error`, when a journal newer than `target` cannot be read and `requested` (0)
// left the choice to the history.
bool ReadStates(const JournalScan &scan, const JournalBatch &target, qint64 requested,
                StateLabels &labels, QSet<QString> &cutOff, QString &error)
{
    const QList<const JournalBatch *> chain = ChainOf(scan, target.id);
    for (const JournalBatch &header : scan.batches) {
        QString readError;
        const std::optional<JournalBatch> batch =
            SaveJournal::Read(scan, header.id, JournalDetail::Stamps, readError);
        if (!batch && requested == 0 && header.id > target.id) {
            // Damaged where the scan of counts did not look: as a newer damaged journal.
            error = StopsAtDamaged(readError + u'.');
            return false;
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
    return true;
}

// Works out an undo or redo of one batch, file by file; each file's kind of record looks at
// the file and makes the item that takes it back.
class Planner
{
public:
    Planner(JournalBatch &target, UndoDirection direction, const StateLabels &labels,
            const QSet<QString> &cutOff)
        : m_target(target), m_labels(labels), m_cutOff(cutOff)
    {
        m_plan.direction = direction;
    }

    /// Plans the file at `path`, which the batch names in `records` (in order).
    void PlanFile(const QString &path, const QList<qsizetype> &records, CReelcapctrl &tagCtrl)
    {
        FileRecords file{&m_target, &m_target.files[records.first()], nullptr, false,
                         m_plan.direction == UndoDirection::Undo};
        // The batch's values for the file: those of its last record that wrote it.
        bool maybeWritten = false;
        for (const qsizetype k : records) {
            const JournalFile &same = m_target.files[k];
            if (Done(same)) {
                file.standing = &same;
                file.planned = false;
                maybeWritten = false;
            } else if (same.before &&
                       ((!same.outcome && m_target.OutcomesMayBeMissing()) || LeftHalfWay(same))) {
                // The batch ended during this file, or its journal was cut or full: its write
                // may have landed. A rename that failed half way may have left the file under
                // another name.
                maybeWritten = file.standing == nullptr;
                file.standing = &same;
                file.planned = true;
            }
        }
        if (file.standing == nullptr) {
            return; // never written
        }
        FileNow now = FindRecordKind(file.first->kind).Look(file, tagCtrl);
        if (now.needsStep == false) {
            (void)ByKind(false, maybeWritten);
            return;
        }
        if (!now.stamp) {
            m_plan.leftAlone.append({path, BatchOutcome::Refused, now.error, {}});
            m_plan.unaccounted += maybeWritten ? 1 : 0;
            return;
        }
        const std::optional<bool> write =
            now.needsStep ? ByKind(true, maybeWritten) : ByStates(path, now, maybeWritten);
        if (!write) {
            return;
        }
        const std::pair<quint64, quint64> key{now.stamp->device, now.stamp->inode};
        // A file the batch named by two links is written back once.
        if (!*write || m_planned.contains(key)) {
            return;
        }
        m_planned.insert(key);
        now.item.position = static_cast<int>(m_plan.items.size());
        m_plan.items.append(std::move(now.item));
    }

    UndoPlan Finish()
    {
        // A journal cut short before it named every file, of a batch known to have written:
        // the files it no longer names cannot be told.
        if (!m_target.ready && m_target.OutcomesMayBeMissing() && m_wrote) {
            m_plan.lost = m_target.fileCount - m_target.recorded;
        }
        if (!m_target.files.isEmpty()) {
            m_plan.kind = m_target.files.first().kind;
        }
        m_target.files.clear();
        m_plan.target = std::move(m_target);
        return std::move(m_plan);
    }

private:
    // A rename record whose outcome says it failed half way: the file may have been left
    // under another name, which its Look() finds.
    static bool LeftHalfWay(const JournalFile &file)
    {
        return file.kind == RecordKindId::Rename && file.outcome == BatchOutcome::Failed;
    }

    // Whether a file whose kind told on its own if it still `needsStep` is written; none when
    // a redo passes it over (the batch is not known to have done it).
    std::optional<bool> ByKind(bool needsStep, bool maybeWritten)
    {
        const bool undo = m_plan.direction == UndoDirection::Undo;
        if (!undo && maybeWritten) {
            return std::nullopt;
        }
        if (needsStep) {
            // An undo finds it as the batch left it: the batch did it.
            m_wrote = m_wrote || undo;
            return true;
        }
        m_plan.alreadyDone += undo && maybeWritten ? 0 : 1; // never done counts as nothing
        return false;
    }

    // Whether the file at `path`, found as `now`, is written, told by the state its stamp
    // shows; none when a redo passes it over.
    std::optional<bool> ByStates(const QString &path, const FileNow &now, bool maybeWritten)
    {
        const Label state = m_labels.Of(*now.stamp);
        // Between the two states one of our writes of this file was cut off: writing it
        // again finishes that write.
        const bool cut =
            (maybeWritten || m_cutOff.contains(path)) && state.IsNone() && now.oldOrNew;
        const std::optional<bool> write = Decide(path, state, cut, maybeWritten);
        if (write) {
            m_wrote = m_wrote || state == StateLabels::After(m_target.id) || (cut && now.changed);
        }
        return write;
    }

    // Whether the file at `path`, found in `state`, is written; none when a redo passes it
    // over (the batch is not known to have written it).
    std::optional<bool> Decide(const QString &path, const Label &state, bool cut, bool maybeWritten)
    {
        const Label batchLeft = StateLabels::After(m_target.id);
        const Label before = m_labels.Before(m_target.id, path);
        const bool asFound = !before.IsNone() && state == before;
        if (m_plan.direction == UndoDirection::Undo) {
            if (state == batchLeft || cut) {
                return true;
            }
            if (asFound) {
                m_plan.alreadyDone += maybeWritten ? 0 : 1; // never written counts as nothing
            } else {
                LeaveAlone(path);
                m_plan.unaccounted += maybeWritten ? 1 : 0;
            }
            return false;
        }
        if (maybeWritten) {
            return std::nullopt; // a redo writes only what the batch is known to have written
        }
        if (asFound || cut) {
            return true;
        }
        if (state == batchLeft) {
            ++m_plan.alreadyDone;
        } else {
            LeaveAlone(path);
        }
        return false;
    }

    void LeaveAlone(const QString &path)
    {
        m_plan.leftAlone.append(
            {path,
             BatchOutcome::ChangedSinceRead,
             QCoreApplication::translate(
                 "Undo", "It was changed after the batch wrote it; it is left as it is."),
             {}});
    }

    JournalBatch &m_target;
    const StateLabels &m_labels;
    const QSet<QString> &m_cutOff;
    UndoPlan m_plan;
    // Files already planned, by device and inode.
    QSet<std::pair<quint64, quint64>> m_planned;
    // A file holds what the batch wrote.
    bool m_wrote = false;
};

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
    StateLabels labels;
    QSet<QString> cutOff;
    if (!ReadStates(scan, *whole, requested, labels, cutOff, error)) {
        return std::nullopt;
    }
    // Each file's records in the batch, in order: a file may be named more than once.
    QHash<QString, QList<qsizetype>> recordsOf;
    QStringList order;
    for (qsizetype i = 0; i < whole->files.size(); ++i) {
        QList<qsizetype> &records = recordsOf[whole->files[i].path];
        if (records.isEmpty()) {
            order.append(whole->files[i].path);
        }
        records.append(i);
    }
    Planner planner(*whole, direction, labels, cutOff);
    for (const QString &path : order) {
        planner.PlanFile(path, recordsOf[path], tagCtrl);
    }
    return planner.Finish();
}

} // namespace qm::undo
