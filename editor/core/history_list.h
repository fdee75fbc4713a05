// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_set.h"

#include <QString>
#include <QStringList>

class SettingsStore;

namespace qm::editor {

/// The editor's history slots: one per tag field in TagSet order, then Search and Replace.
inline constexpr int kSearchSlot = qm::tagstore::kFieldCount;
inline constexpr int kReplaceSlot = kSearchSlot + 1;
inline constexpr int kSlotCount = kReplaceSlot + 1;

/// Name of slot `slot` (0 to kSlotCount - 1): "Title" ... "Genre", "Search", "Replace". It names
/// the slot's history section and, for the six tags, the preview column's heading.
QString SlotName(int slot);

/// Most entries a slot's history list is trimmed to when a new text is added: 100 for
/// Category and Genre, 20 for the others.
int HistoryMaximum(int slot);

/// The 17 Category presets, in the order the list shows them.
QStringList CategoryPresets();

/// Index of the first entry equal to `text` ignoring letter case, or -1.
qsizetype FindHistoryEntry(const QStringList &list, const QString &text);

/// Reads the history stored in `section`: values "01", "02", ... until the first missing or
/// empty one; a value of exactly one space is skipped.
QStringList LoadHistory(const SettingsStore &settings, const QString &section);

/// The list slot `slot` shows when the editor opens with `text` as its template: the stored
/// history (sorted ignoring case for Search and Replace), the Category presets when the
/// Category history is empty, and `text` put first when no entry equals it ignoring case.
QStringList OpenHistory(const SettingsStore &settings, int slot, const QString &text);

/// Puts `text` first in `list`: an entry equal to it ignoring case is removed; when there is
/// none and the list holds exactly `maximum` entries, the last one is removed. A longer list
/// is never shortened.
void UpdateHistory(QStringList &list, const QString &text, int maximum);

/// Replaces the whole `section` with the entries of `list` that are neither empty nor one
/// space, stored as "01", "02", ... in list order.
void StoreHistory(SettingsStore &settings, const QString &section, const QStringList &list);

/// Whether closing the editor records the template of `slot` in its history: always for
/// Search and Replace, otherwise only for a non-empty template that a preview has used.
bool ShouldRecordHistory(int slot, bool previewed, const QString &text);

} // namespace qm::editor
