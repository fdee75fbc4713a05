// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_commands.h"

#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/tag_report.h"
#include "app/core/command_line.h"
#include "app/core/tag_text.h"
#include "editor/core/batch_save.h"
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
    tagCtrl.FileName(ToStdPath(path));
    const qm::tagstore::TagSet tags = tagCtrl.GetTags();
    if (!tagCtrl.LastError().empty()) {
        report.error = QString::fromStdString(tagCtrl.LastError());
        return report;
    }
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        report.tags[field] = FromTagText(tags[field]);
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

qm::tagstore::TagSet ToTagSet(const std::array<QString, 6> &tags)
{
    qm::tagstore::TagSet set;
    for (int field = 0; field < 6; ++field) {
        set[field] = ToTagText(tags[field]);
    }
    return set;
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
    QList<FileReport> previews;
    QList<qm::editor::SaveRow> rows;
    int unreadable = 0;
    for (qsizetype position = 0; position < files.size(); ++position) {
        const QString &path = files[position];
        std::optional<FileReport> old;
        const qm::editor::OldValueSource oldValue = [&](int field) {
            if (!old) {
                old = ReadTags(tagCtrl, path);
            }
            return old->tags[field];
        };
        FileReport preview{path, {}, {}};
        const QString baseName = qm::editor::BaseName(path);
        for (int field = 0; field < 6; ++field) {
            preview.tags[field] = qm::editor::ExpandTemplate(options.settings, field, baseName,
                                                             int(position), oldValue);
        }
        // A file whose tags cannot be read is not written: its kept fields would be lost.
        if (old && !old->error.isEmpty()) {
            preview.tags = {};
            preview.error = old->error;
            ReportFailure(console, path, preview.error);
            ++unreadable;
        } else {
            rows.append(qm::editor::SaveRow{path, ToTagSet(preview.tags), std::nullopt});
        }
        previews.append(preview);
    }

    if (options.dryRun) {
        if (!previews.isEmpty() || options.json) {
            PrintReport(previews, options, console);
        }
        Print(console.err,
              QStringLiteral("Dry run: %1 previewed, nothing written.\n").arg(Files(rows.size())));
        return missing + unreadable == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
    }

    TerminalProgress progress(console.err,
                              console.errIsTerminal && rows.size() >= kProgressMinimumFiles,
                              console.columns);
    const QList<qm::editor::SaveFailure> writeFailures =
        qm::editor::SaveTags(rows, tagCtrl, progress);
    progress.Finish();
    for (const qm::editor::SaveFailure &failure : writeFailures) {
        ReportFailure(console, failure.path, failure.reason);
    }

    const qsizetype failed = missing + unreadable + writeFailures.size();
    const qsizetype written = rows.size() - writeFailures.size();
    QString summary = QStringLiteral("%1 written").arg(Files(written));
    if (failed > 0) {
        summary += QStringLiteral(", %1 failed").arg(failed);
    }
    Print(console.err, summary + QStringLiteral(".\n"));
    return failed == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
}

} // namespace qm::cli
