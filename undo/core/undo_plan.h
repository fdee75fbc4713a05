// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "undo/core/save_journal.h"

#include <QList>
#include <QString>

#include <optional>

class CReelcapctrl;

namespace qm::undo {

enum class UndoDirection
{
    Undo, ///< give the files of a batch their old tags back
    Redo, ///< write the new tags of the batch the last undo took back again
};

/// Where a Save or Import batch stands, by the newest undo or redo of it.
enum class UndoState
{
    Done,         ///< never undone, or redone whole
    Undone,       ///< an undo gave back (or named as left alone) every file it wrote
    PartlyUndone, ///< its newest undo ended before its last file (killed or stopped)
    PartlyRedone, ///< its newest redo ended before its last file
};

/// One line of the history.
struct HistoryEntry
{
    const JournalBatch *batch = nullptr;
    /// Files the batch wrote.
    qsizetype written = 0;
    /// Save and Import: wholly undone (state Undone).
    bool undone = false;
    UndoState state = UndoState::Done;
};

/// The batches of `scan`, newest first. The entries point into `scan`, which must outlive them.
/// Needs only the counts of each journal (JournalDetail::Counts).
QList<HistoryEntry> History(const JournalScan &scan);
QList<HistoryEntry> History(const JournalScan &&scan) = delete;

/// Where batch `id` stands.
UndoState StateOf(const JournalScan &scan, qint64 id);

/// Save and Import batches that are wholly undone.
bool IsUndone(const JournalScan &scan, qint64 id);

/// What an undo or redo will do.
struct UndoPlan
{
    UndoDirection direction = UndoDirection::Undo;
    /// The batch taken back or written again.
    JournalBatch target;
    /// The kind of its file records (a journaled batch keeps one), whose step writes `items`.
    RecordKindId kind = RecordKindId::TagFields;
    /// The files to write: each with the values it gets (`newTags`), the ones it holds
    /// (`oldTags`) and the stamp it must still have; an undo's items carry `restoreItems`.
    QList<qm::common::BatchItem> items;
    /// Files left alone, each with the reason (another program changed it since, or it
    /// cannot be read).
    QList<qm::common::BatchResult> leftAlone;
    /// Files already as the undo or redo would leave them.
    qsizetype alreadyDone = 0;
    /// Files of the batch whose fate its journal does not tell (it ends early) and that are
    /// not as the batch found them nor as it meant to leave them; each is also in `leftAlone`.
    qsizetype unaccounted = 0;
    /// Files of the batch that its journal, cut short, no longer names, though the batch is
    /// known to have written: nothing can be told of them.
    qsizetype lost = 0;
};

/// For a batch whose journal holds only its first `fields` tag fields: each field after them
/// takes in `values` what the file holds now (`now`), so that an undo or redo of the batch
/// leaves the fields it never knew as they are.
void KeepFieldsAfter(int fields, const TagTexts &now, TagTexts &values);

/// Works out the undo (or redo) of batch `requested` (0: the one the direction picks: the
/// newest batch that may have written a file and is not wholly undone, where a batch whose
/// journal lacks the outcomes may have written when a file it names holds its values; for a
/// redo, the batch
/// the newest undo took back, unless a batch was saved after that undo). Reads each file
/// through `tagCtrl` to check that it is still as the batch (or the last undo or redo of it)
/// left it; a file whose undo or redo was cut off is taken up again. None, with `error`, when
/// there is no such batch, it cannot be taken back in this direction, it (or an undo or redo of
/// it) is still being written by a live process, or, without `requested`, a journal newer than
/// the one picked cannot be read. `scan` needs only the counts (JournalDetail::Counts): each
/// journal is read again on its own for its stamps, and the batch whole.
std::optional<UndoPlan> PlanUndo(const JournalScan &scan, UndoDirection direction, qint64 requested,
                                 CReelcapctrl &tagCtrl, QString &error);

} // namespace qm::undo
