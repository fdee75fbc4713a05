// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Reads fuzzed bytes as a save journal, whole and cut short, and checks what the reader
// promises: it never trusts what it cannot check (a journal is read or refused with a reason),
// its counts agree with the records it kept, a read that keeps less agrees with the whole one,
// a journal cut short reads as an earlier state of the same batch, and what was read is
// written back by the record writers and read again unchanged.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"
#include "undo/core/journal_record.h"

#include <QByteArray>

namespace qm::fuzz {

namespace {

using qm::undo::JournalBatch;
using qm::undo::JournalDetail;
using qm::undo::JournalFile;

void CheckCounts(const JournalBatch &batch)
{
    QM_FUZZ_CHECK(batch.recorded == batch.files.size());
    QM_FUZZ_CHECK(batch.recorded <= batch.fileCount);
    QM_FUZZ_CHECK(!batch.ready || batch.recorded == batch.fileCount);
    qint64 outcomes = 0;
    qint64 written = 0;
    for (const JournalFile &file : batch.files) {
        outcomes += file.outcome ? 1 : 0;
        written += file.outcome == qm::common::BatchOutcome::Written ? 1 : 0;
    }
    QM_FUZZ_CHECK(outcomes == batch.outcomes);
    QM_FUZZ_CHECK(written == batch.written);
    QM_FUZZ_CHECK(outcomes == 0 || batch.ready);
}

// The batch written again by the record writers.
QByteArray Rewritten(const JournalBatch &batch)
{
    QByteArray bytes = qm::undo::JournalHead() + qm::undo::HeaderRecord(batch);
    for (qsizetype i = 0; i < batch.files.size(); ++i) {
        QString error;
        const std::optional<QByteArray> record = qm::undo::FileRecord(i, batch.files[i], error);
        QM_FUZZ_CHECK(record.has_value()); // what was read fits a journal
        bytes += *record;
    }
    if (batch.ready) {
        bytes += qm::undo::ReadyRecord();
    }
    for (qsizetype i = 0; i < batch.files.size(); ++i) {
        const JournalFile &file = batch.files[i];
        if (file.outcome) {
            bytes += qm::undo::OutcomeRecord(i, {file.path, *file.outcome, file.reason, file.after},
                                             file.newTags);
        }
    }
    if (batch.ended) {
        bytes += qm::undo::EndRecord(batch.stopped, batch.journalFailed);
    }
    return bytes;
}

} // namespace

void CheckJournal(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<JournalBatch> whole = qm::undo::ParseJournal(bytes, error);
    if (!whole) {
        QM_FUZZ_CHECK(!error.isEmpty());
        return;
    }
    CheckCounts(*whole);
    // A read that keeps less reads the same batch with the same counts.
    for (const JournalDetail detail : {JournalDetail::Counts, JournalDetail::Stamps}) {
        const std::optional<JournalBatch> less = qm::undo::ParseJournal(bytes, error, detail);
        QM_FUZZ_CHECK(less.has_value());
        QM_FUZZ_CHECK(less->id == whole->id && less->fileCount == whole->fileCount);
        QM_FUZZ_CHECK(less->recorded == whole->recorded && less->outcomes == whole->outcomes &&
                      less->written == whole->written && less->ready == whole->ready &&
                      less->ended == whole->ended);
    }
    // Cut short anywhere: an error, or the same batch with no more than it had.
    for (const qsizetype cut : {bytes.size() - 1, bytes.size() / 2, bytes.size() / 3}) {
        if (const std::optional<JournalBatch> part =
                qm::undo::ParseJournal(bytes.left(cut), error)) {
            QM_FUZZ_CHECK(part->id == whole->id);
            QM_FUZZ_CHECK(part->recorded <= whole->recorded && part->outcomes <= whole->outcomes);
            for (qsizetype i = 0; i < part->files.size(); ++i) {
                QM_FUZZ_CHECK(part->files[i].path == whole->files[i].path);
                QM_FUZZ_CHECK(!part->files[i].outcome ||
                              part->files[i].outcome == whole->files[i].outcome);
            }
        }
    }
    const std::optional<JournalBatch> again = qm::undo::ParseJournal(Rewritten(*whole), error);
    QM_FUZZ_CHECK(again.has_value());
    // Written again whole, the journal is no longer cut.
    JournalBatch uncut = *whole;
    uncut.cut = false;
    QM_FUZZ_CHECK(*again == uncut);
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckJournal(data, size);
    return 0;
}
#endif
