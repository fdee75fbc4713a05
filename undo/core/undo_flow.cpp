// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/undo_flow.h"

#include "common/core/progress_sink.h"

namespace qm::undo {

namespace {

UndoRun WithProgress(const UndoProgress &progress, bool writing,
                     const std::function<UndoRun(ProgressSink &)> &work)
{
    if (progress) {
        return progress(writing, work);
    }
    NoProgress none;
    return work(none);
}

} // namespace

UndoFlowResult RunUndoFlow(SaveJournal &journal, const UndoRequest &request, CReelcapctrl &tagCtrl,
                           const UndoConfirm &confirm, const UndoProgress &progress)
{
    const auto run = [&](qint64 batch, bool dryRun, ProgressSink &sink) {
        return RunUndo(journal, request.direction, batch, dryRun, tagCtrl, sink, request.journaled,
                       request.options);
    };
    UndoFlowResult result;
    if (!confirm || request.dryRun) {
        result.run = WithProgress(progress, true, [&](ProgressSink &sink) {
            return run(request.batch, request.dryRun, sink);
        });
        result.step = !result.run.plan ? UndoStep::NothingToUndo
                      : request.dryRun ? UndoStep::Planned
                                       : UndoStep::Written;
        return result;
    }
    // Working out what the undo would do writes nothing and is quick.
    result.run = WithProgress(progress, false,
                              [&](ProgressSink &sink) { return run(request.batch, true, sink); });
    if (!result.run.plan) {
        return result;
    }
    if (!confirm(result.run)) {
        result.step = UndoStep::Declined;
        return result;
    }
    // The batch asked about, not whatever is newest by now. With no file to write it is run
    // all the same, as quillmark-cli runs it: the batch then counts as undone (each file named
    // as left alone), or a cut-off undo as finished.
    const bool nothingToWrite = result.run.plan->items.isEmpty();
    const qint64 target = result.run.plan->target.id;
    result.run = WithProgress(progress, !nothingToWrite,
                              [&](ProgressSink &sink) { return run(target, false, sink); });
    result.step = nothingToWrite ? UndoStep::Kept : UndoStep::Written;
    return result;
}

} // namespace qm::undo
