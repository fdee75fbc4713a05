// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/item_merge.h"

#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace qm::browser {

namespace {

QString TextOf(const qm::tagstore::ItemText &item)
{
    return QString::fromStdU16String(item.text);
}

} // namespace

std::optional<QString> ItemValue(const std::vector<qm::tagstore::ItemText> &items, std::uint32_t id)
{
    const auto last =
        std::find_if(items.rbegin(), items.rend(),
                     [id](const qm::tagstore::ItemText &item) { return item.id == id; });
    return last == items.rend() ? std::nullopt : std::optional(TextOf(*last));
}

bool HoldsOnly(const std::vector<qm::tagstore::ItemText> &items, std::uint32_t id,
               const QString &value)
{
    bool held = false;
    for (const qm::tagstore::ItemText &item : items) {
        if (item.id == id) {
            if (TextOf(item) != value) {
                return false;
            }
            held = true;
        }
    }
    return held;
}

QList<MergedItem> MergeItems(const std::vector<std::vector<qm::tagstore::ItemText>> &files)
{
    QList<MergedItem> merged;
    QHash<std::uint32_t, qsizetype> index;
    // The ids in the order they first appear, then each id's value over every file.
    for (const std::vector<qm::tagstore::ItemText> &items : files) {
        for (const qm::tagstore::ItemText &item : items) {
            if (qm::tagstore::FieldOfId(item.id) >= 0 || index.contains(item.id)) {
                continue;
            }
            index.insert(item.id, merged.size());
            merged.append(MergedItem{item.id,
                                     QString::fromStdString(qm::tagstore::InfoItemLabel(item.id)),
                                     {},
                                     true,
                                     0});
        }
    }
    for (MergedItem &entry : merged) {
        std::optional<QString> first;
        for (const std::vector<qm::tagstore::ItemText> &items : files) {
            const std::optional<QString> value = ItemValue(items, entry.id);
            if (!value) {
                ++entry.missing;
                entry.same = false;
                continue;
            }
            if (!first) {
                first = value;
            }
            // A second item of the id with another value is a difference within the file.
            if (!HoldsOnly(items, entry.id, *first)) {
                entry.same = false;
            }
        }
        entry.value = entry.same ? *first : QString();
    }
    return merged;
}

QString MergedItemText(const MergedItem &item)
{
    if (item.same) {
        return item.value;
    }
    if (item.missing == 0) {
        //: The selected files hold this item with different values.
        return QCoreApplication::translate("ItemMerge", "(differs)");
    }
    if (item.missing == 1) {
        //: The selected files differ in this item: one of them does not hold it.
        return QCoreApplication::translate("ItemMerge", "(differs: missing in 1 file)");
    }
    //: The selected files differ in this item: %Ln of them do not hold it.
    return QCoreApplication::translate("ItemMerge", "(differs: missing in %Ln files)", nullptr,
                                       item.missing);
}

} // namespace qm::browser
