// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_commands.h"

#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/platform_terminal.h"
#include "app/cli/tag_report.h"
#include "app/core/command_line.h"
#include "app/core/tag_text.h"
#include "editor/core/template_engine.h"
#include "tagstore/avi_reader.h"
#include "tagstore/reelcap_ctrl.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <new>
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

const std::array<QString, 6> kFieldNames = {QStringLiteral("Title"),     QStringLiteral("Author"),
                                            QStringLiteral("Copyright"), QStringLiteral("Comment"),
                                            QStringLiteral("Category"),  QStringLiteral("Genre")};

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
std::optional<qm::tagstore::TagSet> Expand(const qm::editor::ExpansionSettings &settings,
                                           const QString &path, int position,
                                           const qm::tagstore::TagSet &old, std::string &reason)
{
    const QString baseName = qm::editor::BaseName(path);
    std::array<QString, 6> olds;
    for (int field = 0; field < 6; ++field) {
        olds[field] = FromTagText(old[field]);
        // Every unit takes at least one byte in the file.
        if (ExpansionBound(settings, field, baseName, olds[field]) >
            double(qm::tagstore::kMaxInfoListBytes)) {
            reason = QStringLiteral("The template of %1 could make a value longer than a tag "
                                    "can hold (16 MiB); the file was not changed.")
                         .arg(kFieldNames[field])
                         .toStdString();
            return std::nullopt;
        }
    }
    try {
        std::array<QString, 6> values;
        for (int field = 0; field < 6; ++field) {
            values[field] = qm::editor::ExpandTemplate(settings, field, baseName, position,
                                                       [&olds](int k) { return olds[k]; });
        }
        return ToTagSet(values);
    } catch (const std::bad_alloc &) {
        reason = "There was not enough memory to work out the new values; the file was not "
                 "changed.";
        return std::nullopt;
    }
}

QString Summary(qsizetype written, qsizetype unchanged, qsizetype failed, qsizetype notWritten,
                int stopSignal)
{
    QString summary = QStringLiteral("%1 written").arg(Files(written));
    if (unchanged > 0) {
        summary += QStringLiteral(", %1 unchanged").arg(unchanged);
    }
    if (failed > 0) {
        summary += QStringLiteral(", %1 failed").arg(failed);
    }
    if (stopSignal != 0) {
        summary += QStringLiteral(", %1 not written: stopped by %2")
                       .arg(notWritten)
                       .arg(SignalName(stopSignal));
    }
    return summary + QStringLiteral(".\n");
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

    // Every file is read as the batch starts. A file changed or replaced by then and its
    // turn is named and not written, as the editor's save does.
    QList<FileReport> previews;
    // Keyed by the file itself (device and inode of the first read), not by its name: a
    // file named twice, also through a link, is checked against what our own write left.
    QHash<QString, qm::tagstore::TagStamp> stamps;
    QHash<QString, int> turnsLeft;
    QList<qsizetype> readable;
    QStringList keys;
    for (qsizetype position = 0; position < files.size(); ++position) {
        const QString &path = files[position];
        FileReport preview = ReadTags(tagCtrl, path);
        // A file whose tags cannot be read is not written: its kept fields would be lost.
        if (!preview.error.isEmpty()) {
            ReportFailure(console, path, preview.error);
            previews.append(preview);
            continue;
        }
        const std::optional<qm::tagstore::TagStamp> stamp = tagCtrl.GetStamp();
        const QString key =
            stamp ? QStringLiteral("%1:%2").arg(stamp->device).arg(stamp->inode) : path;
        if (stamp && !stamps.contains(key)) {
            stamps.insert(key, *stamp);
        }
        ++turnsLeft[key];
        readable.append(position);
        keys.append(key);
        if (options.dryRun) {
            std::string reason;
            const std::optional<qm::tagstore::TagSet> tags =
                Expand(options.settings, path, int(position), ToTagSet(preview.tags), reason);
            if (tags) {
                for (int field = 0; field < 6; ++field) {
                    preview.tags[field] = FromTagText((*tags)[field]);
                }
            } else {
                preview.tags = {};
                preview.error = QString::fromStdString(reason);
                ReportFailure(console, path, preview.error);
            }
        }
        previews.append(preview);
    }
    const qsizetype unreadable = files.size() - readable.size();

    if (options.dryRun) {
        if (!previews.isEmpty() || options.json) {
            PrintReport(previews, options, console);
        }
        Print(console.err, QStringLiteral("Dry run: %1 previewed, nothing written.\n")
                               .arg(Files(readable.size())));
        return missing + unreadable == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
    }

    // A stop signal lets the file in hand finish, then ends the batch with its summary.
    CatchStopSignals();
    TerminalProgress progress(console.err,
                              console.errIsTerminal && readable.size() >= kProgressMinimumFiles,
                              console.columns);
    progress.SetRange(int(readable.size()));
    qsizetype written = 0;
    qsizetype unchanged = 0;
    qsizetype failed = missing + unreadable;
    qsizetype done = 0;
    for (; done < readable.size() && StopSignal() == 0; ++done) {
        const qsizetype position = readable[done];
        const QString &path = files[position];
        progress.SetText(QStringLiteral("Saving tags...\r\n") + QFileInfo(path).fileName());
        tagCtrl.FileName(ToStdPath(path));
        // Read, worked out and written under one lock: no other writer of ours comes between.
        const qm::tagstore::TagUpdate update = [&](const qm::tagstore::TagSet &old,
                                                   std::string &reason) {
            return Expand(options.settings, path, int(position), old, reason);
        };
        const QString &key = keys[done];
        const bool ok = tagCtrl.UpdateTags(update, stamps.value(key));
        const qm::tagstore::TagStatus status = tagCtrl.LastStatus();
        if (ok && status == qm::tagstore::TagStatus::NothingToChange) {
            ++unchanged;
        } else if (ok) {
            ++written;
        } else {
            ++failed;
            progress.Finish();
            ReportFailure(console, path, QString::fromStdString(tagCtrl.LastError()));
        }
        // A file named again later is checked against what this write left.
        if (--turnsLeft[key] > 0) {
            if (const std::optional<qm::tagstore::TagStamp> stamp = tagCtrl.GetStamp()) {
                stamps.insert(key, *stamp);
            }
        }
        progress.SetPosition(int(done));
    }
    progress.Finish();
    const int stopSignal = StopSignal();
    const qsizetype notWritten = readable.size() - done;
    Print(console.err, Summary(written, unchanged, failed, notWritten, stopSignal));
    if (stopSignal != 0) {
        return ExitStatus(int(ExitStatus::Stopped) + stopSignal);
    }
    return failed == 0 ? ExitStatus::Done : ExitStatus::SomeFailed;
}

} // namespace qm::cli
