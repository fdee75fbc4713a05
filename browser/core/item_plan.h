// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "browser/core/item_merge.h"
#include "common/core/batch_core.h"
#include "common/core/file_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace qm::browser {

/// What a name typed for an item stands for: a name of qm::tagstore::InfoItemNames() or a
/// four-character id (qm::tagstore::InfoIdByName), tried as typed and then without the spaces
/// around it.
struct ItemChoice
{
    /// The item's id; none when the name is refused.
    std::optional<std::uint32_t> id;
    /// Why it is refused: no such name, or one of the six fields (changed with "Edit Tag(s)");
    /// translated. Empty when `id` is set.
    QString refusal;
};

/// The item `name` stands for.
ItemChoice ChooseItem(const QString &name);

/// One file's row of the preview of an item's new value.
struct ItemRow
{
    QString path;
    /// The value the file holds (ItemValue()); none when it holds no such item.
    std::optional<QString> oldValue;
    /// What the template gives; an empty value removes the item.
    QString newValue;
    /// Writing `newValue` changes the file.
    bool changes = false;
    /// Why the file is not written (it cannot be read, or the template cannot be worked out
    /// for it); empty when it may be. A refused row never `changes`.
    QString refusal;
    /// An earlier save of this plan wrote `newValue` to the file (or found it there): the file
    /// is left out of the next one, and a template with "{N}" does not build on it again.
    bool written = false;

    bool operator==(const ItemRow &) const = default;
};

/// The files of a selection with what one read of each found, ready to merge their items and
/// to work out one item's new value in each through a template of the editor's language.
class ItemPlan
{
public:
    /// `reads[i]` is the read of `paths[i]` (a missing read counts as one that failed); each
    /// file's items are decoded once, with the code page each list was read with, an unmarked
    /// list that is not UTF-8 with `fallbackCodePage`.
    ItemPlan(const QStringList &paths, const QList<qm::common::FileRead> &reads,
             unsigned fallbackCodePage);

    /// The items besides the six fields of every file that was read (MergeItems()).
    QList<MergedItem> Merge() const;
    /// The files that could not be read.
    int Unread() const;

    /// Each file's row when item `id` gets the value of `templ`: "{N}" is the item's old value
    /// in the file (empty when it has none), "{F}" and "{C}" as in the editor (the counter from
    /// 1 in steps of 1), no case change and no search/replace.
    QList<ItemRow> Rows(std::uint32_t id, const QString &templ) const;

    /// What "Start!" writes for `rows` (Rows() of this plan, same order): one item for each
    /// row that changes or is refused (so that the report names the refused ones), with the
    /// file's read and stamp, its six tags unchanged and `newItems` the item's new value; files
    /// that keep their value are left out.
    QList<qm::common::BatchItem> BatchItems(const QList<ItemRow> &rows, std::uint32_t id) const;

    /// Takes the results of a save of `items` (BatchItems() of this plan; results in the same
    /// order): each file written, or found holding its value, is a `written` row from now on.
    void NoteResults(const QList<qm::common::BatchItem> &items,
                     const QList<qm::common::BatchResult> &results);
    /// Puts `read` in place of the read of `path`, for a file another program changed since.
    void Reread(const QString &path, const qm::common::FileRead &read);

private:
    struct File
    {
        QString path;
        qm::common::FileRead read;
        std::vector<qm::tagstore::ItemText> items;
        /// The item and value an earlier save left in the file.
        std::optional<qm::tagstore::ItemText> written;
    };

    void Decode(File &file) const;

    ItemRow RowOf(const File &file, int position, std::uint32_t id, const QString &templ) const;

    unsigned m_fallbackCodePage;
    std::vector<File> m_files;
};

/// Rows that remove a value the file holds: the item is there and the new value is empty.
int CountRemovals(const QList<ItemRow> &rows);

/// The question asked before a save that removes item `label` from `files` files ("Date is
/// removed from 3 files. Save anyway?"), with the number in the locale's digits; translated.
QString RemovalQuestion(const QString &label, int files);

/// The journal's one line for a save of item `label` with `templ`: Date="{N} 2024".
QString ItemSummary(const QString &label, const QString &templ);

} // namespace qm::browser
