// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli history, undo and redo: the journal of saved batches, read and taken back.
#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/history_table.h"
#include "app/cli/platform_terminal.h"
#include "app/cli/rename_report.h"
#include "app/cli/tag_report.h"
#include "undo/core/save_journal.h"
#include "undo/core/undo_flow.h"
#include "undo/core/undo_plan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace qm::cli {

namespace {

using qm::undo::BatchKind;
using qm::undo::JournalBatch;

// The prefix and text pass through WithoutControls before the newline is added, so control
// characters in a file name or a journal problem are filtered, while the newline that ends the
// message is not.
void PrintLine(std::FILE *stream, const QString &text)
{
    Print(stream, WithoutControls(QStringLiteral("quillmark-cli: ") + text) + u'\n');
}

// These words go untranslated into the JSON "kind" and into the TSV text for undo and redo
// batches, so changing one changes what scripts read. The switch has no default, which lets a
// compiler warn when a new BatchKind lacks a case; the return after it covers a value outside the
// enumerators.
QLatin1StringView KindKey(BatchKind kind)
{
    switch (kind) {
    case BatchKind::Save:
        return QLatin1StringView("save");
    case BatchKind::Import:
        return QLatin1StringView("import");
    case BatchKind::Undo:
        return QLatin1StringView("undo");
    case BatchKind::Redo:
        return QLatin1StringView("redo");
    case BatchKind::Rename:
        return QLatin1StringView("rename");
    }
    return QLatin1StringView("save");
}

// An undo or redo batch is described by the number of the batch it acted on, in the user's
// language; other kinds show the summary stored in the journal. HistoryTsv builds its own
// untranslated form, so a change of wording here does not reach scripts.
QString What(const JournalBatch &batch)
{
    if (batch.info.kind == BatchKind::Undo) {
        return QCoreApplication::translate("CliHistory", "undo of batch %1").arg(batch.info.target);
    }
    if (batch.info.kind == BatchKind::Redo) {
        return QCoreApplication::translate("CliHistory", "redo of batch %1").arg(batch.info.target);
    }
    return batch.info.summary;
}

/// Where a batch of the history stands, one state for the table and the JSON alike.
enum class ShownState
{
    // Also the state that remains when neither an undo state nor a journal flag applies; StateText
    // shows it as an empty cell.
    Done,
    Undone,
    PartlyUndone,
    PartlyRedone,
    Running,
    CutShort,
    Unfinished,
    JournalFailed,
    Stopped,
};

// Folds the undo state and the journal's flags into one state, and the first match wins. A batch
// that was stopped and later undone is shown as Undone, because what happened to its files last
// matters more than how its own run ended. The entry's batch pointer is dereferenced at once, so
// it must be set.
ShownState StateOf(const qm::undo::HistoryEntry &entry)
{
    const JournalBatch &batch = *entry.batch;
    switch (entry.state) {
    case qm::undo::UndoState::Undone:
        return ShownState::Undone;
    case qm::undo::UndoState::PartlyUndone:
        return ShownState::PartlyUndone;
    case qm::undo::UndoState::PartlyRedone:
        return ShownState::PartlyRedone;
    case qm::undo::UndoState::Done:
        break;
    }
    // Tested ahead of the ended flag: a batch still being written has not ended yet and would
    // otherwise be shown as Unfinished.
    if (batch.live) {
        return ShownState::Running;
    }
    // Also ahead of the ended flag, since a journal that breaks off inside a record can lack its
    // end as well, and CutShort says more than Unfinished.
    if (batch.cut) {
        return ShownState::CutShort;
    }
    if (!batch.ended) {
        return ShownState::Unfinished;
    }
    if (batch.journalFailed) {
        return ShownState::JournalFailed;
    }
    // Reached only for a batch that ended, is not live or cut, and kept its journal, so the
    // stopped flag alone decides.
    return batch.stopped ? ShownState::Stopped : ShownState::Done;
}

// Fixed words for the JSON and the TSV, the same in every language. They are separate from
// StateText, whose wording differs even in English: JournalFailed is "journal-failed" here and
// "journal full" there.
QLatin1StringView StateKey(ShownState state)
{
    switch (state) {
    case ShownState::Done:
        return QLatin1StringView("done");
    case ShownState::Undone:
        return QLatin1StringView("undone");
    case ShownState::PartlyUndone:
        return QLatin1StringView("partly-undone");
    case ShownState::PartlyRedone:
        return QLatin1StringView("partly-redone");
    case ShownState::Running:
        return QLatin1StringView("running");
    case ShownState::CutShort:
        return QLatin1StringView("cut-short");
    case ShownState::Unfinished:
        return QLatin1StringView("unfinished");
    case ShownState::JournalFailed:
        return QLatin1StringView("journal-failed");
    case ShownState::Stopped:
        return QLatin1StringView("stopped");
    }
    return QLatin1StringView("done");
}

QString StateText(ShownState state)
{
    switch (state) {
    case ShownState::Done:
        // The ordinary case leaves its cell blank, so that the states worth noticing stand out in
        // the table.
        return {};
    case ShownState::Undone:
        return QCoreApplication::translate("CliHistory", "undone");
    case ShownState::PartlyUndone:
        //: A state in the history: an undo of the batch ended before its last file.
        return QCoreApplication::translate("CliHistory", "partly undone");
    case ShownState::PartlyRedone:
        return QCoreApplication::translate("CliHistory", "partly redone");
    case ShownState::Running:
        //: A state in the history: another process is still writing the batch.
        return QCoreApplication::translate("CliHistory", "running");
    case ShownState::CutShort:
        //: A state in the history: the batch's journal ends inside a record (a kill, or the
        //: file was cut afterwards); undo tells its files by their tags.
        return QCoreApplication::translate("CliHistory", "cut short");
    case ShownState::Unfinished:
        return QCoreApplication::translate("CliHistory", "unfinished");
    case ShownState::JournalFailed:
        //: A state in the history: the batch stopped because its journal could not be
        //: written (a full disk).
        return QCoreApplication::translate("CliHistory", "journal full");
    case ShownState::Stopped:
        return QCoreApplication::translate("CliHistory", "stopped");
    }
    return {};
}

/// A long text cut to what fits one line of a terminal, "…" where it was cut.
QString OneLine(const QString &text)
{
    constexpr qsizetype kMaxUnits = 60;
    // A text of 60 units passes unchanged; one of 61 keeps its first 59 and gains the ellipsis,
    // which makes 60 again.
    return text.size() <= kMaxUnits ? text : text.left(kMaxUnits - 1) + QChar(0x2026);
}

// Builds one object for each entry, in the order given. An empty history gives an empty array, so
// a script can parse the output without a special case.
QByteArray HistoryJson(const QList<qm::undo::HistoryEntry> &entries)
{
    QJsonArray array;
    for (const qm::undo::HistoryEntry &entry : entries) {
        const JournalBatch &batch = *entry.batch;
        // "state" carries the single state from StateOf, while the flags after it stay as the
        // journal has them. A batch that was cut short and then undone has the state "undone" and
        // still says true under "cut_short". The time is in UTC with milliseconds, unlike the
        // local time of the table and the TSV.
        QJsonObject object{
            {QStringLiteral("batch"), QJsonValue(batch.id)},
            {QStringLiteral("time"),
             QDateTime::fromMSecsSinceEpoch(batch.startedMs).toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("kind"), QString(KindKey(batch.info.kind))},
            {QStringLiteral("files"), QJsonValue(batch.fileCount)},
            {QStringLiteral("written"), QJsonValue(qint64(entry.written))},
            {QStringLiteral("undone"), entry.undone},
            {QStringLiteral("state"), QString(StateKey(StateOf(entry)))},
            {QStringLiteral("running"), batch.live},
            {QStringLiteral("finished"), batch.ended},
            {QStringLiteral("stopped"), batch.stopped},
            {QStringLiteral("journal_failed"), batch.journalFailed},
            {QStringLiteral("cut_short"), batch.cut},
            {QStringLiteral("summary"), batch.info.summary},
        };
        // Zero stands for no target, so the key is left out instead of pointing at a batch 0.
        // Readers must treat "target" as optional.
        if (batch.info.target != 0) {
            object.insert(QStringLiteral("target"), QJsonValue(batch.info.target));
        }
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

// Local time without a zone, to the second, shared by the table and the TSV. The JSON has the
// exact moment.
QString StartedText(const JournalBatch &batch)
{
    return QDateTime::fromMSecsSinceEpoch(batch.startedMs)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Works in two passes: first the cells of all the lines are made, then the widths are measured,
// because a column's width is known only once its last cell exists. The result is one string with
// a newline after each line, headings included.
QString HistoryTable(const QList<qm::undo::HistoryEntry> &entries)
{
    enum Column
    {
        // The order here is the order of the cells in the headings and in each appended line,
        // which are filled by position. A new column needs its place in all three, ahead of
        // kColumns, which counts them.
        Batch,
        Started,
        Written,
        State,
        Summary,
        kColumns
    };
    using Line = std::array<QString, kColumns>;
    //: Headings of the history's columns, in capitals: the batch's number, when it began,
    //: how many of its files it wrote, its state, and what it wrote.
    const Line headings = {QCoreApplication::translate("CliHistory", "BATCH"),
                           QCoreApplication::translate("CliHistory", "STARTED"),
                           QCoreApplication::translate("CliHistory", "WRITTEN"),
                           QCoreApplication::translate("CliHistory", "STATE"),
                           QCoreApplication::translate("CliHistory", "WHAT")};
    QList<Line> lines;
    for (const qm::undo::HistoryEntry &entry : entries) {
        const JournalBatch &batch = *entry.batch;
        // WithoutControls runs before OneLine, so the cut is measured on the text that is really
        // shown and no tab or newline of a summary can break the table's layout.
        lines.append({QString::number(batch.id), StartedText(batch),
                      QCoreApplication::translate("CliHistory", "%1 of %2")
                          .arg(entry.written)
                          .arg(batch.fileCount),
                      StateText(StateOf(entry)), OneLine(WithoutControls(What(batch)))});
    }
    // Each column as wide as its widest cell, so that any count keeps the columns in line.
    std::array<int, kColumns> widths{};
    for (int column = 0; column < kColumns; ++column) {
        // Starts from the heading, so a column is at least that wide even with short cells or
        // none.
        widths[column] = TextWidth(headings[column]);
        for (const Line &line : lines) {
            widths[column] = std::max(widths[column], TextWidth(line[column]));
        }
    }
    const auto render = [&widths](const Line &line) {
        QString text;
        for (int column = 0; column < kColumns; ++column) {
            // Cannot be negative, since the width is the maximum over these same cells. With
            // batches 7 and 12 the heading BATCH sets a width of 5, so 7 gets four spaces before
            // it and 12 gets three.
            const QString padding(widths[column] - TextWidth(line[column]), u' ');
            // Numbers stand right, under a heading that does too.
            text += column == Batch ? padding + line[column]
                                    : QStringLiteral("  ") + line[column] + padding;
        }
        // The last column is padded like the others, which would leave blanks at the end of the
        // line and could make it wrap on a narrow terminal.
        while (text.endsWith(u' ')) {
            text.chop(1);
        }
        return text + u'\n';
    };
    QString table = render(headings);
    for (const Line &line : lines) {
        table += render(line);
    }
    return table;
}

// The form for pipes and files: a fixed header, state keys instead of translated states, no
// padding and no shortening of the summary. The written and total counts have a column each, where
// the table joins them as "3 of 5".
QString HistoryTsv(const QList<qm::undo::HistoryEntry> &entries)
{
    QString out = QStringLiteral("batch\tstarted\twritten\tfiles\tstate\twhat\n");
    for (const qm::undo::HistoryEntry &entry : entries) {
        const JournalBatch &batch = *entry.batch;
        // Scripts read the same words in every language.
        QString what = batch.info.summary;
        if (batch.info.kind == BatchKind::Undo || batch.info.kind == BatchKind::Redo) {
            what = QStringLiteral("%1 of batch %2")
                       .arg(KindKey(batch.info.kind))
                       .arg(batch.info.target);
        }
        // The state and the summary go in last and in a single arg call, which fills both places
        // at once. Filled one after the other, a summary that holds "%1" or the like could be
        // taken for a placeholder. TsvCell prepares the free text for its cell.
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(batch.id)
                   .arg(StartedText(batch))
                   .arg(entry.written)
                   .arg(batch.fileCount)
                   .arg(StateKey(StateOf(entry)), TsvCell(what));
    }
    return out;
}

namespace {

/// The reply to a yes-or-no question typed on the terminal: yes only for "y" or "yes".
bool ReadYes(std::FILE *in)
{
    char reply[64] = {};
    // End of input or a read error counts as no, so a closed terminal never confirms a deletion.
    if (std::fgets(reply, sizeof reply, in) == nullptr) {
        return false;
    }
    // fgets keeps the newline, and trimming removes it along with stray blanks, so " Yes" and
    // Enter is read as "yes". An empty reply stays empty and means no, as the [y/N] of the
    // question promises.
    const QString answer = QString::fromLocal8Bit(reply).trimmed().toLower();
    return answer == QLatin1StringView("y") || answer == QLatin1StringView("yes");
}

// Calls Clear twice: once to learn what would go, so that the question can name a number, and once
// to delete. The messages after the second call use its own result, because batches may start or
// end while the question waits.
ExitStatus ClearHistory(const CliOptions &options, const Console &console)
{
    qm::undo::SaveJournal journal(qm::undo::SaveJournal::DefaultFolder());
    QString error;
    qm::undo::HistoryClearing found;
    // The last argument, true, makes this the trial pass. Nothing has been deleted when the user
    // answers no, which the reply further down relies on.
    if (!journal.Clear(found, error, true)) {
        PrintLine(console.err, error);
        return ExitStatus::SomeFailed;
    }
    // Journals held by a batch at work also count as history. With only such journals there is
    // nothing to ask about, but the code goes on to the second pass, which names them as kept.
    if (found.removed == 0 && found.keptIds.isEmpty()) {
        Print(console.err,
              QCoreApplication::translate("CliHistory", "The undo history is empty.") + u'\n');
        return ExitStatus::Done;
    }
    if (found.removed > 0 && !options.yes) {
        // Without a terminal the question could wait for ever, or take its answer from piped data
        // meant for something else, so a script has to state its consent with --yes.
        if (!console.inIsTerminal) {
            PrintLine(console.err,
                      QCoreApplication::translate(
                          "CliHistory", "history --clear asks before it deletes the undo "
                                        "history, and no one can answer here: give --yes to "
                                        "delete it."));
            return ExitStatus::UsageError;
        }
        Print(console.err,
              qm::undo::ClearHistoryQuestion(found.removed) + QStringLiteral(" [y/N] "));
        if (!ReadYes(console.in)) {
            Print(console.err,
                  QCoreApplication::translate("CliHistory", "Nothing was deleted.") + u'\n');
            // Declining is not a success status, so a script can tell a refused deletion from a
            // finished one.
            return ExitStatus::SomeFailed;
        }
    }
    qm::undo::HistoryClearing cleared;
    if (!journal.Clear(cleared, error)) {
        PrintLine(console.err, error);
        return ExitStatus::SomeFailed;
    }
    // The ids and the files are parallel lists: entry i of keptFiles is the journal of batch
    // keptIds[i].
    for (qsizetype i = 0; i < cleared.keptIds.size(); ++i) {
        //: %2 is the journal file.
        PrintLine(console.err,
                  QCoreApplication::translate("CliHistory", "Kept the journal of batch %1, "
                                                            "which a batch still at work holds: "
                                                            "%2")
                      .arg(cleared.keptIds[i])
                      .arg(QDir::toNativeSeparators(cleared.keptFiles[i])));
    }
    for (const QString &failure : cleared.failures) {
        PrintLine(console.err,
                  QCoreApplication::translate("CliHistory", "Cannot delete %1").arg(failure));
    }
    Print(
        console.err,
        (cleared.removed == 1
             ? QCoreApplication::translate("CliHistory", "Deleted the undo history of 1 batch.")
             : QCoreApplication::translate("CliHistory", "Deleted the undo history of %1 batches.")
                   .arg(cleared.removed)) +
            u'\n');
    // Kept journals count against success as failures do, because the history is then not fully
    // cleared, even where the other batches were deleted.
    return cleared.keptIds.isEmpty() && cleared.failures.isEmpty() ? ExitStatus::Done
                                                                   : ExitStatus::SomeFailed;
}

} // namespace

ExitStatus RunHistory(const CliOptions &options, const Console &console)
{
    // Handled before the scan, so --clear takes precedence over the listing and its output form.
    if (options.clear) {
        return ClearHistory(options, console);
    }
    qm::undo::SaveJournal journal(qm::undo::SaveJournal::DefaultFolder());
    QString error;
    // The listing shows how many files a batch has and not which ones, so it asks for the Counts
    // detail.
    const qm::undo::JournalScan scan = journal.Scan(error, qm::undo::JournalDetail::Counts);
    if (!error.isEmpty()) {
        PrintLine(console.err, error);
        return ExitStatus::SomeFailed;
    }
    // A problem with one journal does not hide the rest: it goes to the error stream, the listing
    // follows, and the exit status at the end still reports it.
    for (const QString &problem : scan.problems) {
        PrintLine(console.err, problem);
    }
    const QList<qm::undo::HistoryEntry> entries = qm::undo::History(scan);
    if (options.json) {
        const QByteArray json = HistoryJson(entries);
        // Writes the bytes as QJsonDocument made them, in UTF-8. This branch comes before the test
        // for an empty history, so --json gives an empty array on the output and not a sentence on
        // the error stream.
        std::fwrite(json.constData(), 1, std::size_t(json.size()), console.out);
        std::fflush(console.out);
    } else if (entries.isEmpty()) {
        Print(console.err,
              QCoreApplication::translate("CliHistory", "No batch has been saved yet.") + u'\n');
    } else {
        // A person at a terminal gets the aligned, translated table; a pipe or a file gets the
        // TSV, so a script needs no option for it.
        Print(console.out, console.outIsTerminal ? HistoryTable(entries) : HistoryTsv(entries));
    }
    return scan.problems.isEmpty() ? ExitStatus::Done : ExitStatus::SomeFailed;
}

namespace {

/// The words of an undo's or redo's closing line: what it did to each file (%1 the batch, %2
/// the files), to those already so, and what a dry run leaves.
struct UndoWords
{
    QString done;
    // Begins with its own comma, as it is appended to `done` only when the count is above zero.
    QString already;
    QString nothing;
};

// Whole sentences for each direction and mode, not pieces put together, so that a translator can
// order the words freely. %1 and %2 in `done` must stay the batch and the files, because
// UndoSummary fills them in that order.
UndoWords TagUndoWords(bool undo, bool dryRun)
{
    UndoWords words;
    if (dryRun) {
        words.done = undo ? QCoreApplication::translate(
                                "CliHistory", "Dry run: undo of batch %1 would restore %2")
                          : QCoreApplication::translate(
                                "CliHistory", "Dry run: redo of batch %1 would write %2 again");
    } else {
        words.done =
            undo ? QCoreApplication::translate("CliHistory", "Undo of batch %1: %2 restored")
                 : QCoreApplication::translate("CliHistory", "Redo of batch %1: %2 written again");
    }
    words.already = undo ? QCoreApplication::translate("CliHistory", ", %1 already restored")
                         : QCoreApplication::translate("CliHistory", ", %1 already written");
    words.nothing = QCoreApplication::translate("CliHistory", "; nothing written");
    return words;
}

// The same slots as TagUndoWords, for a batch that changed file names and not tags. UndoSummary
// chooses between the two by the plan's kind.
UndoWords RenameUndoWords(bool undo, bool dryRun)
{
    UndoWords words;
    if (dryRun) {
        words.done = undo ? QCoreApplication::translate(
                                "CliHistory", "Dry run: undo of batch %1 would rename %2 back")
                          : QCoreApplication::translate(
                                "CliHistory", "Dry run: redo of batch %1 would rename %2 again");
    } else {
        words.done =
            undo ? QCoreApplication::translate("CliHistory", "Undo of batch %1: %2 renamed back")
                 : QCoreApplication::translate("CliHistory", "Redo of batch %1: %2 renamed again");
    }
    words.already =
        undo ? QCoreApplication::translate("CliHistory", ", %1 already had the old name")
             : QCoreApplication::translate("CliHistory", ", %1 already had the new name");
    words.nothing = QCoreApplication::translate("CliHistory", "; nothing renamed");
    return words;
}

/// The closing line of an undo or redo: what it restored (or would), what was already so,
/// what was left alone, and the files a stop signal kept from being written.
QString UndoSummary(bool undo, bool dryRun, const qm::undo::UndoPlan &plan,
                    const qm::common::BatchReport &report, int stopSignal)
{
    // The plan's kind decides and not the batch's: the target of a redo may itself be an undo,
    // while the plan says whether names or tags change.
    const UndoWords words = plan.kind == qm::undo::RecordKindId::Rename
                                ? RenameUndoWords(undo, dryRun)
                                : TagUndoWords(undo, dryRun);
    // Files the undo or redo changed; those that already held the values count apart.
    const qsizetype done = dryRun ? plan.items.size() : report.written;
    // Two sources: files the plan already found in the wanted state, and files the run came to and
    // found unchanged. A dry run has only the first. With 2 from the plan and 1 unchanged in the
    // run, the line says 3.
    const qsizetype alreadyDone = plan.alreadyDone + (dryRun ? 0 : report.unchanged);
    QString summary = words.done.arg(plan.target.id).arg(Files(done));
    if (alreadyDone > 0) {
        summary += words.already.arg(alreadyDone);
    }
    // Joins the files the plan set aside with those that failed in the run. With 5 planned files
    // of which 4 were written and 1 failed, and 1 more set aside by the plan, an undo of batch 7
    // reads "Undo of batch 7: 4 files restored, 2 left alone."
    const qsizetype failed = plan.leftAlone.size() + report.problems.size();
    if (failed > 0) {
        summary += QCoreApplication::translate("CliHistory", ", %1 left alone").arg(failed);
    }
    // A dry run writes nothing, so a signal caught during it has no unwritten files to report.
    if (stopSignal != 0 && !dryRun) {
        summary += QCoreApplication::translate("CliHistory", ", %1 not written: stopped by %2")
                       .arg(report.notReached)
                       .arg(SignalName(stopSignal));
    }
    if (dryRun) {
        summary += words.nothing;
    }
    return summary + QStringLiteral(".\n");
}

/// Names the files of the batch that cannot be accounted for, and a journal that could not
/// be kept, after the summary.
void ReportUnaccounted(const Console &console, const qm::undo::UndoRun &run)
{
    const qm::undo::UndoPlan &plan = *run.plan;
    // These files are known by name but not by outcome, whereas the lost ones below were never
    // named in the journal. Both counts also keep ReportUndo from returning Done.
    if (plan.unaccounted > 0) {
        PrintLine(console.err,
                  QCoreApplication::translate("CliHistory",
                                              "%n file(s) of batch %1 cannot be accounted for: "
                                              "its journal ends before their outcome, and each "
                                              "holds neither its old tags nor the batch's.",
                                              nullptr, int(plan.unaccounted))
                      .arg(plan.target.id));
    }
    if (plan.lost > 0) {
        //: %1 is "1 file" or "2 files".
        PrintLine(console.err, QCoreApplication::translate(
                                   "CliHistory", "%1 of batch %2 cannot be accounted for: its "
                                                 "journal was cut short before it named them.")
                                   .arg(Files(plan.lost))
                                   .arg(plan.target.id));
    }
    // The journal of this undo itself, not that of the batch it takes back. The files may well be
    // changed, but the change may not be open to being taken back in turn.
    if (!run.batch.journalError.isEmpty()) {
        PrintLine(console.err, run.batch.journalError);
    }
}

/// The names an undo or redo of a rename gives (or would give) each file, each file left
/// alone with why; after a run, with what was done.
QList<RenameRow> UndoRenameRows(const CliOptions &options, const qm::undo::UndoRun &run)
{
    const qm::undo::UndoPlan &plan = *run.plan;
    // Wraps the results in the form OutcomeOf expects, so that an undo words its outcomes through
    // the same function as other journaled runs.
    const JournaledRun done{run.batch.results, false, run.batch.refused};
    QList<RenameRow> rows;
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        rows.append(RenameRowOf(plan.items[i]));
        if (!options.dryRun) {
            // The index i serves both the plan's items and the batch's results, so the results
            // must keep the order of the plan.
            const ItemOutcome outcome = OutcomeOf(done, i, QLatin1StringView("renamed"));
            rows.last().outcome = outcome.outcome;
            rows.last().error = outcome.error;
        }
    }
    for (const qm::common::BatchResult &left : plan.leftAlone) {
        // No new name is given, because the file keeps the one it has. After a real run its
        // outcome is "failed", while a dry run leaves the outcome empty as it does for the planned
        // rows.
        rows.append(
            {left.path, {}, left.reason, options.dryRun ? QString() : QStringLiteral("failed")});
    }
    return rows;
}

/// Prints what an undo or redo did (or would do) and returns the exit status.
ExitStatus ReportUndo(bool undo, const CliOptions &options, const Console &console,
                      const qm::undo::UndoRun &run)
{
    const qm::undo::UndoPlan &plan = *run.plan;
    for (const qm::common::BatchResult &left : plan.leftAlone) {
        ReportFailure(console, left.path, left.reason);
    }
    // The number of planned items is passed along with the results, because a stopped run has
    // fewer results than items and the difference is what was not reached.
    const qm::common::BatchReport report =
        qm::common::SummarizeBatch(run.batch.results, plan.items.size());
    for (const qm::common::BatchResult &failure : report.problems) {
        ReportFailure(console, failure.path, failure.reason);
    }
    // Renames go to PrintRenames in every mode. For tags the rows are printed only for a dry run
    // or JSON, so a plain undo shows just its failures and the summary.
    if (plan.kind == qm::undo::RecordKindId::Rename) {
        PrintRenames(UndoRenameRows(options, run), options, console);
    } else if (options.dryRun || options.json) {
        QList<FileReport> rows;
        for (const qm::common::BatchItem &item : plan.items) {
            rows.append({item.path, item.newTags, {}});
        }
        for (const qm::common::BatchResult &left : plan.leftAlone) {
            rows.append({left.path, {}, left.reason});
        }
        PrintReport(rows, options, console);
    }
    // Read once and kept, so the summary and the exit status agree even if a signal arrives
    // between them.
    const int stopSignal = StopSignal();
    Print(console.err, UndoSummary(undo, options.dryRun, plan, report, stopSignal));
    ReportUnaccounted(console, run);
    if (stopSignal != 0 && !options.dryRun) {
        // The signal's number is added to the Stopped base, so the caller can tell which signal
        // ended the run. This takes precedence over SomeFailed.
        return ExitStatus(int(ExitStatus::Stopped) + stopSignal);
    }
    const qsizetype failed = plan.leftAlone.size() + report.problems.size();
    // Done needs a clean account throughout: no file left alone or failed, none of unknown
    // outcome, no journal skipped and no error in this run's own journal.
    return failed == 0 && plan.unaccounted == 0 && plan.lost == 0 && run.skipped.isEmpty() &&
                   run.batch.journalError.isEmpty()
               ? ExitStatus::Done
               : ExitStatus::SomeFailed;
}

ExitStatus RunUndoOrRedo(bool undo, const CliOptions &options, CReelcapctrl &tagCtrl,
                         const Console &console)
{
    // Set up before any work starts, so that a signal during the run is noted for StopSignal and
    // can be reported in the summary.
    CatchStopSignals();
    qm::undo::SaveJournal journal(qm::undo::SaveJournal::DefaultFolder());
    qm::undo::UndoRequest request;
    request.direction = undo ? qm::undo::UndoDirection::Undo : qm::undo::UndoDirection::Redo;
    // The number from the command line, where the parser accepts only positive values; without
    // one, the field keeps its default.
    request.batch = options.batch;
    request.dryRun = options.dryRun;
    // The option is negative and the request positive: --no-undo means this undo or redo is not
    // journaled.
    request.journaled = !options.noUndo;
    // No question: the command line asked for the undo, as the batch it names.
    const qm::undo::UndoRun run =
        qm::undo::RunUndoFlow(
            journal, request, tagCtrl, {},
            [&console](bool, const std::function<qm::undo::UndoRun(ProgressSink &)> &work) {
                // The progress display lives only as long as the work and is finished before the
                // run is returned, so that the messages printed afterwards do not mix with it.
                TerminalProgress progress(console.err, console.errIsTerminal, console.columns);
                qm::undo::UndoRun done = work(progress);
                progress.Finish();
                return done;
            })
            .run;
    for (const QString &problem : run.skipped) {
        PrintLine(console.err, problem);
    }
    // Without a plan there is nothing to summarise, and ReportUndo dereferences it, so this return
    // has to come first.
    if (!run.plan) {
        PrintLine(console.err, run.error);
        return ExitStatus::SomeFailed;
    }
    // A refusal applies to the whole batch and not to single files, so one line replaces the
    // report by file.
    if (!run.batch.refused.isEmpty()) {
        PrintLine(console.err, QCoreApplication::translate("CliHistory", "Nothing was written: %1.")
                                   .arg(run.batch.refused));
        return ExitStatus::SomeFailed;
    }
    return ReportUndo(undo, options, console, run);
}

} // namespace

ExitStatus RunUndo(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    return RunUndoOrRedo(true, options, tagCtrl, console);
}

ExitStatus RunRedo(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console)
{
    return RunUndoOrRedo(false, options, tagCtrl, console);
}

} // namespace qm::cli
