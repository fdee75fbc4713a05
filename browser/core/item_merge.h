// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/info/info_edit.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace qm::browser {

/// One INFO item besides the six fields, merged over the files of a selection.
struct MergedItem
{
    std::uint32_t id = 0;
    /// What it is shown as (qm::tagstore::InfoItemLabel): "Date", or its four characters.
    QString label;
    /// The one value every file holds; empty unless `same`.
    QString value;
    /// Every file holds the item, and each holds it with the one value `value`.
    bool same = false;
    /// Files that do not hold the item.
    int missing = 0;

    bool operator==(const MergedItem &) const = default;
};

/// The value a file holds in item `id`: the text of its last item with that id (a later list
/// wins, as for the six fields); none when it has no such item.
std::optional<QString> ItemValue(const std::vector<qm::tagstore::ItemText> &items,
                                 std::uint32_t id);

/// True when the file holds item `id` and every item of it reads as `value`: a write of
/// `value` then changes nothing.
bool HoldsOnly(const std::vector<qm::tagstore::ItemText> &items, std::uint32_t id,
               const QString &value);

/// Merges the items of `files` (each file's items as read, in file order) besides the six
/// fields: one entry per id any file holds, in the order the ids first appear. A file that
/// holds an id twice with two values makes it differ too.
QList<MergedItem> MergeItems(const std::vector<std::vector<qm::tagstore::ItemText>> &files);

/// What the list of items shows as the value of `item`: its value when `same`, else a
/// "(differs)" mark that counts the files that do not hold it, if any; translated.
QString MergedItemText(const MergedItem &item);

} // namespace qm::browser
