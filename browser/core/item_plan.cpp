// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/item_plan.h"

#include "common/core/field_table.h"
#include "editor/core/template_engine.h"
#include "editor/core/template_guard.h"
#include "tagstore/avi_reader.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"

#include <QCoreApplication>

#include <algorithm>

namespace qm::browser {

namespace {

// Turns a typed item name and a template into batch items that change one INFO item in a selection
// of files. ChooseItem settles the id. ItemPlan then holds one entry per path, and the entry's
// index is the file's position everywhere: Rows works out each file's new value, BatchItems turns
// those rows into writes, and NoteResults uses the position to record what a save left in the
// file. Rows must come from the same plan and id as the BatchItems call that takes them, since
// nothing in a row names its id. After NoteResults, later rows show the recorded value instead of
// expanding the template again.
std::optional<std::uint32_t> IdByName(const QString &name)
{
    // Names and ids are ASCII; any other letter would reach the table as UTF-8 bytes and
    // could pass for part of an id.
    for (const QChar c : name) {
        // A space (0x20) passes, so it can be part of a name; "é" (0xE9) and control characters
        // such as a tab end the lookup.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            return std::nullopt;
        }
    }
    return qm::tagstore::InfoIdByName(name.toStdString());
}

} // namespace

ItemChoice ChooseItem(const QString &name)
{
    // The untrimmed text goes first because outer spaces may count in a four-character id;
    // trimming first would lose them.
    std::optional<std::uint32_t> id = IdByName(name);
    if (!id) {
        id = IdByName(name.trimmed());
    }
    // Only spaces or nothing at all gets the hint on what to enter; other text is quoted back as
    // typed, spaces included.
    if (!id) {
        const QString refusal =
            name.trimmed().isEmpty()
                ? QCoreApplication::translate("ItemPlan", "Choose an item, or type its name or its "
                                                          "four-character id.")
                : QCoreApplication::translate("ItemPlan",
                                              "\"%1\" is neither the name of an item nor a "
                                              "four-character id.")
                      .arg(name);
        return {std::nullopt, refusal};
    }
    // MergeItems leaves out the same ids by the same FieldOfId test, so the six fields can be
    // neither listed nor typed here.
    if (const int field = qm::tagstore::FieldOfId(*id); field >= 0) {
        //: %1 is one of the six tag fields (Title, Author, …).
        return {std::nullopt,
                QCoreApplication::translate("ItemPlan", "%1 is one of the six tag fields: change "
                                                        "it with \"Edit Tag(s)\".")
                    .arg(qm::common::DisplayName(field))};
    }
    return {id, QString()};
}

ItemPlan::ItemPlan(const QStringList &paths, const QList<qm::common::FileRead> &reads,
                   unsigned fallbackCodePage)
    : m_fallbackCodePage(fallbackCodePage)
{
    m_files.reserve(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // A list of reads shorter than the paths still gives one entry per path, which keeps
        // m_files[i] on paths[i].
        File file{paths[i], i < reads.size() ? reads[i] : qm::common::FileRead{}, {}, {}};
        Decode(file);
        m_files.push_back(std::move(file));
    }
}

// Clears first, so a file whose new read failed does not keep the items of its earlier read. Items
// are decoded only when both the tags and the result are there, the same test that Merge, Unread
// and RowOf use.
void ItemPlan::Decode(File &file) const
{
    file.items.clear();
    if (file.read.tags && file.read.result) {
        file.items = qm::tagstore::ItemTextsOf(*file.read.result, m_fallbackCodePage);
    }
}

// Results pair with items by index, but that index is not the file's: BatchItems leaves files out.
// With three files of which the second keeps its value, items[1] has position 2, and its result
// belongs to m_files[2].
void ItemPlan::NoteResults(const QList<qm::common::BatchItem> &items,
                           const QList<qm::common::BatchResult> &results)
{
    for (qsizetype i = 0; i < results.size() && i < items.size(); ++i) {
        const qm::common::BatchOutcome outcome = results[i].outcome;
        const qm::common::BatchItem &item = items[i];
        const auto position = static_cast<size_t>(item.position);
        // Unchanged counts as well, since the file then holds the value already. The test for
        // empty newItems protects front(): the item of a refused row carries none.
        if ((outcome == qm::common::BatchOutcome::Written ||
             outcome == qm::common::BatchOutcome::Unchanged) &&
            position < m_files.size() && !item.newItems.empty()) {
            m_files[position].written = item.newItems.front();
        }
    }
}

void ItemPlan::Reread(const QString &path, const qm::common::FileRead &read)
{
    for (File &file : m_files) {
        // The loop goes on after a match, so a path listed twice gets the new read in both
        // entries.
        if (file.path == path) {
            file.read = read;
            Decode(file);
        }
    }
}

QList<MergedItem> ItemPlan::Merge() const
{
    std::vector<std::vector<qm::tagstore::ItemText>> read;
    for (const File &file : m_files) {
        // An unread file is left out rather than passed as an empty list, which MergeItems would
        // count as missing the item. Two files with the same date and one unread file thus still
        // merge to that date; Unread reports the third.
        if (file.read.tags && file.read.result) {
            read.push_back(file.items);
        }
    }
    return MergeItems(read);
}

int ItemPlan::Unread() const
{
    return static_cast<int>(std::count_if(m_files.begin(), m_files.end(), [](const File &file) {
        return !file.read.tags || !file.read.result;
    }));
}

