// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli rename: new file names from a template, written as a journaled batch.
#include "app/cli/cli_batch.h"
#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/rename_report.h"
#include "common/core/read_ahead.h"
#include "common/core/rename_step.h"
#include "editor/core/rename_plan.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/record_kind.h"

#include <QCoreApplication>

namespace qm::cli {

namespace {

/// The history's line for a rename: its template, and the counter where it is not the default.
QString RenameSummary(const CliOptions &options)
{
    const qm::editor::ExpansionSettings defaults;
    const qm::editor::ExpansionSettings &settings = options.settings;
    QString summary = QStringLiteral("rename --to \"%1\"").arg(options.renameTo);
    for (const auto &[name, value, standard] :
         {std::tuple{"--counter-from", settings.counterFrom, defaults.counterFrom},
          std::tuple{"--counter-step", settings.counterStep, defaults.counterStep},
          std::tuple{"--counter-digits", settings.counterDigits, defaults.counterDigits}}) {
        if (value != standard) {
            summary += QStringLiteral(" %1 %2").arg(QLatin1StringView(name)).arg(value);
        }
    }
    return summary;
}

/// Plans every file found: each read through the read-ahead that set uses, its new name from
/// the template, then all new names checked against their folders and against each other.
QList<qm::common::BatchItem> PlanRenames(const CliOptions &options, const QStringList &files,
                                         CReelcapctrl &tagCtrl)
{
    const qm::editor::ExpansionSettings &settings = options.settings;
    const qm::editor::RenameTemplate tmpl{options.renameTo, settings.counterFrom,
                                          settings.counterStep, settings.counterDigits};
    QList<qm::common::BatchItem> items;
    qm::common::ReadAhead reads(tagCtrl, files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        items.append(qm::editor::PlanRename(*reads.Take(i), files[i], int(i), tmpl));
    }
    qm::editor::CheckRenameTargets(items, tagCtrl.Ops());
    return items;
}

/// One row per argument's file, in order: a file not found with its error, each planned file
/// from `rowOf`.
QList<RenameRow> RowsOf(const QList<ResolvedFile> &resolved,
                        const std::function<RenameRow(qsizetype item)> &rowOf)
{
    QList<RenameRow> rows;
    qsizetype item = 0;
    for (const ResolvedFile &file : resolved) {
        rows.append(file.error.isEmpty()
                        ? rowOf(item++)
                        : RenameRow{file.path, {}, file.error, QStringLiteral("failed")});
    }
    return rows;
}

/// rename --dry-run: names each refused file on stderr, prints the planned names and says how
/// many files were previewed; a file the real run would refuse fails the dry run too.
ExitStatus PreviewRenames(const QList<ResolvedFile> &resolved,
                          const QList<qm::common::BatchItem> &items, qsizetype missing,
                          const CliOptions &options, const Console &console)
{
    qsizetype refused = 0;
    for (const qm::common::BatchItem &item : items) {
        if (!item.refusal.isEmpty()) {
            ReportFailure(console, item.path, item.refusal);
            ++refused;
        }
    }
    QList<RenameRow> rows =
        RowsOf(resolved, [&items](qsizetype i) { return RenameRowOf(items[i]); });
    for (RenameRow &row : rows) {
        row.outcome.clear();
    }
    PrintRenames(rows, options, console);
    Print(console.err,
          QCoreApplication::translate("CliCommands", "Dry run: %1 previewed, nothing renamed.\n")
              .arg(Files(items.size() - refused)));
    return missing + refused == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
}

} // namespace

ExitStatus RunRename(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QList<ResolvedFile> resolved = ResolveArguments(options, console, messages);
    const int missing = messages.ProblemCount();
    QStringList files;
    for (const ResolvedFile &file : resolved) {
        if (file.error.isEmpty()) {
            files.append(file.path);
        }
    }
    const QList<qm::common::BatchItem> items = PlanRenames(options, files, tagCtrl);
    if (options.dryRun) {
        return PreviewRenames(resolved, items, missing, options, console);
    }

    // A file refused by the plan is named in its turn, as a file the rename itself refuses.
    qm::common::RenameStep step(tagCtrl.Ops(), tagCtrl.LockWaitStop());
    const JournaledRun run = RunJournaledStep(
        console, options, {qm::undo::BatchKind::Rename, RenameSummary(options), 0}, items, step,
        qm::undo::FindRecordKind(qm::undo::RecordKindId::Rename), tagCtrl);
    const qm::common::BatchReport report = qm::common::SummarizeBatch(run.results, items.size());
    for (const qm::common::BatchResult &failure : report.problems) {
        ReportFailure(console, failure.path, failure.reason);
    }
    PrintRenames(RowsOf(resolved,
                        [&items, &run](qsizetype i) {
                            RenameRow row = RenameRowOf(items[i]);
                            const ItemOutcome outcome =
                                OutcomeOf(run, i, QLatin1StringView("renamed"));
                            row.outcome = outcome.outcome;
                            row.error = outcome.error;
                            return row;
                        }),
                 options, console);
    return FinishBatch(console, report, missing, run.journalFailed, BatchVerb::Renamed);
}

} // namespace qm::cli
