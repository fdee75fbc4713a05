// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journaled_batch.h"

#include "common/core/field_table.h"
#include "common/core/progress_sink.h"
#include "common/core/read_ahead.h"
#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <memory>
#include <mutex>

namespace qm::undo {

namespace {

using qm::common::BatchItem;

// Outcomes written to the disk together: the first of a group waits at most this many more
// files, or this long.
constexpr qsizetype kOutcomesPerSync = 64;
constexpr qint64 kSyncEveryMs = 50;
using qm::common::BatchResult;

// A reason set in parentheses inside a sentence: without its own closing full stop.
QString Inner(QString why)
{
    if (why.endsWith(u'.')) {
        why.chop(1);
    }
    return why;
}

QString CannotUndo(const QString &why)
{
    return QCoreApplication::translate(
               "Journal", "This save cannot be undone: its journal cannot be written (%1).")
        .arg(Inner(why));
}

QString JournalStopped(const QString &why)
{
    return QCoreApplication::translate(
               "Journal", "The batch stopped after the files in hand: its journal could no longer "
                          "be written (%1). The files it wrote can still be undone; an undo tells "
                          "those whose outcome the journal lacks by their tags.")
        .arg(Inner(why));
}

QString NoJournal(const QString &why)
{
    return QCoreApplication::translate("Journal", "its journal cannot be written (%1)")
        .arg(Inner(why));
}

// Passes progress on, and asks to stop once the journal can no longer be written: a file
// written then could not be undone.
class JournalGuard : public ProgressSink
{
public:
    JournalGuard(ProgressSink &progress, const JournalWriter &writer)
        : m_progress(progress), m_writer(writer)
    {}
    void SetRange(int maximum) override { m_progress.SetRange(maximum); }
    void SetText(const QString &text) override { m_progress.SetText(text); }
    void SetPosition(int position) override { m_progress.SetPosition(position); }
    bool CancelRequested() const override
    {
        return m_writer.Failed() || m_progress.CancelRequested();
    }

private:
    ProgressSink &m_progress;
    const JournalWriter &m_writer;
};

// Records in `file` what `read` saw of the file of `item`, or refuses the item when it saw too
// little for the file to be given back (`error` says why, when known). A file that would be
// written without a stamp gets the one recorded, so that what the journal holds is what the
// write replaces.
void RecordBefore(BatchItem &item, JournalFile &file, const qm::tagstore::ReadResult *read,
                  const QString &error)
{
    if (read == nullptr || !qm::tagstore::Succeeded(read->status)) {
        item.refusal = error.isEmpty()
                           ? QCoreApplication::translate("BatchCore",
                                                         "It is not known what the file holds now.")
                           : error;
        return;
    }
    file.before = read->stamp;
    file.oldTags = FromTagSet(read->tags);
    file.oldItems = read->items;
    file.oldCset = read->cset;
    if (!item.stamp) {
        item.stamp = read->stamp;
    }
}

// Records every file that may be written and writes the records to the disk before any file
// is touched. A file planned from a read is recorded as that read saw it, without opening it
// again: its write happens only while it still matches the read's stamp. The others are read
// here, several at once (see ReadAhead), and recorded as they are now.
// A stop asked meanwhile (the progress window stays painted while it waits) ends it: false
// with `error` empty.
bool JournalAhead(JournalWriter &writer, QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                  ProgressSink &progress, QString &error)
{
    QStringList toRead;
    for (const BatchItem &item : items) {
        if (!qm::common::CheckItem(item) && !item.read) {
            toRead.append(item.path);
        }
    }
    qm::common::ReadAhead reads(tagCtrl, toRead);
    qsizetype next = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        BatchItem &item = items[i];
        JournalFile file;
        file.path = item.path;
        file.plannedTags = item.newTags;
        if (!qm::common::CheckItem(item)) {
            if (item.read) {
                RecordBefore(item, file, item.read.get(), QString());
            } else {
                const std::optional<qm::common::FileRead> taken = reads.Take(next++, &progress);
                if (!taken) {
                    return false; // stopped
                }
                RecordBefore(item, file, taken->result.get(), taken->error);
            }
        }
        const std::optional<QByteArray> record = FileRecord(i, file, error);
        if (!record) {
            return false;
        }
        if (!writer.Append(*record, false)) {
            error = writer.Error();
            return false;
        }
    }
    // Files planned from their reads are not waited for here: a stop asked meanwhile is seen
    // before the journal is made ready, as one asked while waiting for a read.
    if (progress.CancelRequested()) {
        return false;
    }
    if (!writer.Append(ReadyRecord())) {
        error = writer.Error();
        return false;
    }
    return true;
}

// Keeps each file's outcome in the journal as its write ends, in whichever writer, where it goes
// to the system at once, which a kill of this process does not lose: a kill loses only the
// writes in hand. The batch's own thread, as it takes the results in order, writes them to the
// disk a group at a time, so the writers never wait for the journal's flush; an undo that
// finds no outcome of a file tells by its tags whether it was written.
class OutcomeRecorder
{
public:
    OutcomeRecorder(JournalWriter &writer, const QList<BatchItem> &items)
        : m_writer(writer), m_items(items), m_kept(std::size_t(items.size()), false)
    {
        m_sinceSync.start();
    }

