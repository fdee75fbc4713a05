// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/journaled_batch.h"

#include "common/core/field_table.h"
#include "common/core/progress_sink.h"
#include "common/core/status_text.h"
#include "tagstore/reelcap_ctrl.h"
#include "undo/core/save_journal.h"

#include <QCoreApplication>

#include <memory>

namespace qm::undo {

namespace {

using qm::common::BatchItem;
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
        return !m_writer.Error().isEmpty() || m_progress.CancelRequested();
    }

private:
    ProgressSink &m_progress;
    const JournalWriter &m_writer;
};

// Records every file that may be written, as it is now, and writes the records to the disk
// before any file is touched. A file that would be written without a stamp gets the one
// recorded, so that what the journal holds is what the write replaces.
bool JournalAhead(JournalWriter &writer, QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                  QString &error)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        BatchItem &item = items[i];
        JournalFile file;
        file.path = item.path;
        file.plannedTags = item.newTags;
        if (!qm::common::CheckItem(item)) {
            tagCtrl.FileName(ToStdPath(item.path));
            const std::optional<std::vector<qm::tagstore::InfoItem>> olds = tagCtrl.GetInfoItems();
            const std::optional<qm::tagstore::TagStamp> stamp = tagCtrl.GetStamp();
            if (!olds || !stamp) {
                // What it holds cannot be kept, so it could not be given back.
                item.refusal = LastErrorText(tagCtrl);
            } else {
                file.before = stamp;
                file.oldTags = FromTagSet(tagCtrl.GetTags());
                file.oldItems = *olds;
                if (!item.stamp) {
                    item.stamp = stamp;
                }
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
    if (!writer.Append(ReadyRecord())) {
        error = writer.Error();
        return false;
    }
    return true;
}

JournaledBatch RunJournaled(std::unique_ptr<JournalWriter> writer, const QString &beginError,
                            const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                            ProgressSink &progress, const qm::common::ValueMaker &remake)
{
    JournaledBatch done;
    QList<BatchItem> journaled = items;
    QString aheadError;
    if (!writer || !JournalAhead(*writer, journaled, tagCtrl, aheadError)) {
        // No file is written that the journal could not give back.
        done.refused = NoJournal(writer ? aheadError : beginError);
        if (writer) {
            writer->Discard();
        }
        return done;
    }
    done.id = writer->Id();
    done.journalFile = writer->FileName();
    // The values a remade file got, known only inside the write.
    std::optional<TagTexts> made;
    qm::common::ValueMaker remember;
    if (remake) {
        remember = [&remake, &made](int position, const QString &path,
                                    const qm::common::OldTagSource &old, QString &reason) {
            made = remake(position, path, old, reason);
            return made;
        };
    }
    const qm::common::ResultSink record = [&](qsizetype index, const BatchResult &result) {
        writer->Append(OutcomeRecord(index, result, made ? *made : journaled[index].newTags));
        made.reset();
    };
    JournalGuard guarded(progress, *writer);
    done.results = qm::common::ApplyBatch(journaled, tagCtrl, guarded, remember, record);
    writer->Append(EndRecord(done.results.size() < items.size()));
    if (!writer->Error().isEmpty()) {
        done.journalError = CannotUndo(writer->Error());
    }
    return done;
}

} // namespace

JournaledBatch ApplyJournaledBatch(SaveJournal &journal, const BatchInfo &info,
                                   const QList<BatchItem> &items, CReelcapctrl &tagCtrl,
                                   ProgressSink &progress, const qm::common::ValueMaker &remake)
{
    QString error;
    std::unique_ptr<JournalWriter> writer = journal.Begin(info, items.size(), error);
    return RunJournaled(std::move(writer), error, items, tagCtrl, progress, remake);
}

UndoRun RunUndo(SaveJournal &journal, UndoDirection direction, qint64 requested, bool dryRun,
                CReelcapctrl &tagCtrl, ProgressSink &progress, bool journaled)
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
        run.batch.results = qm::common::ApplyBatch(run.plan->items, tagCtrl, progress);
        return run;
    }
    if (!writer) {
        // An undo that is not journaled could not be told from a change by another program.
        run.error = CannotUndo(beginError);
        run.plan.reset();
        return run;
    }
    run.batch = RunJournaled(std::move(writer), QString(), run.plan->items, tagCtrl, progress, {});
    return run;
}

QString TemplateSummary(const std::array<QString, 6> &templates)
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
