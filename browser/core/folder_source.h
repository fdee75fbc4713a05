// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>
#include <QStringList>

namespace qm::browser {

/// Where the folder tree reads drives and folders from. Paths use "/" as separator (Qt's
/// convention on every platform) and a folder path ends in "/".
class FolderSource
{
public:
    virtual ~FolderSource() = default;

    /// The root paths of the drives in the system's order, each ending in "/":
    /// "/" on Linux, "C:/", "D:/" ... on Windows.
    virtual QStringList Drives() const = 0;

    /// The names of the sub-folders of `folder` (a path ending in "/"), hidden and system
    /// folders included; "." and ".." and files never. Empty when the folder cannot be read.
    virtual QStringList SubFolders(const QString &folder) const = 0;
};

/// FolderSource on the real file system. Sub-folders come sorted by name, letter case
/// ignored, so the tree reads the same on every file system (Windows' own folder search is
/// already sorted; a Linux directory is in hash order).
class LocalFolderSource : public FolderSource
{
public:
    QStringList Drives() const override;
    QStringList SubFolders(const QString &folder) const override;
};

} // namespace qm::browser
