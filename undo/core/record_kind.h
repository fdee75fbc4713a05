// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "tagstore/tag_stamp.h"
#include "undo/core/journal_record.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class CReelcapctrl;
class ProgressSink;

namespace qm::common {
class BatchStep;
}

namespace qm::undo {

class JournalWriter;
class RecordReader;
class RecordWriter;

/// One file's records in a batch an undo or redo takes up.
struct FileRecords
{
    /// The batch (with every record read).
    const JournalBatch *batch = nullptr;
    /// The file's first record: what it held before the batch. An undo may move from it.
    JournalFile *first = nullptr;
    /// The record whose values stand: the last that left the file done or, when none did,
    /// the one whose outcome the journal lacks (then `planned`).
    const JournalFile *standing = nullptr;
    /// `standing` has no outcome: its planned values stand.
    bool planned = false;
    /// An undo; false for a redo.
    bool undo = true;
};

/// A file of a batch as an undo or redo finds it now.
struct FileNow
{
    /// The file's stamp now; none when it cannot be read (`error` says why).
    std::optional<qm::tagstore::TagStamp> stamp;
    QString error;
    /// Each of its parts holds what the batch found or what it gives: one of our writes of it
    /// between those two states was cut off, and writing it again finishes that write.
    bool oldOrNew = false;
    /// It holds something other than what the batch found.
    bool changed = false;
    /// Set by a kind that tells on its own whether the file still needs its step (a rename
    /// knows it by the names that lead to the file): true, `item` takes it back; false, it is
    /// already as the undo or redo leaves it (`stamp` and `error` then unused). None: the
    /// planner tells by the states its stamp shows.
    std::optional<bool> needsStep;
    /// The item that gives it back its old state (an undo) or the batch's again (a redo),
    /// with `stamp` and what it holds now; its position is the planner's.
    qm::common::BatchItem item;
};

/// A kind of file record: what a journaled batch keeps of each file before its first write,
/// and how an undo or redo takes such a file back. A journaled batch is given its kind with
/// its step (see ApplyJournaledBatch()); the journal reader and the undo planner find it by
/// its id in RecordKinds().
class RecordKind
{
public:
    virtual ~RecordKind() = default;

    /// Its value in journals.
    virtual RecordKindId Id() const = 0;

    /// Records every item as the file is now (a record of this kind each, through
    /// FileRecord()) and then ReadyRecord(), before the batch's first write; may refuse an
    /// item whose state cannot be kept, and may give an item without a stamp the one
    /// recorded. False with `error` when the journal cannot be written, with `error` empty
    /// when `progress` asked to stop.
    virtual bool RecordAhead(JournalWriter &writer, QList<qm::common::BatchItem> &items,
                             CReelcapctrl &tagCtrl, ProgressSink &progress,
                             QString &error) const = 0;

    /// Appends what a file record of this kind keeps after the path and `before`; false,
    /// with `error` naming the file, when it is larger than a journal holds.
    virtual bool WriteFile(const JournalFile &file, RecordWriter &out, QString &error) const = 0;
    /// Reads that back from a journal of format `version`; false when it is not sound, with
    /// `error` set where more than "bad file record" can be told (see JournalDamaged()).
    virtual bool ReadFile(RecordReader &in, quint32 version, JournalFile &file,
                          QString &error) const = 0;

    /// Looks at the file of `records` through `tagCtrl` as an undo or redo of its batch does.
    virtual FileNow Look(const FileRecords &records, CReelcapctrl &tagCtrl) const = 0;
    /// Whether the file of `file`, recorded by `batch` but without an outcome, holds what the
    /// batch meant to give it (and not what it found): the batch wrote it.
    virtual bool HoldsPlanned(const JournalBatch &batch, const JournalFile &file,
                              CReelcapctrl &tagCtrl) const = 0;
    /// The step that writes the items of an undo or redo of this kind.
    virtual std::unique_ptr<qm::common::BatchStep> Step(CReelcapctrl &tagCtrl) const = 0;
};

/// Every kind of file record this program knows.
std::span<const RecordKind *const> RecordKinds();

/// The kind whose value is `id`; null when this program does not know it.
const RecordKind *FindRecordKind(quint8 id);
const RecordKind &FindRecordKind(RecordKindId id);

} // namespace qm::undo
