// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "undo/core/save_journal.h"

#include "common/core/platform_sync.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

namespace qm::undo {

namespace {

// Long enough for another process to start its batch, short enough to give up visibly.
constexpr int kLockWaitMs = 10'000;

const QRegularExpression &JournalName()
{
    static const QRegularExpression name(QStringLiteral("^batch-(\\d{1,15})-\\d{1,10}\\.qmj$"));
    return name;
}

struct NamedJournal
{
    QString path;
    qint64 id = 0;
    qint64 bytes = 0;
};

// Our journal files, newest first; other files are left out.
QList<NamedJournal> ListJournals(const QString &folder)
{
    QList<NamedJournal> journals;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.qmj")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = JournalName().match(entry.fileName());
        if (match.hasMatch()) {
            journals.append({entry.filePath(), match.captured(1).toLongLong(), entry.size()});
        }
    }
    std::sort(journals.begin(), journals.end(),
              [](const NamedJournal &a, const NamedJournal &b) { return a.id > b.id; });
    return journals;
}

} // namespace

QString ClearHistoryQuestion(qsizetype count)
{
    return count == 1
               ? QCoreApplication::translate("Journal", "Delete the undo history of 1 batch?")
               : QCoreApplication::translate("Journal", "Delete the undo history of %1 batches?")
                     .arg(count);
}

JournalWriter::JournalWriter(std::unique_ptr<QFile> file, qint64 id)
    : m_file(std::move(file)), m_id(id), m_good(m_file->pos())
{}

bool JournalWriter::Append(const QByteArray &record, bool sync)
{
    if (m_good < 0) {
        return false;
    }
    errno = 0;
    if (m_file->write(record) == record.size() && (sync ? SyncToDisk(*m_file) : m_file->flush())) {
        m_good = m_file->pos();
        return true;
    }
    // A failed fsync leaves QFile's own error unset: the system's reason is in errno.
    const int cause = errno;
    m_failed = true;
    if (m_error.isEmpty()) {
        m_error = m_file->error() != QFileDevice::NoError || cause == 0 ? m_file->errorString()
                                                                        : qt_error_string(cause);
    }
    // No part of a record stays behind a good one: the next append starts where it began.
    m_file->unsetError();
    if (!m_file->resize(m_good) || !m_file->seek(m_good)) {
        // The journal can no longer be cut back: nothing more may be appended to it.
        m_good = -1;
    }
    return false;
}

void JournalWriter::Discard()
{
    m_file->close();
    QFile::remove(m_file->fileName());
}

QString JournalScan::DamagedAfter(qint64 after) const
{
    qint64 newest = after;
    QString line;
    for (qsizetype i = 0; i < problems.size(); ++i) {
        if (problemIds[i] > newest) {
            newest = problemIds[i];
            line = problems[i];
        }
    }
    return line;
}

const JournalBatch *JournalScan::Find(qint64 id) const
{
    for (const JournalBatch &batch : batches) {
        if (batch.id == id) {
            return &batch;
        }
    }
    return nullptr;
}

SaveJournal::SaveJournal(QString folder) : SaveJournal(std::move(folder), Limits{})
{}

SaveJournal::SaveJournal(QString folder, Limits limits)
    : m_folder(std::move(folder)), m_limits(limits)
{}

QString SaveJournal::DefaultFolder()
{
    // Not the application's own folder: the desktop program and quillmark-cli share it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quillmark/journal");
}

