// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "undo/core/journal_record.h"
#include "undo/core/undo_plan.h"

#include <QList>
#include <QString>

#include <optional>

class CReelcapctrl;
class ProgressSink;

namespace qm::undo {

class SaveJournal;

/// What a journaled batch did.
struct JournaledBatch
{
    /// As ApplyBatch() returns them.
    QList<qm::common::BatchResult> results;
    /// The batch's id in the journal; 0 when it could not be journaled.
    qint64 id = 0;
    /// Its journal file; empty when it could not be journaled.
    QString journalFile;
    /// Why the batch cannot be undone (its journal could not be written); empty when it can.
    QString journalError;
};

/// qm::common::ApplyBatch() that can be taken back: the journal of the batch is written to the
/// disk before the first file is (each file's path, old six tags, old INFO items and stamp),
/// and each file's outcome with its stamp after the write is appended and written to the disk
/// before the next file is begun, so a crash or kill leaves a journal that undoes what was
/// done. A file that would be written without a stamp is written only while it still matches
/// what the journal recorded. When the journal cannot be written the batch runs all the same,
/// and `journalError` says so. Every caller that writes tags switches to it in one line:
///   ApplyJournaledBatch(journal, BatchInfo{BatchKind::Save, summary}, items, tagCtrl, progress)
JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<qm::common::BatchItem> &items, CReelcapctrl &tagCtrl,
                                   ProgressSink &progress,
                                   const qm::common::ValueMaker &remake = {});

/// An undo or redo as it went.
struct UndoRun
{
    /// What was planned; none when there was nothing to do (see `error`).
    std::optional<UndoPlan> plan;
    /// The journaled batch that wrote the files (empty for a dry run).
    JournaledBatch batch;
    /// Why nothing was done: no such batch, or the journal folder could not be used.
    QString error;
    /// Damaged or foreign journal files that were skipped.
    QStringList skipped;
};

/// Plans the undo or redo of batch `requested` (0: the one the direction picks, see
/// PlanUndo()) and, unless `dryRun`, writes it as a journaled batch. The choice of the batch and
/// the start of the new journal happen under the journal folder's lock, so two processes never
/// take back the same batch.
UndoRun RunUndo(SaveJournal &journal, UndoDirection direction, qint64 requested, bool dryRun,
                CReelcapctrl &tagCtrl, ProgressSink &progress);

/// The history line of a batch of the editor or quillmark-cli: the templates of the fields
/// that get new values ("{N}" keeps a field's value), in field order.
QString TemplateSummary(const std::array<QString, 6> &templates);

} // namespace qm::undo
