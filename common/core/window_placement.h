// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class SettingsStore;

namespace qm::common {

/// One control's place in a window's client area, in pixels.
struct ControlPlacement
{
    int id = 0;
    QRect rect;

    bool operator==(const ControlPlacement &) const = default;
};

/// The rectangle of control `id` in `layout`; a null rectangle when it is not there.
QRect PlacementOf(const QList<ControlPlacement> &layout, int id);

/// Where a window opens.
struct WindowPlacement
{
    /// Outer rectangle (frame included) in screen pixels.
    QRect frame;
    /// The window opens maximized; `frame` is then its normal place.
    bool maximized = false;

    bool operator==(const WindowPlacement &) const = default;
};

/// The value names, in section "Settings", that hold one window's outer position and size.
struct PlacementKeys
{
    QString x;
    QString y;
    QString width;
    QString height;
};

/// Reads a window's place. Each missing value defaults to the matching edge or size of
/// `centred` plus one; the size is raised to at least `minimum`. A negative position (what a
/// maximized or minimized window leaves behind) opens the window maximized, over `centred`.
WindowPlacement RestoreWindowPlacement(const SettingsStore &settings, const PlacementKeys &keys,
                                       QSize minimum, const QRect &centred);

/// Records the outer position (a negative one reopens the window maximized).
void StoreWindowPosition(SettingsStore &settings, const PlacementKeys &keys, QPoint topLeft);
/// Records the outer size.
void StoreWindowSize(SettingsStore &settings, const PlacementKeys &keys, QSize size);

} // namespace qm::common