bool SaveJournal::TakeLock(QLockFile &lock, QString &error, bool &heldElsewhere) const
{
    heldElsewhere = false;
    if (!QDir().mkpath(m_folder)) {
        error = QCoreApplication::translate("Journal", "The folder \"%1\" cannot be made.")
                    .arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    // Never stale by age: a holder that died is noticed by its process id.
    lock.setStaleLockTime(0);
    if (lock.tryLock(kLockWaitMs)) {
        return true;
    }
    if (lock.error() == QLockFile::LockFailedError) {
        heldElsewhere = true;
        error =
            QCoreApplication::translate("Journal", "The journal folder \"%1\" is locked by another "
                                                   "program of ours.")
                .arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    // The lock file could not be made: the system's reason (a full disk, no right to write
    // there) is what a file made beside it meets too.
    QTemporaryFile probe(m_folder + QStringLiteral("/probe-XXXXXX"));
    error = QCoreApplication::translate("Journal", "The journal folder \"%1\" cannot be "
                                                   "written: %2.")
                .arg(QDir::toNativeSeparators(m_folder),
                     probe.open() && probe.write("0", 1) == 1 && probe.flush()
                         ? QCoreApplication::translate("Journal", "its lock file cannot be made")
                         : probe.errorString());
    return false;
}

bool SaveJournal::WithLock(const std::function<void()> &work, QString &error) const
{
    QLockFile lock(m_folder + QStringLiteral("/journal.lock"));
    bool heldElsewhere = false;
    if (!TakeLock(lock, error, heldElsewhere)) {
        return false;
    }
    work();
    return true;
}

JournalScan SaveJournal::Scan(QString &error, JournalDetail detail)
{
    JournalScan scan;
    if (!QDir(m_folder).exists()) {
        return scan;
    }
    QLockFile lock(m_folder + QStringLiteral("/journal.lock"));
    bool heldElsewhere = false;
    QString lockError;
    if (TakeLock(lock, lockError, heldElsewhere) || !heldElsewhere) {
        // Without the lock only where none can be made: reading changes nothing, and no
        // other of ours can begin a journal there either.
        scan = ScanLocked(detail);
    } else {
        error = lockError;
    }
    return scan;
}

JournalScan SaveJournal::ScanLocked(JournalDetail detail) const
{
    JournalScan scan;
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList({QStringLiteral("*.qmj")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = JournalName().match(entry.fileName());
        const qint64 named = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        const auto skip = [&scan, &entry, named](const QString &why) {
            scan.problems.append(
                QCoreApplication::translate("Journal", "Skipped journal \"%1\": %2.")
                    .arg(QDir::toNativeSeparators(entry.filePath()), why));
            scan.problemIds.append(named);
        };
        if (!match.hasMatch()) {
            skip(QCoreApplication::translate("Journal", "its name is not one of ours"));
            continue;
        }
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            skip(file.errorString());
            continue;
        }
        QString why;
        std::optional<JournalBatch> batch = ReadJournal(file, detail, why);
        if (!batch) {
            skip(why);
            continue;
        }
        if (batch->id != named || scan.paths.contains(batch->id)) {
            skip(QCoreApplication::translate("Journal", "its name and contents disagree"));
            continue;
        }
        file.close();
        // A journal that has not ended may still be written by a live process.
        batch->live = !batch->ended && IsFileLockHeld(entry.filePath());
        scan.paths.insert(batch->id, entry.filePath());
        scan.batches.append(std::move(*batch));
    }
    std::sort(scan.batches.begin(), scan.batches.end(),
              [](const JournalBatch &a, const JournalBatch &b) { return a.id < b.id; });
    return scan;
}

std::optional<JournalBatch> SaveJournal::Read(const JournalScan &scan, qint64 id,
                                              JournalDetail detail, QString &error)
{
    const QString path = scan.paths.value(id);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("Journal", "Cannot read journal \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    QString why;
    std::optional<JournalBatch> batch = ReadJournal(file, detail, why);
    if (!batch || batch->id != id) {
        error = QCoreApplication::translate("Journal", "Cannot read journal \"%1\": %2")
                    .arg(QDir::toNativeSeparators(path),
                         batch ? QCoreApplication::translate("Journal",
                                                             "its name and contents disagree")
                               : why);
        return std::nullopt;
    }
    if (const JournalBatch *scanned = scan.Find(id)) {
        batch->live = scanned->live;
    }
    return batch;
}

std::unique_ptr<JournalWriter> SaveJournal::Begin(const BatchInfo &info, qsizetype fileCount,
                                                  QString &error, bool locked)
{
    if (locked) {
        return BeginLocked(info, fileCount, error);
    }
    std::unique_ptr<JournalWriter> writer;
    WithLock([&] { writer = BeginLocked(info, fileCount, error); }, error);
    return writer;
}

std::unique_ptr<JournalWriter> SaveJournal::BeginLocked(const BatchInfo &info, qsizetype fileCount,
                                                        QString &error)
{
    const QList<NamedJournal> journals = ListJournals(m_folder);
    JournalBatch batch;
    batch.id = journals.isEmpty() ? 1 : journals.first().id + 1;
    batch.startedMs = QDateTime::currentMSecsSinceEpoch();
    batch.info = info;
    batch.fileCount = fileCount;
    auto file = std::make_unique<QFile>(m_folder + QStringLiteral("/batch-%1-%2.qmj")
                                                       .arg(batch.id, 12, 10, QLatin1Char('0'))
                                                       .arg(QCoreApplication::applicationPid()));
    // Unbuffered: each record reaches the system as it is appended, and a failed append
    // leaves no bytes behind in a buffer to be written later.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        error = file->errorString();
        return nullptr;
    }
    // Held while the batch runs: a journal without its end whose lock is free belongs to a
    // batch that was killed, one whose lock is held to a batch still at work.
    LockOpenFile(*file);
    auto writer = std::make_unique<JournalWriter>(std::move(file), batch.id);
    if (!writer->Append(JournalHead() + HeaderRecord(batch))) {
        error = writer->Error();
        QFile::remove(writer->FileName());
        return nullptr;
    }
    Prune(writer->FileName());
    return writer;
}

bool SaveJournal::Clear(HistoryClearing &result, QString &error, bool dryRun)
{
    result = {};
    if (!QDir(m_folder).exists()) {
        return true;
    }
    // Under the lock no batch of ours begins meanwhile: a journal that is not held now
    // belongs to a batch that has ended (or was killed).
    return WithLock(
        [&] {
            for (const NamedJournal &journal : ListJournals(m_folder)) {
                if (IsFileLockHeld(journal.path)) {
                    result.keptIds.append(journal.id);
                    result.keptFiles.append(journal.path);
                    continue;
                }
                if (dryRun) {
                    ++result.removed;
                    continue;
                }
                QFile file(journal.path);
                if (file.remove()) {
                    ++result.removed;
                } else {
                    result.failures.append(QStringLiteral("%1: %2").arg(
                        QDir::toNativeSeparators(journal.path), file.errorString()));
                }
            }
        },
        error);
}

void SaveJournal::Prune(const QString &keep)
{
    // Newest first: a batch goes before the undo and redo journals that name it, which are
    // newer, so those never lose the batch they belong to while it stays.
    // Whichever bound keeps fewer wins. A journal a live process holds (its batch, undo or
    // redo still at work) is never removed: it counts, and an older one goes in its place.
    qint64 bytes = 0;
    int count = 0;
    for (const NamedJournal &journal : ListJournals(m_folder)) {
        bytes += journal.bytes;
        ++count;
        if (journal.path != keep && (count > m_limits.batches || bytes > m_limits.bytes) &&
            !IsFileLockHeld(journal.path)) {
            QFile::remove(journal.path);
        }
    }
}

} // namespace qm::undo
