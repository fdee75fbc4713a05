// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

namespace qm::browser {

/// The folder tree's own image list: pictures kept by index. The tree model decides what is
/// added and removed; the desktop program keeps real icons, tests keep names.
class TreeImageList
{
public:
    virtual ~TreeImageList() = default;

    /// Removes every entry.
    virtual void Clear() = 0;
    /// Appends a blank entry (placeholders show one). Returns its index.
    virtual int AddBlank() = 0;
    /// Appends the picture of the top item "Computer". Returns its index.
    virtual int AddComputerIcon() = 0;
    /// Appends the small icon of the drive or folder at `path` (ending in "/"), or its open
    /// icon when `open`. Returns its index.
    virtual int AddFolderIcon(const QString &path, bool open) = 0;
    /// Removes entry `index`; every later entry moves down by one.
    virtual void Remove(int index) = 0;
};

} // namespace qm::browser
