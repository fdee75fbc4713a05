// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/batch_core.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <functional>

class CReelcapctrl;
class ProgressSink;

namespace qm::common {
class BatchStep;
}

namespace qm::undo {
struct BatchInfo;
struct JournaledBatch;
class RecordKind;
class SaveJournal;
} // namespace qm::undo

namespace qm::cli {

struct CliOptions;
struct Console;
enum class ExitStatus;

/// What a batch written through RunJournaled() did.
struct JournaledRun
{
    /// One result per item reached, in order.
    QList<qm::common::BatchResult> results;
    /// The journal could not be written, before the first write or during the batch.
    bool journalFailed = false;
    /// Why no file was written (the journal could not be begun); empty when the batch ran.
    QString refused;
};

/// Writes the files of a batch: through `journal`, so that undo can take it back, or without a
/// journal when it is null (--no-undo); `progress` is the terminal's progress line.
using JournaledWrite =
    std::function<qm::undo::JournaledBatch(qm::undo::SaveJournal *journal, ProgressSink &progress)>;

/// Runs `write` over a batch of `count` files as every command that writes does: a stop signal
/// ends it after the files in hand, a long batch draws a progress line on a terminal, the
/// batch is journaled unless --no-undo, and a journal that cannot be written is named on
/// stderr (ReportJournal()): before the first write no file is written, later the batch stops
/// after the files in hand. The caller reports the files and closes with FinishBatch().
JournaledRun RunJournaled(const Console &console, const CliOptions &options, qsizetype count,
                          const JournaledWrite &write);

/// RunJournaled() of a per-file step whose journal keeps records of `kind`:
/// qm::undo::ApplyJournaledBatch() with them, or with --no-undo qm::common::RunBatch() alone.
/// `tagCtrl` reads the files for `kind`; `step` and `kind` serve only this call.
JournaledRun RunJournaledStep(const Console &console, const CliOptions &options,
                              const qm::undo::BatchInfo &info,
                              const QList<qm::common::BatchItem> &items,
                              qm::common::BatchStep &step, const qm::undo::RecordKind &kind,
                              CReelcapctrl &tagCtrl);

/// How the closing line of a batch names what it did to a file.
enum class BatchVerb
{
    Written, ///< "2 files written", "1 not written: stopped by SIGINT"
    Renamed, ///< "2 files renamed", "1 not renamed: stopped by SIGINT"
};

/// Prints the closing line of a batch ("2 files written, 1 unchanged, 1 failed.", with the
/// files not done when a stop signal ended it) and returns the exit status; `failedBefore`
/// files failed before the batch began; `journalFailed` (its journal could not be written)
/// fails it too.
ExitStatus FinishBatch(const Console &console, const qm::common::BatchReport &report,
                       qsizetype failedBefore, bool journalFailed = false,
                       BatchVerb verb = BatchVerb::Written);

/// Names on stderr a journal that could not be written: before the batch (nothing was
/// written) or during it.
void ReportJournal(const Console &console, const qm::undo::JournaledBatch &batch);

/// What a batch did to one item, in the fixed English words of --json.
struct ItemOutcome
{
    /// `doneWord` (Written), "unchanged", "failed" or "not-reached".
    QString outcome;
    /// Why the item was not done (translated); empty when it was done or found done.
    QString error;
};

/// The outcome of item `index` of the batch `run` ran; `doneWord` names a Written result
/// ("written", "renamed").
ItemOutcome OutcomeOf(const JournaledRun &run, qsizetype index, QLatin1StringView doneWord);

} // namespace qm::cli
