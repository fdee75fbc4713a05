// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_commands.h"

#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/tag_report.h"
#include "app/core/command_line.h"
#include "common/core/batch_core.h"
#include "editor/core/template_engine.h"
#include "tagstore/reelcap_ctrl.h"

#include <QDir>

#include <optional>

namespace qm::cli {

namespace {

const QString kToolName = QStringLiteral("quillmark-cli");
/// Batches shorter than this finish too fast for a progress bar to help.
constexpr qsizetype kProgressMinimumFiles = 20;

/// The files the arguments name, by the desktop program's rules for AVI files and lists.
/// Missing files and unreadable lists are reported on stderr through `messages`.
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

/// The six tags of `path`, or the reason they cannot be read.
FileReport ReadTags(CReelcapctrl &tagCtrl, const QString &path)
{
    FileReport report{path, {}, {}};
    if (const auto tags = qm::common::ReadTagTexts(tagCtrl, path, report.error)) {
        report.tags = *tags;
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
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

} // namespace

ExitStatus RunShow(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    StderrMessageSink messages(console.err);
    const QStringList files = ResolveFiles(options, console, messages);
    int failures = messages.ProblemCount();

    QList<FileReport> rows;
    for (const QString &path : files) {
        rows.append(ReadTags(tagCtrl, path));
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

    // Every new value is worked out before the first file is written, as the editor's
    // preview is: the old values are those of the files as they were.
    const qm::common::ValueMaker makeValues = [&options](int position, const QString &path,
                                                         const qm::common::OldTagSource &old) {
        return qm::editor::ExpandTags(options.settings, 0, qm::editor::BaseName(path), position,
                                      old);
    };
    QList<FileReport> previews;
    QList<qm::common::BatchItem> items;
    int unreadable = 0;
    for (qsizetype position = 0; position < files.size(); ++position) {
        const QString &path = files[position];
        const qm::common::BatchItem item =
            qm::common::PlanItem(tagCtrl, path, int(position), makeValues);
        FileReport preview{path, item.newTags, {}};
        if (const auto refusal = qm::common::CheckItem(item)) {
            preview.tags = {};
            preview.error = refusal->reason;
            ReportFailure(console, path, preview.error);
            ++unreadable;
        } else {
            items.append(item);
        }
        previews.append(preview);
    }

    if (options.dryRun) {
        if (!previews.isEmpty() || options.json) {
            PrintReport(previews, options, console);
        }
        Print(console.err,
              QStringLiteral("Dry run: %1 previewed, nothing written.\n").arg(Files(items.size())));
        return missing + unreadable == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
    }

    TerminalProgress progress(console.err,
                              console.errIsTerminal && items.size() >= kProgressMinimumFiles,
                              console.columns);
    const qm::common::BatchReport report =
        qm::common::SummarizeBatch(qm::common::ApplyBatch(items, tagCtrl, progress), items.size());
    progress.Finish();
    for (const qm::common::BatchResult &failure : report.problems) {
        ReportFailure(console, failure.path, failure.reason);
    }

    const qsizetype failed = missing + unreadable + report.problems.size();
    const qsizetype written = report.written + report.unchanged;
    QString summary = QStringLiteral("%1 written").arg(Files(written));
    if (failed > 0) {
        summary += QStringLiteral(", %1 failed").arg(failed);
    }
    Print(console.err, summary + QStringLiteral(".\n"));
    return failed == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
}

} // namespace qm::cli
