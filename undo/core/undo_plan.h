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

/// One line of the history.
struct HistoryEntry
{
    const JournalBatch *batch = nullptr;
    /// Files the batch wrote.
    qsizetype written = 0;
    /// Save and Import: the last undo of it has not been redone.
    bool undone = false;
};

/// The batches of `scan`, newest first. The entries point into `scan`, which must outlive them.
QList<HistoryEntry> History(const JournalScan &scan);
QList<HistoryEntry> History(const JournalScan &&scan) = delete;

/// Save and Import batches whose newest undo or redo is an undo.
bool IsUndone(const JournalScan &scan, qint64 id);

/// What an undo or redo will do.
struct UndoPlan
{
    UndoDirection direction = UndoDirection::Undo;
    /// The batch taken back or written again.
    JournalBatch target;
    /// The files to write: each with the values it gets (`newTags`), the ones it holds
    /// (`oldTags`) and the stamp it must still have; an undo's items carry `restoreItems`.
    QList<qm::common::BatchItem> items;
    /// Files left alone, each with the reason (another program changed it since, or it
    /// cannot be read).
    QList<qm::common::BatchResult> leftAlone;
    /// Files already as the undo or redo would leave them.
    qsizetype alreadyDone = 0;
};

/// Works out the undo (or redo) of batch `requested` (0: the one the direction picks: the
/// newest batch not undone; for a redo, the batch the newest undo took back, unless a batch
/// was saved after that undo). Reads each file through `tagCtrl` to check that it is still
/// as the batch (or the last undo or redo of it) left it. None, with `error`, when there is no
/// such batch or it cannot be taken back in this direction.
std::optional<UndoPlan> PlanUndo(const JournalScan &scan, UndoDirection direction, qint64 requested,
                                 CReelcapctrl &tagCtrl, QString &error);

/// What an undo or redo will do, in words for the user to confirm: the batch (its start and
/// templates), the files that get their tags back with the values that change (the first
/// `maxFiles` of them), and the files left alone with the reason.
QString DescribeUndo(const UndoPlan &plan, qsizetype maxFiles = 10);

} // namespace qm::undo
