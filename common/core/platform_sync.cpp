// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/platform_sync.h"

#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>
#endif

bool SyncToDisk(QFile &file)
{
    if (!file.flush()) {
        return false;
    }
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return fsync(file.handle()) == 0;
#endif
}

namespace {

// Whether a lock on `file` could be had without waiting; `exclusive` keeps it, a shared probe
// lets it go again.
bool TryLock(QFile &file, bool exclusive)
{
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    OVERLAPPED where{};
    where.Offset = 0xFFFFFFF0U; // a byte far past the end, so reads are never blocked
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : DWORD(0));
    if (!::LockFileEx(handle, flags, 0, 1, 0, &where)) {
        return false;
    }
    if (!exclusive) {
        ::UnlockFileEx(handle, 0, 1, 0, &where);
    }
    return true;
#else
    // flock locks belong to the open file: two opens conflict even inside one process.
    int result = 0;
    while ((result = ::flock(file.handle(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0 &&
           errno == EINTR) {
    }
    if (result != 0) {
        return false;
    }
    if (!exclusive) {
        ::flock(file.handle(), LOCK_UN);
    }
    return true;
#endif
}

} // namespace

bool LockOpenFile(QFile &file)
{
    return TryLock(file, true);
}

bool IsFileLockHeld(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !TryLock(file, false);
}

void KeepStopSignalsAway()
{
#ifndef Q_OS_WIN
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
#endif
}
