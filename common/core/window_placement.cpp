// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/window_placement.h"

#include "common/core/settings_store.h"

#include <algorithm>

namespace qm::common {

namespace {

// Reads and writes a window's outer place as four integers in one settings section, and looks up
// control rectangles in a layout.
const QString kSection = QStringLiteral("Settings");

} // namespace

QRect PlacementOf(const QList<ControlPlacement> &layout, int id)
{
    const auto it = std::find_if(layout.begin(), layout.end(),
                                 [id](const ControlPlacement &p) { return p.id == id; });
    return it == layout.end() ? QRect() : it->rect;
}

WindowPlacement RestoreWindowPlacement(const SettingsStore &settings, const PlacementKeys &keys,
                                       QSize minimum, const QRect &centred)
{
    // With nothing stored, a `centred` of 800 x 600 at (100, 50) gives position (101, 51) and size
    // 801 x 601.
    const int x = settings.GetInt(kSection, keys.x, centred.left() + 1);
    const int y = settings.GetInt(kSection, keys.y, centred.top() + 1);
    const int width =
        std::max(settings.GetInt(kSection, keys.width, centred.width() + 1), minimum.width());
    const int height =
        std::max(settings.GetInt(kSection, keys.height, centred.height() + 1), minimum.height());
    // One negative coordinate is enough, and the stored size is then ignored in favour of
    // `centred`.
    if (x < 0 || y < 0) {
        return WindowPlacement{centred, true};
    }
    return WindowPlacement{QRect(x, y, width, height), false};
}

void StoreWindowPosition(SettingsStore &settings, const PlacementKeys &keys, QPoint topLeft)
{
    settings.WriteInt(kSection, keys.x, topLeft.x());
    settings.WriteInt(kSection, keys.y, topLeft.y());
}

// Separate from the position, so that a caller can record one and leave the other as stored.
void StoreWindowSize(SettingsStore &settings, const PlacementKeys &keys, QSize size)
{
    settings.WriteInt(kSection, keys.width, size.width());
    settings.WriteInt(kSection, keys.height, size.height());
}

} // namespace qm::common
