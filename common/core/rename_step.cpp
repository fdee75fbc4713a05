// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/rename_step.h"

#include "common/core/path_text.h"
#include "common/core/status_text.h"
#include "tagstore/avi_reader.h"

#include <QCoreApplication>

#include <utility>

namespace qm::common {

namespace {

using qm::tagstore::FileInfo;
using qm::tagstore::TagStamp;
namespace fs = std::filesystem;

QString Named(const fs::path &path)
{
    return PathForDisplay(FromStdPath(path));
}

// `why` is marked with QT_TRANSLATE_NOOP("RenameStep").
QString NotRenamed(const char *why)
{
    return QCoreApplication::translate("RenameStep", why);
}

QString TargetExists(const fs::path &to)
{
    return QCoreApplication::translate("RenameStep",
                                       "The name \"%1\" is taken by another file, which is left "
                                       "as it is; the file was not renamed.")
        .arg(Named(to));
}

QString SystemRefusal(const fs::path &to, const std::error_code &error)
{
    return QCoreApplication::translate("RenameStep",
                                       "The file could not be given the name \"%1\" (%2); it "
                                       "was not renamed.")
        .arg(Named(to), QString::fromStdString(error.message()));
}

// Whether the file the handle holds (`info`) is the one the plan read.
bool IsPlanned(const FileInfo &info, const std::optional<TagStamp> &expected)
{
    return !expected || (info.device == expected->device && info.inode == expected->inode &&
                         info.size == expected->size && info.mtimeNs == expected->mtimeNs);
}

// The stamp of the open file, its tag lists read under the lock held: for a file the plan
// gave no stamp. None when its lists cannot be read.
std::optional<TagStamp> StampOfOpenFile(qm::tagstore::FileOps &ops, qm::tagstore::FileHandle file,
                                        const FileInfo &info)
{
    std::error_code error;
    const qm::tagstore::ChunkMap map = qm::tagstore::ReadChunkMap(ops, file, info.size, error);
    qm::tagstore::InfoContents contents;
    if (error || qm::tagstore::ReadInfoContents(ops, file, map,
                                                qm::tagstore::kDefaultFallbackCodePage, contents)) {
        return std::nullopt;
    }
    return qm::tagstore::StampOf(info, contents);
}

// One change of name of a file we hold locked; every step is flushed to the disk before the
// next, so that a kill leaves the file under one of its names, or under both (a link whose
// old name was not yet removed, which the next rename of it or its undo removes).
class Mover
{
public:
    /// `info`: the locked file.
    Mover(qm::tagstore::FileOps &ops, const FileInfo &info) : m_ops(ops), m_info(info) {}

    /// Gives `from` the name `to`, never replacing a file; empty on success, else why not
    /// (and the file keeps `from`). `failed` tells a failure that left both names. Where `to`
    /// is already a second name of the file, only `from` goes.
    QString Move(const fs::path &from, const fs::path &to, bool &failed)
    {
        if (IsSecondName(from, to)) {
            const std::error_code ec = m_ops.Remove(from);
            (void)m_ops.FlushFolder(from.parent_path());
            return ec ? SystemRefusal(to, ec) : QString();
        }
        std::error_code ec = m_ops.RenameNoReplace(from, to);
        if (ec == std::errc::operation_not_supported) {
            return LinkAndRemove(from, to, failed);
        }
        if (ec) {
            return ec == std::errc::file_exists ? TargetExists(to) : SystemRefusal(to, ec);
        }
        (void)m_ops.FlushFolder(to.parent_path());
        return {};
    }

private:
    // Whether `to` is already a second name of the locked file: a move of ours cut off between
    // the link and the removal of the old name. A name that differs from `from` in letter case
    // alone may be the same entry, in a folder that ignores case: never taken for a second one.
    bool IsSecondName(const fs::path &from, const fs::path &to)
    {
        FileInfo named;
        return m_info.linkCount >= 2 &&
               FromStdPath(from).compare(FromStdPath(to), Qt::CaseInsensitive) != 0 &&
               !m_ops.StatPath(to, named) && named.device == m_info.device &&
               named.inode == m_info.inode;
    }

    // Where the file system renames only by replacing: a second name, flushed, then the old
    // name removed. A kill in between leaves the file under both names.
    QString LinkAndRemove(const fs::path &from, const fs::path &to, bool &failed)
    {
        std::error_code ec = m_ops.Link(from, to);
        if (ec == std::errc::operation_not_supported) {
            return NotRenamed(QT_TRANSLATE_NOOP("RenameStep",
                                                "This file system cannot rename a file without "
                                                "the risk of replacing another one; the file was "
                                                "not renamed."));
        }
        if (ec) {
            return ec == std::errc::file_exists ? TargetExists(to) : SystemRefusal(to, ec);
        }
        // The new name is on the disk before the old one goes.
        ec = m_ops.FlushFolder(to.parent_path());
        if (!ec) {
            ec = m_ops.Remove(from);
        }
        if (!ec) {
            (void)m_ops.FlushFolder(from.parent_path());
            return {};
        }
        // Back to the one name it had.
        if (!m_ops.Remove(to)) {
            (void)m_ops.FlushFolder(to.parent_path());
            return SystemRefusal(to, ec);
        }
        failed = true;
        return QCoreApplication::translate("RenameStep",
                                           "The file was given the second name \"%1\", but its "
                                           "name \"%2\" could not be removed (%3).")
            .arg(Named(to), Named(from), QString::fromStdString(ec.message()));
    }

