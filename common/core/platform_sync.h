// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

class QFile;

/// Writes what `file` (open for writing) has buffered and waits until the operating system has
/// put its data on the disk (fsync), so that it survives a crash or power loss. Returns false
/// when either step fails.
bool SyncToDisk(QFile &file);
