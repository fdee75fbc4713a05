// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/journaled_batch.h"

#include <functional>

namespace qm::undo {

/// What an undo or redo is asked to do.
struct UndoRequest
{
    UndoDirection direction = UndoDirection::Undo;
    /// The batch to take back or write again; 0: the one the direction picks (see PlanUndo()).
    qint64 batch = 0;
    /// Plan only, write nothing.
    bool dryRun = false;
    /// False: a redo written without a journal (an undo is always journaled).
    bool journaled = true;
    /// How the files are written.
    qm::common::BatchOptions options = {};
};

/// Runs a step of the flow with the progress its front end shows: `writing` is true while
/// files may be written, false for the quick planning before a question (a wait cursor is
/// enough there). Returns what `work` returns.
using UndoProgress = std::function<UndoRun(
    bool writing, const std::function<UndoRun(ProgressSink &progress)> &work)>;

/// The question before an undo or redo writes: `planned` is the dry run, with its plan. True
/// writes that batch; false leaves every file alone.
using UndoConfirm = std::function<bool(const UndoRun &planned)>;

/// How an undo or redo went, from the front end's side.
enum class UndoStep
{
    NothingToUndo, ///< no batch could be planned: `run.error` says why
    Declined,      ///< the question was answered no: nothing was written
    Planned,       ///< a dry run: `run.plan` says what would be written
    Kept,          ///< the question's plan had no file to write; the undo was kept all the same
    Written,       ///< the files were written: `run.batch` says how each went
};

/// What RunUndoFlow() did.
struct UndoFlowResult
{
    UndoStep step = UndoStep::NothingToUndo;
    /// The run the step speaks of: the dry run up to the question, then the write.
    UndoRun run;
};

/// The one undo and redo of the desktop program and quillmark-cli: plan, ask, write. With
/// `confirm`, the batch is first planned in a dry run (writing nothing), `confirm` is asked
/// with that plan, and on a yes that same batch is planned again and written under the journal
/// folder's lock (a file changed meanwhile is left alone). Without it, the request is planned
/// and written (or only planned, for a dry run) in one go. The report is the front end's, from
/// the result. Every step runs inside `progress` (none: no progress is shown).
UndoFlowResult RunUndoFlow(SaveJournal &journal, const UndoRequest &request, CReelcapctrl &tagCtrl,
                           const UndoConfirm &confirm, const UndoProgress &progress);

} // namespace qm::undo
