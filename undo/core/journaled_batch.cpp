// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journaled_batch.h"

#include "common/core/field_table.h"
#include "common/core/progress_sink.h"
#include "common/core/status_text.h"
#include "common/core/tag_write_step.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/save_journal.h"
#include "undo/core/tag_fields_record.h"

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

// The values each file got from a `remake`, known only inside its write, for its outcome
// record.
class MadeValues
{
public:
    /// `remake` that also keeps the values each file got.
    qm::common::Remake Remembering(const qm::common::Remake &remake)
    {
        if (!remake.values) {
            return remake;
        }
        qm::common::Remake remembering = remake;
        remembering.values = [this, values = remake.values](int position, const QString &path,
                                                            const qm::common::OldTagSource &old,
                                                            QString &reason) {
            std::optional<TagTexts> made = values(position, path, old, reason);
            const std::lock_guard lock(m_mutex);
            if (made) {
                m_made.insert(position, *made);
            } else {
                m_made.remove(position);
            }
            return made;
        };
        return remembering;
    }

    /// The values the file at `position` got, taken (any thread); none when none were made.
    std::optional<TagTexts> Take(int position)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_made.contains(position)) {
            return std::nullopt;
        }
        return m_made.take(position);
    }

private:
    std::mutex m_mutex;
    QHash<int, TagTexts> m_made;
};

// Keeps each file's outcome in the journal as its write ends, in whichever writer, where it goes
// to the system at once, which a kill of this process does not lose: a kill loses only the
// writes in hand. The batch's own thread, as it takes the results in order, writes them to the
// disk a group at a time, so the writers never wait for the journal's flush; an undo that
// finds no outcome of a file tells by its tags whether it was written.
class OutcomeRecorder
{
public:
    /// `made`, when set, gives the values a file's write worked out (else its planned ones).
    OutcomeRecorder(JournalWriter &writer, const QList<BatchItem> &items, MadeValues *made)
        : m_writer(writer), m_items(items), m_made(made), m_kept(std::size_t(items.size()), false)
    {
        m_sinceSync.start();
    }

    /// A write ended (any thread); the first word of each file counts.
    void Ended(qsizetype index, const BatchResult &result)
    {
        const BatchItem &item = m_items[index];
        const std::optional<TagTexts> values =
            m_made != nullptr ? m_made->Take(item.position) : std::nullopt;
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
    MadeValues *m_made;
    std::mutex m_recordMutex;
    std::vector<bool> m_kept;
    qsizetype m_unsynced = 0;
    QElapsedTimer m_sinceSync;
};

// What a journaled batch is given: its step, the kind of record it keeps and, for a tag
// write with a `remake`, where the values its writes work out are kept.
struct JournaledStep
{
    qm::common::BatchStep &step;
    const RecordKind &kind;
    MadeValues *made = nullptr;
};

// Records every file ahead through the kind; false when the batch must not run, with
// `done.refused` set unless a stop came first.
bool BeginJournaled(JournalWriter *writer, const QString &beginError, QList<BatchItem> &items,
                    const JournaledStep &journaled, CReelcapctrl &tagCtrl, ProgressSink &progress,
                    JournaledBatch &done)
{
    QString aheadError;
    if (writer && journaled.kind.RecordAhead(*writer, items, tagCtrl, progress, aheadError)) {
        done.id = writer->Id();
        done.journalFile = writer->FileName();
        return true;
    }
    if (writer) {
        writer->Discard();
    }
    if (writer && aheadError.isEmpty()) {
        return false; // stopped before the first write: nothing reached
    }
    // No file is written that the journal could not give back.
    done.refused = NoJournal(writer ? aheadError : beginError);
    return false;
}

JournaledBatch RunJournaled(std::unique_ptr<JournalWriter> writer, const QString &beginError,
                            const QList<BatchItem> &items, const JournaledStep &journaled,
                            CReelcapctrl &tagCtrl, ProgressSink &progress,
                            const qm::common::BatchOptions &options)
{
    JournaledBatch done;
    QList<BatchItem> recorded = items;
    progress.SetRange(static_cast<int>(items.size()));
    progress.SetText(qm::common::ProgressHeading(options, 0, items.size()));
    if (!BeginJournaled(writer.get(), beginError, recorded, journaled, tagCtrl, progress, done)) {
        return done;
    }
    OutcomeRecorder outcomes(*writer, recorded, journaled.made);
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
    done.results = qm::common::RunBatch(recorded, journaled.step, guarded, synced, recording);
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

// The history line of an undo or redo: empty for tags (the history names the batch taken
// back); for renames, that names are given back or given again.
QString UndoSummary(RecordKindId kind, UndoDirection direction)
{
    if (kind != RecordKindId::Rename) {
        return {};
    }
    return direction == UndoDirection::Undo
               ? QCoreApplication::translate("Journal", "old names given back")
               : QCoreApplication::translate("Journal", "new names given again");
}

// How an undo or redo of records of `kind` goes about its files: a rename's progress says it
// renames, unless the caller words it.
qm::common::BatchOptions OptionsFor(RecordKindId kind, const qm::common::BatchOptions &options)
{
    qm::common::BatchOptions made = options;
    if (kind == RecordKindId::Rename && !made.progressText) {
        made.progressText = [](qsizetype, qsizetype) {
            return QCoreApplication::translate("Journal", "Renaming files...");
        };
    }
    return made;
}

} // namespace

JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<BatchItem> &items, qm::common::BatchStep &step,
                                   const RecordKind &kind, CReelcapctrl &tagCtrl,
                                   ProgressSink &progress, const qm::common::BatchOptions &options)
{
    QString error;
    std::unique_ptr<JournalWriter> writer = journal.Begin(info, items.size(), error);
    return RunJournaled(std::move(writer), error, items, JournaledStep{step, kind}, tagCtrl,
                        progress, options);
}

JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                                   ProgressSink &progress, const qm::common::Remake &remake,
                                   const qm::common::BatchOptions &options)
{
    MadeValues made;
    qm::common::TagWriteStep step(tagCtrl, made.Remembering(remake));
    QString error;
    std::unique_ptr<JournalWriter> writer = journal.Begin(info, items.size(), error);
    return RunJournaled(std::move(writer), error, items,
                        JournaledStep{step, FindRecordKind(RecordKindId::TagFields), &made},
                        tagCtrl, progress, options);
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
                                 UndoSummary(run.plan->kind, direction), run.plan->target.id};
            writer = journal.Begin(info, run.plan->items.size(), beginError, true);
        },
        run.error);
    if (!locked || !run.plan || dryRun) {
        return run;
    }
    // The files are written back by the step of the kind of record the batch kept.
    const RecordKind &kind = FindRecordKind(run.plan->kind);
    const std::unique_ptr<qm::common::BatchStep> step = kind.Step(tagCtrl);
    const qm::common::BatchOptions stepOptions = OptionsFor(run.plan->kind, options);
    if (!journaled) {
        run.batch.results = qm::common::RunBatch(run.plan->items, *step, progress, {}, stepOptions);
        return run;
    }
    if (!writer) {
        // An undo that is not journaled could not be told from a change by another program.
        run.error = CannotUndo(beginError);
        run.plan.reset();
        return run;
    }
    run.batch = RunJournaled(std::move(writer), QString(), run.plan->items,
                             JournaledStep{*step, kind}, tagCtrl, progress, stepOptions);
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