QList<ItemRow> ItemPlan::Rows(std::uint32_t id, const QString &templ) const
{
    QList<ItemRow> rows;
    rows.reserve(static_cast<qsizetype>(m_files.size()));
    for (size_t i = 0; i < m_files.size(); ++i) {
        // The position counts refused and written files too, so a file's counter does not shift
        // when another file drops out: the third file is at position 2 in any case.
        rows.append(RowOf(m_files[i], static_cast<int>(i), id, templ));
    }
    return rows;
}

// Settles a row in a fixed order: an unread file is refused, a file already saved shows its
// recorded value, and only then is the template expanded. Each early return leaves `changes`
// false, which keeps new values of such rows out of BatchItems and CountRemovals.
ItemRow ItemPlan::RowOf(const File &file, int position, std::uint32_t id,
                        const QString &templ) const
{
    ItemRow row{file.path, std::nullopt, QString(), false, QString()};
    if (!file.read.tags || !file.read.result) {
        // Without a sound read nothing is known of the file's items, and a write would put
        // values in it that the user never saw for it.
        row.refusal = !file.read.error.isEmpty()
                          ? file.read.error
                          : QCoreApplication::translate("ItemPlan", "Its tags were not read.");
        return row;
    }
    row.oldValue = ItemValue(file.items, id);
    if (file.written) {
        // The read is older than our own write: only the value written is known.
        if (file.written->id != id) {
            row.refusal = QCoreApplication::translate(
                "ItemPlan", "Another item was just written to it; open \"Other Tags…\" again to "
                            "change this one.");
            return row;
        }
        row.newValue = QString::fromStdU16String(file.written->text);
        row.written = true;
        return row;
    }
    // The item borrows slot 0 of the editor's templates, although it is none of the six fields.
    // The callback ignores the field number it is given and returns the item's old text, so the
    // old value comes from this item and not from the field of that slot.
    qm::editor::ExpansionSettings settings;
    settings.templates[0] = templ;
    QString old = row.oldValue.value_or(QString());
    bool nameRefused = false;
    const std::optional<QString> value = qm::editor::ExpandFieldForPreview(
        settings, 0, qm::editor::BaseName(file.path), position, [&old](int) { return old; },
        &nameRefused, row.refusal);
    // No value means the template could not be expanded; the row goes back with the refusal the
    // call was given to fill.
    if (!value) {
        return row;
    }
    // Set before the name check, so a row refused for its file name still shows what the template
    // gave.
    row.newValue = *value;
    if (nameRefused) {
        row.refusal = qm::editor::FileNameRefusal();
        return row;
    }
    // A file without the item keeps lacking it when the value is empty; one that holds it
    // (even twice) changes unless every item of the id already reads as the new value.
    row.changes = row.oldValue ? !HoldsOnly(file.items, id, row.newValue) : !row.newValue.isEmpty();
    return row;
}

QList<qm::common::BatchItem> ItemPlan::BatchItems(const QList<ItemRow> &rows,
                                                  std::uint32_t id) const
{
    QList<qm::common::BatchItem> items;
    for (qsizetype i = 0; i < rows.size() && i < static_cast<qsizetype>(m_files.size()); ++i) {
        const ItemRow &row = rows[i];
        // Refused rows pass this test although they change nothing, because the report has to name
        // them. Written rows and rows that keep their value are skipped.
        if (row.written || (!row.changes && row.refusal.isEmpty())) {
            continue;
        }
        const File &file = m_files[static_cast<size_t>(i)];
        qm::common::BatchItem item;
        item.path = file.path;
        item.position = static_cast<int>(i);
        // The six tags are written as the read found them: only the item changes.
        item.newTags = file.read.tags.value_or(TagTexts{});
        item.oldTags = file.read.tags;
        item.stamp = file.read.Stamp();
        item.read = file.read.result;
        item.readError = file.read.error;
        item.dependsOnOld = true;
        item.refusal = row.refusal;
        // A refused row leaves newItems empty, and NoteResults relies on that. An empty new value
        // is still added, as it stands for removing the item.
        if (row.changes) {
            item.newItems.push_back({id, row.newValue.toStdU16String()});
        }
        items.append(std::move(item));
    }
    return items;
}

int CountRemovals(const QList<ItemRow> &rows)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ItemRow &row) {
        // oldValue is tested for presence, not for text, so a file that never held the item is not
        // counted.
        return row.refusal.isEmpty() && row.changes && row.oldValue && row.newValue.isEmpty();
    }));
}

QString RemovalQuestion(const QString &label, int files)
{
    // One file has its own sentence, so the text reads right without plural forms from a
    // translation. For more, translate() puts in the number before arg() adds the label, so a
    // label with a percent sign cannot disturb the number.
    if (files == 1) {
        //: %1 is the item's name ("Date").
        return QCoreApplication::translate("ItemPlan", "%1 is removed from 1 file. Save anyway?")
            .arg(label);
    }
    //: %1 is the item's name ("Date"), %Ln the number of files that lose its value.
    return QCoreApplication::translate("ItemPlan", "%1 is removed from %Ln files. Save anyway?",
                                       nullptr, files)
        .arg(label);
}

QString ItemSummary(const QString &label, const QString &templ)
{
    // Both texts go in with one arg() call; with two chained calls, a "%2" inside the label would
    // be replaced by the template.
    return QStringLiteral("%1=\"%2\"").arg(label, templ);
}

} // namespace qm::browser
