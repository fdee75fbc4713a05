// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_batch.h"

#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/platform_terminal.h"
#include "common/core/batch_engine.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>

#include <optional>

namespace qm::cli {

namespace {

// Runs the writing phase that commands share and turns its result into messages, per-file outcomes
// and an exit status. The caller hands RunJournaled() a callback, or RunJournaledStep() a per-file
// step; signals, progress line and journal are set up around that write, and journal trouble is
// reported as soon as it returns. The resulting JournaledRun feeds OutcomeOf() item by item, and
// FinishBatch() prints the closing line. The stop signal is process-wide state that FinishBatch()
// reads again, so it belongs after the run, never before it.
const QString kToolName = QStringLiteral("quillmark-cli");

// ReportJournal() and OutcomeOf() both build their text here, so stderr and the per-file error
// give the same reason for a refused batch.
QString JournalRefusal(const QString &refused)
{
    //: %1 says why, such as "its journal cannot be written (No space left on device)".
    return QCoreApplication::translate("CliCommands",
                                       "Nothing was written: the batch could not be "
                                       "undone, as %1. --no-undo writes without a journal.")
        .arg(refused);
}

QString DoneCount(BatchVerb verb, qsizetype done)
{
    if (verb == BatchVerb::Renamed) {
        //: %1 is "1 file" or "2 files"; the counts of the other parts follow in the same line.
        return QCoreApplication::translate("CliCommands", "%1 renamed").arg(Files(done));
    }
    //: %1 is "1 file" or "2 files"; the counts of the other parts follow in the same line.
    return QCoreApplication::translate("CliCommands", "%1 written").arg(Files(done));
}

// Expects a non-zero `stopSignal`; Summary() calls it only then.
QString NotDoneCount(BatchVerb verb, qsizetype notDone, int stopSignal)
{
    const QString signal = SignalName(stopSignal);
    if (verb == BatchVerb::Renamed) {
        //: %2 is the signal's name, such as SIGINT.
        return QCoreApplication::translate("CliCommands", ", %1 not renamed: stopped by %2")
            .arg(notDone)
            .arg(signal);
    }
    //: %2 is the signal's name, such as SIGINT.
    return QCoreApplication::translate("CliCommands", ", %1 not written: stopped by %2")
        .arg(notDone)
        .arg(signal);
}

// The parts are joined in a fixed order. A rename with 1 file done, 2 failed and 3 not reached
// when SIGINT came gives "1 file renamed, 2 failed, 3 not renamed: stopped by SIGINT."
QString Summary(BatchVerb verb, const qm::common::BatchReport &report, qsizetype failed,
                int stopSignal)
{
    QString summary = DoneCount(verb, report.written);
    // The count of files done is printed even when it is 0; this part and the failed part appear
    // only above 0.
    if (report.unchanged > 0) {
        summary +=
            QCoreApplication::translate("CliCommands", ", %1 unchanged").arg(report.unchanged);
    }
    if (failed > 0) {
        summary += QCoreApplication::translate("CliCommands", ", %1 failed").arg(failed);
    }
    // After a stop signal the remaining files are counted even when none remain, because this part
    // also tells the user which signal ended the batch.
    if (stopSignal != 0) {
        summary += NotDoneCount(verb, report.notReached, stopSignal);
    } else if (report.notReached > 0) {
        //: Files of a batch that stopped early (its journal could not be written) before
        //: their turn.
        summary +=
            QCoreApplication::translate("CliCommands", ", %1 not reached").arg(report.notReached);
    }
    return summary + QStringLiteral(".\n");
}

} // namespace

JournaledRun RunJournaled(const Console &console, const CliOptions &options, qsizetype count,
                          const JournaledWrite &write)
{
    // A stop signal lets the files in hand finish, then ends the batch with its summary.
    CatchStopSignals();
    TerminalProgress progress(console.err, console.errIsTerminal && count >= kProgressMinimumFiles,
                              console.columns);
    // Without --no-undo, a batch whose journal cannot be begun writes nothing: no one is
    // asked, the option says how to write it anyway.
    std::optional<qm::undo::SaveJournal> journal;
    // With --no-undo the optional stays empty, so no SaveJournal is constructed and the callback
    // gets a null pointer, its sign to write without a journal.
    if (!options.noUndo) {
        journal.emplace(qm::undo::SaveJournal::DefaultFolder());
    }
    // The journal and the progress line live in this call's frame, so `write` must not keep either
    // beyond its return.
    const qm::undo::JournaledBatch batch = write(journal ? &*journal : nullptr, progress);
    // The progress line is ended first because ReportJournal() prints to the same stderr.
    progress.Finish();
    ReportJournal(console, batch);
    return {batch.results, !batch.refused.isEmpty() || !batch.journalError.isEmpty(),
            batch.refused};
}

JournaledRun RunJournaledStep(const Console &console, const CliOptions &options,
                              const qm::undo::BatchInfo &info,
                              const QList<qm::common::BatchItem> &items,
                              qm::common::BatchStep &step, const qm::undo::RecordKind &kind,
                              CReelcapctrl &tagCtrl)
{
    return RunJournaled(console, options, items.size(),
                        [&](qm::undo::SaveJournal *journal, ProgressSink &progress) {
                            // `info`, `kind` and `tagCtrl` serve only the journaled path; without
                            // a journal just the results are filled in.
                            if (journal == nullptr) {
                                qm::undo::JournaledBatch unjournaled;
                                unjournaled.results = qm::common::RunBatch(items, step, progress);
                                return unjournaled;
                            }
                            return qm::undo::ApplyJournaledBatch(*journal, info, items, step, kind,
                                                                 tagCtrl, progress);
                        });
}

ExitStatus FinishBatch(const Console &console, const qm::common::BatchReport &report,
                       qsizetype failedBefore, bool journalFailed, BatchVerb verb)
{
    // Read once, so that the closing line and the exit status agree even if a signal arrives
    // between them.
    const int stopSignal = StopSignal();
    // With 1 file failed before the batch and 2 problems in the report, the line says "3 failed".
    const qsizetype failed = failedBefore + report.problems.size();
    Print(console.err, Summary(verb, report, failed, stopSignal));
    // A stop signal outranks failures: the status is Stopped plus the signal's number, whatever
    // `failed` and `journalFailed` say.
    if (stopSignal != 0) {
        return ExitStatus(int(ExitStatus::Stopped) + stopSignal);
    }
    // A journal failure alone is enough for SomeFailed, even when each file was written.
    return failed == 0 && !journalFailed ? ExitStatus::Done : ExitStatus::SomeFailed;
}

void ReportJournal(const Console &console, const qm::undo::JournaledBatch &batch)
{
    // The newline is appended after WithoutControls() has run, so that the filtering of the
    // message cannot touch it.
    if (!batch.refused.isEmpty()) {
        Print(console.err, WithoutControls(QStringLiteral("%1: ").arg(kToolName) +
                                           JournalRefusal(batch.refused)) +
                               u'\n');
    }
    if (!batch.journalError.isEmpty()) {
        Print(console.err,
              WithoutControls(QStringLiteral("%1: %2").arg(kToolName, batch.journalError)) + u'\n');
    }
}

ItemOutcome OutcomeOf(const JournaledRun &run, qsizetype index, QLatin1StringView doneWord)
{
    using qm::common::BatchOutcome;
    // The bounds test must come first, as a batch that ended early has fewer results than items:
    // with 3 results for 5 items, indexes 3 and 4 are "not-reached".
    if (index >= run.results.size() || run.results[index].stopped) {
        return {QStringLiteral("not-reached"),
                run.refused.isEmpty() ? QCoreApplication::translate(
                                            "CliCommands", "The batch stopped before this file; it "
                                                           "was not changed.")
                                      : JournalRefusal(run.refused)};
    }
    const qm::common::BatchResult &result = run.results[index];
    switch (result.outcome) {
    case BatchOutcome::Written:
        return {QString(doneWord), {}};
    case BatchOutcome::Unchanged:
        return {QStringLiteral("unchanged"), {}};
    // These three share the word "failed"; only the reason tells them apart.
    case BatchOutcome::Refused:
    case BatchOutcome::ChangedSinceRead:
    case BatchOutcome::Failed:
        break;
    }
    return {QStringLiteral("failed"), result.reason};
}

} // namespace qm::cli
