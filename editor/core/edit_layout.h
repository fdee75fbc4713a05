// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QList>
#include <QRect>

class SettingsStore;

namespace qm::editor {

/// Smallest outer size of the edit dialog, in pixels.
inline constexpr int kEditMinWidth = 600;
inline constexpr int kEditMinHeight = 500;

/// Where one control of the edit dialog goes, in client pixels. Combo boxes get the height of
/// their closed box plus drop-down list (200); a widget applying it uses its own box height.
struct ControlPlace
{
    int id;
    QRect rect;

    bool operator==(const ControlPlace &) const = default;
};

/// Places every control of the edit dialog for a client area of cx by cy pixels.
QList<ControlPlace> EditLayout(int cx, int cy);

/// The place of control `id` in `layout`, or a null rectangle.
QRect PlaceOf(const QList<ControlPlace> &layout, int id);

/// How the edit dialog opens.
struct RestoredGeometry
{
    /// Opens maximized (a stored position below 0); `frame` is then not applied.
    bool maximized = false;
    /// Outer window rectangle in screen pixels.
    QRect frame;

    bool operator==(const RestoredGeometry &) const = default;
};

/// The geometry restored from "Position X1", "Position Y1", "Size X1" and "Size Y1" of
/// section "Settings". `centred` is the outer rectangle of the window centred on its parent;
/// each missing value defaults to its coordinate plus 1, and the size is at least 600 by 500.
RestoredGeometry RestoreEditGeometry(const SettingsStore &settings, const QRect &centred);

/// Records the outer position (every move) and size (every layout).
void StoreEditPosition(SettingsStore &settings, QPoint topLeft);
void StoreEditSize(SettingsStore &settings, QSize size);

} // namespace qm::editor
