// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QList>
#include <QString>

namespace qm::browser {

/// What the listing knows of one folder entry.
struct FolderEntry
{
    QString name;
    qint64 size = 0;
    /// A regular file (after following a link); false for folders, devices, pipes, sockets.
    bool isRegularFile = false;
    /// Hidden by the platform's rule: a name that begins with "." on Linux, the hidden or
    /// system attribute on Windows.
    bool isHidden = false;
    /// The user may write it (not read-only).
    bool isWritable = false;

    bool operator==(const FolderEntry &) const = default;
};

/// One row of the file list: the bare name and the size in bytes.
struct ListedFile
{
    QString name;
    qint64 size = 0;

    bool operator==(const ListedFile &) const = default;
};

/// True for an entry the file list shows: an AVI name, a regular file, not hidden and
/// writable (the list offers only files whose tags can be saved).
bool ShowInFileList(const FolderEntry &entry);

/// The size column's text: whole MiB (1,048,576 bytes), the remainder dropped, as "%d Mb".
/// Sizes of any magnitude are exact ("5120 Mb" for 5 GiB).
QString SizeText(qint64 bytes);

/// The AVI files of `folder` (a path ending in "/") that ShowInFileList accepts, sorted by
/// name with letter case ignored. Empty when the folder cannot be read.
QList<ListedFile> ListAviFiles(const QString &folder);

} // namespace qm::browser
