// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"
#include "tagstore/tag_stamp.h"

#include <QList>
#include <QString>

#include <optional>

class ProgressSink;

namespace qm::common {

/// What a step did to one file.
struct StepDone
{
    BatchResult result;
    /// Another program of ours held the file and the step was told not to wait for it:
    /// nothing was done, and the file is done again at its turn, waiting (`result` unused).
    bool busy = false;
};

/// The work a batch does to one file: a tag write, a rename, … RunBatch() owns the rest:
/// the writers, the window, the order of results, stops, files held elsewhere and files
/// named twice.
class BatchStep
{
public:
    virtual ~BatchStep() = default;

    /// Whether Do() may run for several files at once, each in a thread of its own.
    virtual bool Parallel() const = 0;
    /// Does `item`, which CheckItem() lets through, only while the file still matches
    /// `expected` (the item's stamp, or what this batch's own earlier step of the file left).
    /// With `wait` false, a file another program of ours holds is left at once as busy; with
    /// it, the step waits for it as a lone write does. Called from any thread; calls overlap
    /// only when Parallel().
    virtual StepDone Do(const BatchItem &item,
                        const std::optional<qm::tagstore::TagStamp> &expected, bool wait) = 0;
    /// Told, in the batch's thread and in item order, of each file the step did.
    virtual void Taken(const BatchItem &item, const BatchResult &result);
    /// Whether a file named again later in the batch is done over this batch's own earlier
    /// step of it (the step works the file's new state out again from the file as it is);
    /// otherwise the later name must still match its own stamp.
    virtual bool FollowsEarlierStep() const;
    /// The stamp of the file at `path` as it is now; none when it cannot be read. Asked in
    /// the batch's thread, with FollowsEarlierStep(), for a file named again whose earlier
    /// step did not leave it done.
    virtual std::optional<qm::tagstore::TagStamp> StampNow(const QString &path);
};

/// Does `step` to each item that CheckItem() lets through; a file that is not done does not
/// stop the batch. Several files are done at once (see BatchOptions) when the step allows it
/// and every item has a stamp; results, `onResult` and progress still come in item order, in
/// the calling thread. A file named again later (also through a link: the same device and
/// inode under another name) is not begun before the earlier step of it is done. A file named
/// again through another name is done once: the later name is Unchanged when the earlier step
/// left it done, else refused. Progress: range 0..items, text "Saving tags...\r\n" + bare
/// name as each item is begun (or as BatchOptions::progressText says), position = its index
/// once its result is in. When the sink asks to stop, no further item is begun; those begun
/// are finished and reported. Returns one result per item reached, in order.
QList<BatchResult> RunBatch(const QList<BatchItem> &items, BatchStep &step, ProgressSink &progress,
                            const ResultSink &onResult = {}, const BatchOptions &options = {});

} // namespace qm::common
