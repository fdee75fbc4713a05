// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_commands.h"

#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/platform_terminal.h"
#include "app/cli/tag_report.h"
#include "app/core/command_line.h"
#include "common/core/batch_core.h"
#include "common/core/field_table.h"
#include "common/core/read_ahead.h"
#include "editor/core/template_engine.h"
#include "tagstore/avi_reader.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <new>
#include <optional>

namespace qm::cli {

namespace {

const QString kToolName = QStringLiteral("quillmark-cli");

} // namespace

QStringList ResolveFiles(const CliOptions &options, const Console &console,
                         StderrMessageSink &messages)
{
    QStringList files;
    StartupState state;
    CMyCommandLineInfo info(
        state, messages, [&files](const QString &path) { files.append(path); }, console.currentDir,
        kToolName);
    for (qsizetype i = 0; i < options.inputs.size(); ++i) {
        // Every input is a file or a list: the options were taken out before.
        info.ParseParam(options.inputs[i], false, i + 1 == options.inputs.size());
    }
    return files;
}

FileReport ReportOf(const qm::common::FileRead &read, const QString &path)
{
    FileReport report{path, {}, read.error};
    if (read.tags) {
        report.tags = *read.tags;
        report.encoding = read.encoding;
    }
    return report;
}

void ReportFailure(const Console &console, const QString &path, const QString &reason)
{
    Print(
        console.err,
        WithoutControls(QStringLiteral("%1: %2: %3")
                            .arg(kToolName, DisplayPath(path, QDir(console.currentDir)), reason)) +
            u'\n');
}

void PrintReport(const QList<FileReport> &rows, const CliOptions &options, const Console &console)
{
    const QDir base(console.currentDir);
    if (options.json) {
        const QByteArray json = JsonReport(rows);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), console.out);
        std::fflush(console.out);
    } else if (console.outIsTerminal) {
        Print(console.out, TableReport(rows, base, console.columns));
    } else {
        Print(console.out, TsvReport(rows, base));
    }
}

QString Files(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("CliCommands", "1 file")
                      : QCoreApplication::translate("CliCommands", "%n files", nullptr, int(count));
}

namespace {

/// More than the length (UTF-16 units) of what ExpandTemplate makes of `field`, worked out
/// without expanding: "{N}" goes in first and each old value may bring tokens of its own, and
/// each seam may make one more; a counter is at most 11 characters.
double ExpansionBound(const qm::editor::ExpansionSettings &settings, int field,
                      const QString &baseName, const QString &old)
{
    const QString &text = settings.templates[field];
    const auto count = [](const QString &in, const char *token) {
        return double(in.count(QLatin1StringView(token)));
    };
    const double olds = count(text, "{N");
    double length = double(text.size()) + olds * double(old.size());
    const double names = count(text, "{F") + olds * (count(old, "{F") + 2);
    length += names * double(baseName.size());
    const double counters =
        count(text, "{C}") + olds * (count(old, "{C}") + 2) + names * (count(baseName, "{C}") + 2);
    length += counters * 11;
    if (settings.applyCaseAndReplace[field] && !settings.searchText.isEmpty() &&
        settings.replaceText.size() > settings.searchText.size()) {
        length += length / double(settings.searchText.size()) *
                  double(settings.replaceText.size() - settings.searchText.size());
    }
    return length;
}

/// Expands every field of one file from its old tags, or says why it must not.
std::optional<TagTexts> Expand(const qm::editor::ExpansionSettings &settings, const QString &path,
                               int position, const qm::common::OldTagSource &old, QString &reason)
{
    const QString baseName = qm::editor::BaseName(path);
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        // Every unit takes at least one byte in the file.
        if (ExpansionBound(settings, field, baseName, old(field)) >
            double(qm::tagstore::kMaxInfoListBytes)) {
            reason = QCoreApplication::translate("CliCommands",
                                                 "The template of %1 could make a value longer "
                                                 "than a tag can hold (16 MiB); the file was not "
                                                 "changed.")
                         .arg(qm::common::DisplayName(field));
            return std::nullopt;
        }
    }
    try {
        FieldMask nameRefused{};
        TagTexts values =
            qm::editor::ExpandTags(settings, 0, baseName, position, old, {}, &nameRefused);
        if (std::find(nameRefused.begin(), nameRefused.end(), true) != nameRefused.end()) {
            reason = qm::editor::FileNameRefusal();
            return std::nullopt;
        }
        return values;
    } catch (const std::bad_alloc &) {
        reason = QCoreApplication::translate("CliCommands",
                                             "There was not enough memory to work out the new "
                                             "values; the file was not changed.");
        return std::nullopt;
    }
}

