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

namespace qm::common {
class BatchStep;
}

namespace qm::undo {

class RecordKind;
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
    /// Why the batch stopped early: its journal could no longer be written (the files it wrote
    /// can still be undone). Empty while the journal kept every outcome.
    QString journalError;
    /// Why no file was written: the journal could not be written before the first write
    /// ("its journal cannot be written (reason)"); empty when the batch ran.
    QString refused;
};

/// qm::common::ApplyBatch() that can be taken back: the journal of the batch is written to the
/// disk before the first file is (each file's path, old six tags, old INFO items and stamp),
/// and each file's outcome with its stamp after the write is appended as it comes (where a
/// kill of the process does not lose it) and written to the disk a group at a time, so a
/// crash or kill leaves a journal that undoes what was done. A file that would be written without a
/// stamp is written only while it still matches what the journal recorded. No journal, no write:
/// when the journal cannot be begun or a file cannot be recorded before the first write, no file is
/// written and `refused` says why; when an outcome cannot be recorded, the batch stops after the
/// files in hand, its journal ends marked as failed, and `journalError` says so. The journal is
/// held locked while the batch runs. Every caller that writes tags switches to it in one line:
///   ApplyJournaledBatch(journal, BatchInfo{BatchKind::Save, summary}, items, tagCtrl, progress)
JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<qm::common::BatchItem> &items, CReelcapctrl &tagCtrl,
                                   ProgressSink &progress, const qm::common::Remake &remake = {},
                                   const qm::common::BatchOptions &options = {});

/// ApplyJournaledBatch() of any per-file step: `step` does each file (see RunBatch()), and
/// `kind` records each file before the first write and tells an undo how to take it back.
/// `tagCtrl` reads the files for `kind`.
JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<qm::common::BatchItem> &items,
                                   qm::common::BatchStep &step, const RecordKind &kind,
                                   CReelcapctrl &tagCtrl, ProgressSink &progress,
                                   const qm::common::BatchOptions &options = {});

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
/// PlanUndo()) and, unless `dryRun`, writes it as a journaled batch, also when no file needs
/// writing (so that the batch counts as undone). The choice of the batch and the start of the
/// new journal happen under the journal folder's lock, and the new journal stays locked while
/// it runs, so two processes never work on the same batch. `journaled` false (a redo the user
/// asked to run without a journal) writes without one; an undo is always journaled. The files
/// are written by the step of the kind of record the batch kept, and the new journal keeps
/// records of that kind.
UndoRun RunUndo(SaveJournal &journal, UndoDirection direction, qint64 requested, bool dryRun,
                CReelcapctrl &tagCtrl, ProgressSink &progress, bool journaled = true,
                const qm::common::BatchOptions &options = {});

/// The history line of a batch of the editor or quillmark-cli: the templates of the fields
/// that get new values ("{N}" keeps a field's value), in field order.
QString TemplateSummary(const TagTexts &templates);

} // namespace qm::undo
