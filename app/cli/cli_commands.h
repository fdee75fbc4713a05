// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/cli/cli_batch.h"
#include "common/core/batch_core.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

class CReelcapctrl;

namespace qm::common {
struct FileRead;
}

namespace qm::undo {
struct BatchInfo;
struct JournaledBatch;
} // namespace qm::undo

namespace qm::cli {

struct CliOptions;
struct FileReport;
class StderrMessageSink;

/// Exit status of the tool.
enum class ExitStatus
{
    /// Every file was shown or written.
    Done = 0,
    /// Some file was missing, unreadable or not written; each is named on stderr.
    SomeFailed = 1,
    /// The command line could not be used; nothing was read or written.
    UsageError = 2,
    /// A stop signal (SIGINT, SIGTERM, SIGHUP) ended a set: the status is this plus the
    /// signal's number. The file in hand was finished, no other written.
    Stopped = 128,
};

/// Where the tool writes, and what it knows about it.
struct Console
{
    std::FILE *out;
    std::FILE *err;
    bool outIsTerminal;
    bool errIsTerminal;
    /// Terminal width in character cells.
    int columns;
    /// Folder that relative arguments are resolved against.
    QString currentDir;
    /// Where a reply to a question is read, and whether a user can give one there.
    std::FILE *in = stdin;
    bool inIsTerminal = false;
};

/// Batches shorter than this finish too fast for a progress bar to help.
inline constexpr qsizetype kProgressMinimumFiles = 20;

// What the commands share.

/// A file an argument names, or an argument or list entry that gives no file.
struct ResolvedFile
{
    /// Full path.
    QString path;
    /// Empty for a file found; otherwise the warning already shown for it (a missing file,
    /// a list that cannot be read, a RIFF file that is no video).
    QString error;
};

/// What the arguments name, in order, by the desktop program's rules for AVI files and
/// lists. Missing files and unreadable lists are reported on stderr through `messages`.
QList<ResolvedFile> ResolveArguments(const CliOptions &options, const Console &console,
                                     StderrMessageSink &messages);

/// The files of ResolveArguments(), without those that were not found.
QStringList ResolveFiles(const CliOptions &options, const Console &console,
                         StderrMessageSink &messages);

/// The six tags of `path` as `read` (qm::common::ReadFile) found them, or the reason they
/// cannot be read; with `itemsCodePage`, every other INFO item too (FileReport::everyItem),
/// decoded as qm::table::OtherItems() does with that fallback code page.
FileReport ReportOf(const qm::common::FileRead &read, const QString &path,
                    std::optional<unsigned> itemsCodePage = std::nullopt);

/// Names a file that failed, and why, on stderr: "quillmark-cli: path: reason".
void ReportFailure(const Console &console, const QString &path, const QString &reason);

/// Prints the rows as JSON (--json), a table on a terminal, or tab-separated lines.
void PrintReport(const QList<FileReport> &rows, const CliOptions &options, const Console &console);

/// "1 file", "2 files".
QString Files(qsizetype count);

/// What WriteBatch() did: the batch's results, and what each file got.
struct WrittenBatch : JournaledRun
{
    /// The values `remake` worked out for each file it wrote or found unchanged, by the
    /// item's position.
    QHash<int, TagTexts> values;
    /// The items besides the six that `remake` gave each file it wrote a new value, by the
    /// item's position.
    QHash<int, std::vector<qm::tagstore::ItemText>> items;
};

/// Writes a planned batch of tags through RunJournaled(): the tag writer, journaled so that undo
/// can take it back. `remake` works out each file's values again under its lock.
WrittenBatch WriteBatch(const Console &console, const CliOptions &options,
                        const qm::undo::BatchInfo &info, const QList<qm::common::BatchItem> &items,
                        CReelcapctrl &tagCtrl, const qm::common::Remake &remake);

/// How set works out each file's values and --item items, from its old ones (the same in the
/// plan and, under each file's lock, in the write); `options` must outlive them.
qm::common::Remake SetMakers(const CliOptions &options);

/// What each item of a written batch holds now, or why it was not written, for --json: one
/// report per item, in order, with its outcome.
QList<FileReport> BatchOutcomes(const QList<qm::common::BatchItem> &items,
                                const WrittenBatch &batch);

/// show: prints the six tags of every file. Reads only.
ExitStatus RunShow(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

/// set: prints every file's new tags worked out from the templates (--dry-run), or writes
/// them file by file, each read, worked out and written under the file's lock. A file whose
/// tags cannot be read, or that changed after the batch read it, is named and not written; a
/// file that already holds its new tags is counted as unchanged, not as written. SIGINT,
/// SIGTERM and SIGHUP finish the file in hand and stop the batch (ExitStatus::Stopped).
ExitStatus RunSet(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

/// rename: gives every file a new name from the template of --to (see
/// qm::editor::PlanRename()), in its own folder, never over another file's name; prints each
/// old and new name (--dry-run: only that). A file refused by the plan or by the rename is
/// named on stderr with the reason and keeps its name. Written as a journaled batch that undo
/// takes back; stops on a stop signal as set does.
ExitStatus RunRename(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

/// history: lists the journaled batches, newest first. Reads only. With --clear, deletes
/// the journals (SaveJournal::Clear()) once the user said yes to the question on a terminal,
/// or with --yes; without either it deletes nothing and returns ExitStatus::UsageError.
ExitStatus RunHistory(const CliOptions &options, const Console &console);

/// undo: gives the files of a batch their old tags back, only where a file is as the batch
/// left it; prints what it would write with --dry-run. Stops on a stop signal as set does.
ExitStatus RunUndo(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

/// redo: writes the new tags of the batch the last undo took back again, only where a file is
/// as that undo left it; prints what it would write with --dry-run. Stops on a stop signal as
/// set does.
ExitStatus RunRedo(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

} // namespace qm::cli