QString Summary(qsizetype written, qsizetype unchanged, qsizetype failed, qsizetype notWritten,
                int stopSignal)
{
    //: %1 is "1 file" or "2 files"; the counts of the other parts follow in the same line.
    QString summary = QCoreApplication::translate("CliCommands", "%1 written").arg(Files(written));
    if (unchanged > 0) {
        summary += QCoreApplication::translate("CliCommands", ", %1 unchanged").arg(unchanged);
    }
    if (failed > 0) {
        summary += QCoreApplication::translate("CliCommands", ", %1 failed").arg(failed);
    }
    if (stopSignal != 0) {
        //: %2 is the signal's name, such as SIGINT.
        summary += QCoreApplication::translate("CliCommands", ", %1 not written: stopped by %2")
                       .arg(notWritten)
                       .arg(SignalName(stopSignal));
    } else if (notWritten > 0) {
        //: Files of a batch that stopped early (its journal could not be written) before
        //: their turn.
        summary += QCoreApplication::translate("CliCommands", ", %1 not reached").arg(notWritten);
    }
    return summary + QStringLiteral(".\n");
}

/// The history's line for a set: its templates and text rules.
QString SetSummary(const qm::editor::ExpansionSettings &settings)
{
    QString summary = qm::undo::TemplateSummary(settings.templates);
    if (settings.caseMode != qm::editor::CaseMode::Unchanged) {
        summary += QStringLiteral(", case changed");
    }
    if (!settings.searchText.isEmpty()) {
        summary += QStringLiteral(", \"%1\" replaced by \"%2\"")
                       .arg(settings.searchText, settings.replaceText);
    }
    return summary.startsWith(u',') ? summary.mid(2) : summary;
}

} // namespace

ExitStatus FinishBatch(const Console &console, const qm::common::BatchReport &report,
                       qsizetype failedBefore, bool journalFailed)
{
    const int stopSignal = StopSignal();
    const qsizetype failed = failedBefore + report.problems.size();
    Print(console.err,
          Summary(report.written, report.unchanged, failed, report.notReached, stopSignal));
    if (stopSignal != 0) {
        return ExitStatus(int(ExitStatus::Stopped) + stopSignal);
    }
    return failed == 0 && !journalFailed ? ExitStatus::Done : ExitStatus::SomeFailed;
}

QList<qm::common::BatchResult> WriteBatch(const Console &console, const CliOptions &options,
                                          const qm::undo::BatchInfo &info,
                                          const QList<qm::common::BatchItem> &items,
                                          CReelcapctrl &tagCtrl,
                                          const qm::common::ValueMaker &remake, bool &journalFailed)
{
    // A stop signal lets the files in hand finish, then ends the batch with its summary.
    CatchStopSignals();
    TerminalProgress progress(console.err,
                              console.errIsTerminal && items.size() >= kProgressMinimumFiles,
                              console.columns);
    if (options.noUndo) {
        journalFailed = false;
        const QList<qm::common::BatchResult> results =
            qm::common::ApplyBatch(items, tagCtrl, progress, remake);
        progress.Finish();
        return results;
    }
    qm::undo::SaveJournal journal(qm::undo::SaveJournal::DefaultFolder());
    const qm::undo::JournaledBatch batch =
        qm::undo::ApplyJournaledBatch(journal, info, items, tagCtrl, progress, remake);
    progress.Finish();
    ReportJournal(console, batch);
    journalFailed = !batch.refused.isEmpty() || !batch.journalError.isEmpty();
    return batch.results;
}

