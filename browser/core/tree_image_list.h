// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

#include <vector>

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
    /// Removes the entries at `indexes` (ascending, no repeats) in one go; every later entry
    /// moves down by the number of removed entries before it. The same result as removing
    /// them one by one, highest first, which is what this default does; lists that can
    /// compact themselves in one pass override it.
    virtual void RemoveMany(const std::vector<int> &indexes)
    {
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            Remove(*it);
        }
    }
};

/// Removes the entries at `indexes` (ascending, no repeats) from `list` in one pass that keeps
/// every other entry in order: removing thousands of entries one by one would move the rest of
/// the list each time. For image lists that keep their pictures in a Qt list.
template <typename List>
void RemoveEntries(List &list, const std::vector<int> &indexes)
{
    List kept;
    kept.reserve(list.size());
    auto next = indexes.begin();
    for (qsizetype i = 0; i < list.size(); ++i) {
        while (next != indexes.end() && *next < i) {
            ++next;
        }
        if (next == indexes.end() || *next != i) {
            kept.append(list[i]);
        }
    }
    list = std::move(kept);
}

} // namespace qm::browser
