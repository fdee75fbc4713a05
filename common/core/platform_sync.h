// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

class QFile;
class QString;

/// Writes what `file` (open for writing) has buffered and waits until the operating system has
/// put its data on the disk (fsync), so that it survives a crash or power loss. Returns false
/// when either step fails.
bool SyncToDisk(QFile &file);

/// Takes an exclusive advisory lock on `file` (open), held until the file is closed or the
/// process ends, also when it is killed. Waits for none: false when another open of the file
/// holds a lock.
bool LockOpenFile(QFile &file);

/// Whether some open of the file at `path`, in this process or another, holds the lock of
/// LockOpenFile(). False when the file cannot be opened.
bool IsFileLockHeld(const QString &path);

/// Keeps the signals that ask the process to stop (SIGINT, SIGTERM, SIGHUP) from the calling
/// thread, for threads a program starts to help its main one: the signal then reaches the
/// main thread, whose wait for a lock it cuts short. Nothing where there are no such signals.
void KeepStopSignalsAway();
