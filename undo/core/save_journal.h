// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "undo/core/journal_record.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QLockFile>

#include <atomic>
#include <functional>
#include <memory>

namespace qm::undo {

/// Appends the records of one batch to its journal file, each written through to the disk
/// (fsync) before Append() returns.
class JournalWriter
{
public:
    /// Takes over `file`, open for writing at its end.
    JournalWriter(std::unique_ptr<QFile> file, qint64 id);

    qint64 Id() const { return m_id; }
    QString FileName() const { return m_file->fileName(); }
    /// Appends `record` and hands it to the system, so that it outlives a kill of this
    /// process; `sync`: and waits until it is on the disk (with every record before it).
    /// False when that failed: what was written of the record is cut off again (which also
    /// gives a full disk back the room a shorter record needs), and Error() says why. Later
    /// appends are still tried, each in the same way: the outcomes of the files in hand and
    /// the end of the batch are worth keeping when they fit.
    bool Append(const QByteArray &record, bool sync = true);
    /// Why the first failed append failed; empty while none has. Read it once no other
    /// thread appends.
    const QString &Error() const { return m_error; }
    /// An append has failed; safe from any thread.
    bool Failed() const { return m_failed; }
    /// Closes and removes the journal: for a batch that ends before its first write.
    void Discard();

private:
    std::unique_ptr<QFile> m_file;
    qint64 m_id;
    QString m_error;
    std::atomic<bool> m_failed = false;
    // The journal's length after the last record that was written whole.
    qint64 m_good = 0;
};

/// Every journal of the folder, oldest first, and the files that could not be used.
struct JournalScan
{
    QList<JournalBatch> batches;
    /// One line per damaged or foreign journal file: its name and why it was skipped.
    QStringList problems;
    /// For each line of `problems`, the batch its file name gives; 0 for a name not ours.
    QList<qint64> problemIds;
    /// The journal file of each batch, by id.
    QHash<qint64, QString> paths;

    /// The batch with `id`, or nullptr.
    const JournalBatch *Find(qint64 id) const;
    /// The newest journal named as ours that could not be read and is newer than batch
    /// `after`: the line of `problems` that names it, or empty.
    QString DamagedAfter(qint64 after) const;
};

/// What SaveJournal::Clear() did, or would do.
struct HistoryClearing
{
    /// Journal files deleted (or, for a dry run, that would be).
    qsizetype removed = 0;
    /// Journals left because a live process holds them (a batch, undo or redo still at
    /// work): their batch ids, newest first, and their files.
    QList<qint64> keptIds;
    QStringList keptFiles;
    /// One line per journal file that could not be deleted: its name and the system's reason.
    QStringList failures;
};

/// The question asked before the undo history of `count` batches is deleted, translated.
QString ClearHistoryQuestion(qsizetype count);

/// The folder of save journals: one file per batch, the newest kept within a count and a size
/// bound. Several of our processes may use one folder at once: ids and file names are given
/// out under a lock file, and so is every choice that depends on the other journals (which
/// batch an undo takes back).
class SaveJournal
{
public:
    struct Limits
    {
        /// Journals kept; the oldest go first.
        int batches = 50;
        /// Bytes of all journals together; the newest is kept even when it alone is larger.
        qint64 bytes = 256LL << 20;
    };

    /// Keeps its journals in `folder`, made when the first batch begins.
    explicit SaveJournal(QString folder);
    SaveJournal(QString folder, Limits limits);

    /// The per-user data folder's journal folder.
    static QString DefaultFolder();

    const QString &Folder() const { return m_folder; }

    /// Runs `work` holding the folder's lock; false, with `error`, when the lock cannot be had
    /// (another of our processes holds it for more than a few seconds, or the folder cannot be
    /// made or written, named with the system's reason, such as a full disk). `work` may call
    /// Begin() and ScanLocked().
    bool WithLock(const std::function<void()> &work, QString &error) const;

    /// Every journal in the folder, read with `detail` (takes the lock). Reads only. Marks
    /// each batch whose journal a live process holds open. On a folder where no lock file can
    /// be made (a full disk), it reads without the lock rather than not at all.
    JournalScan Scan(QString &error, JournalDetail detail = JournalDetail::Stamps);
    /// Scan() for a caller that holds the lock.
    JournalScan ScanLocked(JournalDetail detail = JournalDetail::Stamps) const;
    /// Batch `id` of `scan` read again with `detail`; none, with `error`, when that fails.
    static std::optional<JournalBatch> Read(const JournalScan &scan, qint64 id,
                                            JournalDetail detail, QString &error);

    /// Deletes every journal of the folder (the damaged ones too: they may still hold old tag
    /// values), under the folder's lock, except those a live process holds, which are named
    /// in the result; other files of the folder stay. With `dryRun`, counts and deletes
    /// nothing. False, with `error`, when the lock cannot be had; a missing folder is an
    /// empty history.
    bool Clear(HistoryClearing &result, QString &error, bool dryRun = false);

    /// Starts the journal of a batch of `fileCount` files: takes the lock unless `locked`,
    /// gives it the next id, writes its header to the disk and drops the oldest journals
    /// beyond the limits, never one that a live process holds (a batch still at work). None,
    /// with `error`, when the journal cannot be written.
    std::unique_ptr<JournalWriter> Begin(const BatchInfo &info, qsizetype fileCount, QString &error,
                                         bool locked = false);

private:
    std::unique_ptr<JournalWriter> BeginLocked(const BatchInfo &info, qsizetype fileCount,
                                               QString &error);
    void Prune(const QString &keep);

    /// Why the lock could not be had, and whether another of ours holds it.
    bool TakeLock(QLockFile &lock, QString &error, bool &heldElsewhere) const;

    QString m_folder;
    Limits m_limits;
};

} // namespace qm::undo