    /// `remake` that also keeps the values each file got, known only inside its write.
    qm::common::ValueMaker Remembering(const qm::common::ValueMaker &remake)
    {
        if (!remake) {
            return {};
        }
        return [this, remake](int position, const QString &path,
                              const qm::common::OldTagSource &old, QString &reason) {
            std::optional<TagTexts> values = remake(position, path, old, reason);
            const std::lock_guard lock(m_madeMutex);
            if (values) {
                m_made.insert(position, *values);
            } else {
                m_made.remove(position);
            }
            return values;
        };
    }

    /// A write ended (any thread); the first word of each file counts.
    void Ended(qsizetype index, const BatchResult &result)
    {
        const BatchItem &item = m_items[index];
        std::optional<TagTexts> values;
        {
            const std::lock_guard lock(m_madeMutex);
            if (m_made.contains(item.position)) {
                values = m_made.take(item.position);
            }
        }
        const QByteArray outcome = OutcomeRecord(index, result, values ? *values : item.newTags);
        const std::lock_guard lock(m_recordMutex);
        if (m_kept[std::size_t(index)]) {
            return;
        }
        m_kept[std::size_t(index)] = true;
        m_writer.Append(outcome, false);
    }

    /// A result was taken in order (the batch's thread).
    void Taken()
    {
        if (++m_unsynced >= kOutcomesPerSync || m_sinceSync.elapsed() >= kSyncEveryMs) {
            const std::lock_guard lock(m_recordMutex);
            m_writer.Append({}, true);
            m_unsynced = 0;
            m_sinceSync.restart();
        }
    }

private:
    JournalWriter &m_writer;
    const QList<BatchItem> &m_items;
    std::mutex m_madeMutex;
    QHash<int, TagTexts> m_made;
    std::mutex m_recordMutex;
    std::vector<bool> m_kept;
    qsizetype m_unsynced = 0;
    QElapsedTimer m_sinceSync;
};

JournaledBatch RunJournaled(std::unique_ptr<JournalWriter> writer, const QString &beginError,
                            const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                            ProgressSink &progress, const qm::common::ValueMaker &remake,
                            const qm::common::BatchOptions &options)
{
    JournaledBatch done;
    QList<BatchItem> journaled = items;
    QString aheadError;
    progress.SetRange(static_cast<int>(items.size()));
    progress.SetText(qm::common::ProgressHeading(options, 0, items.size()));
    if (!writer || !JournalAhead(*writer, journaled, tagCtrl, progress, aheadError)) {
        if (writer) {
            writer->Discard();
        }
        if (writer && aheadError.isEmpty()) {
            return done; // stopped before the first write: nothing reached
        }
        // No file is written that the journal could not give back.
        done.refused = NoJournal(writer ? aheadError : beginError);
        return done;
    }
    done.id = writer->Id();
    done.journalFile = writer->FileName();
    OutcomeRecorder outcomes(*writer, journaled);
    qm::common::BatchOptions recording = options;
    recording.onWriteEnded = [&outcomes](qsizetype index, const BatchResult &result) {
        outcomes.Ended(index, result);
    };
    const qm::common::ResultSink synced = [&outcomes](qsizetype, const BatchResult &) {
        outcomes.Taken();
    };
    // A journal that can no longer keep outcomes stops the writers before their next file.
    recording.haltWriters = [&writer] { return writer->Failed(); };
    JournalGuard guarded(progress, *writer);
    done.results = qm::common::ApplyBatch(journaled, tagCtrl, guarded, outcomes.Remembering(remake),
                                          synced, recording);
    const bool stoppedEarly = done.results.size() < items.size() ||
                              std::any_of(done.results.cbegin(), done.results.cend(),
                                          [](const BatchResult &result) { return result.stopped; });
    const bool failed = !writer->Error().isEmpty();
    writer->Append(EndRecord(stoppedEarly, failed));
    if (failed) {
        done.journalError = JournalStopped(writer->Error());
    }
    return done;
}

} // namespace

JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                                   ProgressSink &progress, const qm::common::ValueMaker &remake,
                                   const qm::common::BatchOptions &options)
{
    QString error;
    std::unique_ptr<JournalWriter> writer = journal.Begin(info, items.size(), error);
    return RunJournaled(std::move(writer), error, items, tagCtrl, progress, remake, options);
}

UndoRun RunUndo(SaveJournal &journal, UndoDirection direction, qint64 requested, bool dryRun,
                CReelcapctrl &tagCtrl, ProgressSink &progress, bool journaled,
                const qm::common::BatchOptions &options)
{
    journaled = journaled || direction == UndoDirection::Undo;
    UndoRun run;
    std::unique_ptr<JournalWriter> writer;
    QString beginError;
    const bool locked = journal.WithLock(
        [&] {
            const JournalScan scan = journal.ScanLocked(JournalDetail::Counts);
            run.skipped = scan.problems;
            run.plan = PlanUndo(scan, direction, requested, tagCtrl, run.error);
            if (!run.plan || dryRun || !journaled) {
                return;
            }
            // Begun under the same lock: from here on the batch counts as undone (or redone)
            // for every other process.
            const BatchInfo info{direction == UndoDirection::Undo ? BatchKind::Undo
                                                                  : BatchKind::Redo,
                                 QString(), run.plan->target.id};
            writer = journal.Begin(info, run.plan->items.size(), beginError, true);
        },
        run.error);
    if (!locked || !run.plan || dryRun) {
        return run;
    }
    if (!journaled) {
        run.batch.results =
            qm::common::ApplyBatch(run.plan->items, tagCtrl, progress, {}, {}, options);
        return run;
    }
    if (!writer) {
        // An undo that is not journaled could not be told from a change by another program.
        run.error = CannotUndo(beginError);
        run.plan.reset();
        return run;
    }
    run.batch =
        RunJournaled(std::move(writer), QString(), run.plan->items, tagCtrl, progress, {}, options);
    return run;
}

QString TemplateSummary(const TagTexts &templates)
{
    QStringList parts;
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        const QString &text = templates[static_cast<std::size_t>(field)];
        if (text != QStringLiteral("{N}")) {
            parts.append(QStringLiteral("%1=\"%2\"")
                             .arg(QString::fromUtf8(qm::common::FieldAt(field).name), text));
        }
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace qm::undo
