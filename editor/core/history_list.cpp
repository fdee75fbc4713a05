// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/history_list.h"

#include "common/core/field_table.h"
#include "common/core/settings_store.h"

#include <algorithm>
#include <array>

namespace qm::editor {

namespace {

// Keeps the lists of texts used before, in the settings between runs and in memory while the
// editor is open. OpenHistory() turns a stored section into the list to show, UpdateHistory()
// moves a text to the front of such a list, and StoreHistory() writes a list back over its
// section. Stored entries are numbered from "01" without a gap, because LoadHistory() stops at the
// first number that has no text. Looking up a text ignores letter case, so "movie" and "Movie"
// count as one entry.
QString EntryName(int n)
{
    // Two is the least width, not a limit: 7 gives "07" and 100 gives "100".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool IsBlankEntry(const QString &entry)
{
    return entry.isEmpty() || entry == QStringLiteral(" ");
}

} // namespace

QString SlotName(int slot)
{
    if (slot >= 0 && slot < qm::tagstore::kFieldCount) {
        return QString::fromLatin1(qm::common::FieldAt(slot).name);
    }
    if (slot == kSearchSlot) {
        return QStringLiteral("Search");
    }
    return slot == kReplaceSlot ? QStringLiteral("Replace") : QString();
}

int HistoryMaximum(int slot)
{
    return slot >= 0 && slot < qm::tagstore::kFieldCount ? qm::common::FieldAt(slot).historyMaximum
                                                         : 20;
}

QStringList CategoryPresets()
{
    return {QStringLiteral("Movie"),        QStringLiteral("Cartoon"),
            QStringLiteral("Anime"),        QStringLiteral("Commercial & Advertizing"),
            QStringLiteral("Home Video"),   QStringLiteral("Interactive"),
            QStringLiteral("Music Clip"),   QStringLiteral("News"),
            QStringLiteral("TV-Serie"),     QStringLiteral("Screening"),
            QStringLiteral("Teleplay"),     QStringLiteral("Movie Trailer"),
            QStringLiteral("Game Trailer"), QStringLiteral("Video Joke"),
            QStringLiteral("Music Video"),  QStringLiteral("Documentary"),
            QStringLiteral("TV Series")};
}

qsizetype FindHistoryEntry(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QStringList LoadHistory(const SettingsStore &settings, const QString &section)
{
    QStringList list;
    // The loop has no upper bound of its own; a missing number reads as the empty default and ends
    // it.
    for (int n = 1;; ++n) {
        const QString value = settings.GetString(section, EntryName(n), QString());
        if (value.isEmpty()) {
            break;
        }
        if (value != QStringLiteral(" ")) {
            list.append(value);
        }
    }
    return list;
}

QStringList OpenHistory(const SettingsStore &settings, int slot, const QString &text)
{
    QStringList list = LoadHistory(settings, SlotName(slot));
    if (slot == kSearchSlot || slot == kReplaceSlot) {
        // These two lists are kept in alphabetical order as they are read.
        std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }
    // This is tested before the template is put in, so the presets also show when the template is
    // the first text ever used.
    if (slot == 4 && list.isEmpty()) {
        list = CategoryPresets();
    }
    if (FindHistoryEntry(list, text) < 0) {
        list.prepend(text);
    }
    return list;
}

void UpdateHistory(QStringList &list, const QString &text, int maximum)
{
    const qsizetype found = FindHistoryEntry(list, text);
    // Once the list is full its size holds: with 20 entries and a maximum of 20, either the old
    // copy or the last entry makes room for the new first one.
    if (found >= 0) {
        list.removeAt(found);
    } else if (list.size() == maximum) {
        list.removeLast();
    }
    list.prepend(text);
}

void StoreHistory(SettingsStore &settings, const QString &section, const QStringList &list)
{
    // Without this, a list that shrank from five entries to three would leave "04" and "05"
    // behind, and LoadHistory() would read them again.
    settings.DeleteSection(section);
    int n = 0;
    for (const QString &entry : list) {
        if (!IsBlankEntry(entry)) {
            // The number rises only for entries that are written, so a skipped blank leaves no
            // gap.
            settings.WriteString(section, EntryName(++n), entry);
        }
    }
}

bool ShouldRecordHistory(int slot, bool previewed, const QString &text)
{
    return slot >= kSearchSlot || (previewed && !text.isEmpty());
}

} // namespace qm::editor