void ReportJournal(const Console &console, const qm::undo::JournaledBatch &batch)
{
    if (!batch.refused.isEmpty()) {
        //: %1 says why, such as "its journal cannot be written (No space left on device)".
        Print(console.err, WithoutControls(QStringLiteral("%1: ").arg(kToolName) +
                                           QCoreApplication::translate(
                                               "CliCommands",
                                               "Nothing was written: the batch could not be "
                                               "undone, as %1. --no-undo writes without a journal.")
                                               .arg(batch.refused)) +
                               u'\n');
    }
    if (!batch.journalError.isEmpty()) {
        Print(console.err,
              WithoutControls(QStringLiteral("%1: %2").arg(kToolName, batch.journalError)) + u'\n');
    }
}

ExitStatus RunShow(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QStringList files = ResolveFiles(options, console, messages);
    int failures = messages.ProblemCount();

    QList<FileReport> rows;
    qm::common::ReadAhead reads(tagCtrl, files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        rows.append(ReportOf(*reads.Take(i), path));
        if (!rows.last().error.isEmpty()) {
            ReportFailure(console, path, rows.last().error);
            ++failures;
        }
    }
    if (!rows.isEmpty() || options.json) {
        PrintReport(rows, options, console);
    }
    return failures == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
}

ExitStatus RunSet(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QStringList files = ResolveFiles(options, console, messages);
    const int missing = messages.ProblemCount();

    // Every file is read and planned as the batch starts. A file changed or replaced by its
    // turn is named and not written, as the editor's save does.
    const qm::common::ValueMaker makeValues = [&options](int position, const QString &path,
                                                         const qm::common::OldTagSource &old,
                                                         QString &reason) {
        return Expand(options.settings, path, position, old, reason);
    };
    QList<FileReport> previews;
    QList<qm::common::BatchItem> items;
    qsizetype refused = 0;
    qm::common::ReadAhead reads(tagCtrl, files);
    for (qsizetype position = 0; position < files.size(); ++position) {
        const QString &path = files[position];
        const qm::common::BatchItem item =
            qm::common::PlanItem(*reads.Take(position), path, int(position), makeValues);
        FileReport preview{path, item.newTags, {}};
        if (!item.oldTags) {
            preview.tags = {};
            preview.error = item.readError;
            ReportFailure(console, path, preview.error);
            previews.append(preview);
            continue;
        }
        if (!item.refusal.isEmpty() && options.dryRun) {
            // Without a dry run, the write names it in its turn.
            preview.tags = {};
            preview.error = item.refusal;
            ReportFailure(console, path, preview.error);
            ++refused;
        }
        items.append(item);
        previews.append(preview);
    }
    const qsizetype unreadable = files.size() - items.size();

    if (options.dryRun) {
        if (!previews.isEmpty() || options.json) {
            PrintReport(previews, options, console);
        }
        Print(console.err, QCoreApplication::translate("CliCommands",
                                                       "Dry run: %1 previewed, nothing written.\n")
                               .arg(Files(items.size() - refused)));
        // A file the real run would refuse fails the dry run too.
        return missing + unreadable + refused == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
    }

    // Each file's values are worked out again under its lock, from its tags as they are.
    bool journalFailed = false;
    const QList<qm::common::BatchResult> results =
        WriteBatch(console, options, {qm::undo::BatchKind::Save, SetSummary(options.settings), 0},
                   items, tagCtrl, makeValues, journalFailed);
    const qm::common::BatchReport report = qm::common::SummarizeBatch(results, items.size());
    for (const qm::common::BatchResult &failure : report.problems) {
        ReportFailure(console, failure.path, failure.reason);
    }
    return FinishBatch(console, report, missing + unreadable, journalFailed);
}

} // namespace qm::cli
