// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/field_table.h"
#include "common/core/window_placement.h"

class SettingsStore;

namespace qm::browser {

/// Control numbers of the main window; each widget carries its number as object name. The
/// tag fields and their captions take theirs from the field table.
namespace MainId {
inline constexpr int FolderTree = 1001;
inline constexpr int FileList = 1002;
inline constexpr int EditTags = 1003;
inline constexpr int TagGroup = 1004;
inline constexpr int PathLabel = 1011;
inline constexpr int PathText = 1012;
} // namespace MainId

/// The smallest outer size of the main window, in pixels.
inline constexpr int kMinWidth = 800;
inline constexpr int kMinHeight = 606;

/// Width of the file list's "Size" column, in pixels.
inline constexpr int kSizeColumnWidth = 80;

using qm::common::ControlPlacement;
using qm::common::PlacementOf;
using qm::common::WindowPlacement;

/// Where every control of the main window goes for a client area of `cx` by `cy` pixels.
/// The tree takes the left third (t = cx / 3); the file list and the tag fields the rest.
QList<ControlPlacement> MainWindowLayout(int cx, int cy);

/// The main window's own place before any is restored: 434 by 327 dialog units of a font
/// whose average character is `averageCharWidth` and whose line is `lineHeight` pixels (each
/// taken as at least 1), centred on `screen`.
QRect MainTemplateRect(int averageCharWidth, int lineHeight, const QRect &screen);

/// Where the main window's place is kept in section "Settings".
extern const qm::common::PlacementKeys kMainPlacementKeys;

/// Reads "Position X", "Position Y", "Size X" and "Size Y" of section "Settings". Each missing
/// value defaults to the matching edge or size of `centred` plus one; the size is raised to
/// at least 800 by 606. A negative position opens the window maximized, over `centred`.
WindowPlacement RestorePlacement(const SettingsStore &settings, const QRect &centred);

} // namespace qm::browser