    qm::tagstore::FileOps &m_ops;
    const FileInfo &m_info;
};

StepDone Refused(const BatchItem &item, QString reason,
                 BatchOutcome outcome = BatchOutcome::Refused)
{
    StepDone done;
    done.result = BatchResult{item.path, outcome, std::move(reason), {}};
    return done;
}

// Why the file could not be opened and locked: busy (without a wait), stopped, or the
// system's reason.
StepDone NotOpened(const BatchItem &item, const std::error_code &ec, bool wait)
{
    if (!wait && ec == std::errc::resource_unavailable_try_again) {
        StepDone done;
        done.busy = true;
        return done;
    }
    if (ec == std::errc::interrupted) {
        StepDone done = Refused(item, QCoreApplication::translate(
                                          "RenameStep", "Stopped while waiting for the file to be "
                                                        "free; it was not renamed."));
        done.result.stopped = true;
        return done;
    }
    const qm::tagstore::TagStatus status = qm::tagstore::StatusOfOpenError(ec);
    return Refused(item, ReasonText(status, qm::tagstore::TagDetail::SystemError, ec.message()));
}

// Renames the locked file (`info`) from `from` to `to`, through `via` when set; empty on
// success, else why not, with `outcome` Refused (it keeps `from`) or Failed (it was left
// under another name, or under two).
QString RenameLocked(qm::tagstore::FileOps &ops, const fs::path &from, const fs::path &to,
                     const QString &via, const FileInfo &info, BatchOutcome &outcome)
{
    Mover mover(ops, info);
    bool failed = false;
    QString why;
    if (!via.isEmpty()) {
        // A change of letter case alone: through a free name, so that a file system that
        // ignores case does not take the new name for the old one.
        const fs::path through = ToStdPath(via);
        why = mover.Move(from, through, failed);
        if (why.isEmpty()) {
            why = mover.Move(through, to, failed);
            bool ignored = false;
            if (!why.isEmpty() && !failed && !mover.Move(through, from, ignored).isEmpty()) {
                failed = true; // it keeps the free name: an undo finds it there
            }
        }
    } else {
        why = mover.Move(from, to, failed);
    }
    if (!why.isEmpty()) {
        outcome = failed ? BatchOutcome::Failed : BatchOutcome::Refused;
    }
    return why;
}

} // namespace

RenameStep::RenameStep(qm::tagstore::FileOps &ops, qm::tagstore::LockWaitStop stop)
    : m_ops(ops), m_stop(std::move(stop))
{}

bool RenameStep::Parallel() const
{
    return false;
}

StepDone RenameStep::Do(const BatchItem &item, const std::optional<TagStamp> &expected, bool wait)
{
    const fs::path from = ToStdPath(item.path);
    const fs::path to = ToStdPath(item.renameTo);
    qm::tagstore::ScopedFile file(m_ops);
    FileInfo info;
    std::error_code ec =
        qm::tagstore::OpenLocked(m_ops, from, qm::tagstore::OpenMode::ReadWrite,
                                 qm::tagstore::LockKind::Exclusive, file, info, wait, m_stop);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
        // A name belongs to its folder: a file the user may not write keeps its lock for
        // reading, and is renamed as a file manager would.
        file.Reset();
        ec = qm::tagstore::OpenLocked(m_ops, from, qm::tagstore::OpenMode::Read,
                                      qm::tagstore::LockKind::Exclusive, file, info, wait, m_stop);
    }
    if (ec) {
        return NotOpened(item, ec, wait);
    }
    // Under the lock: the name must still lead to the very file the plan read.
    FileInfo named;
    if (!IsPlanned(info, expected) || m_ops.StatPath(from, named) || named.device != info.device ||
        named.inode != info.inode) {
        return Refused(
            item,
            NotRenamed(QT_TRANSLATE_NOOP("RenameStep", "The file was changed by another program "
                                                       "after it was read; it was not renamed.")),
            BatchOutcome::ChangedSinceRead);
    }
    const std::optional<TagStamp> stamp =
        expected ? expected : StampOfOpenFile(m_ops, file.Get(), info);
    if (!stamp) {
        return Refused(item, NotRenamed(QT_TRANSLATE_NOOP(
                                 "RenameStep",
                                 "The file's tag lists could not be read; it was not renamed.")));
    }
    StepDone done;
    done.result = BatchResult{item.path, BatchOutcome::Written, {}, *stamp};
    if (item.renameTo.isEmpty() || item.renameTo == item.path) {
        done.result.outcome = BatchOutcome::Unchanged;
        return done;
    }
    QString why = RenameLocked(m_ops, from, to, item.renameVia, info, done.result.outcome);
    if (!why.isEmpty()) {
        done.result.reason = std::move(why);
        done.result.stamp.reset();
    }
    return done;
}

} // namespace qm::common
