// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/main_layout.h"

#include "common/core/settings_store.h"

#include <algorithm>

namespace qm::browser {

QList<ControlPlacement> MainWindowLayout(int cx, int cy)
{
    const int t = cx / 3;
    const int fieldWidth = cx - t - 120;
    // Category and Genre leave room for the "Edit Tag(s)" button on their right.
    const int shortFieldWidth = cx - t - 220;
    return {
        {MainId::PathLabel, QRect(10, 10, 50, 20)},
        {MainId::PathText, QRect(60, 10, cx - 70, 20)},
        {MainId::FolderTree, QRect(10, 40, t - 10, cy - 50)},
        {MainId::FileList, QRect(t + 10, 40, cx - t - 20, cy - 240)},
        {MainId::TagGroup, QRect(t + 10, cy - 190, cx - t - 20, 180)},
        {MainId::TitleLabel, QRect(t + 20, cy - 170, 75, 20)},
        {MainId::Title, QRect(t + 100, cy - 170, fieldWidth, 20)},
        {MainId::AuthorLabel, QRect(t + 20, cy - 145, 75, 20)},
        {MainId::Author, QRect(t + 100, cy - 145, fieldWidth, 20)},
        {MainId::CopyrightLabel, QRect(t + 20, cy - 120, 75, 20)},
        {MainId::Copyright, QRect(t + 100, cy - 120, fieldWidth, 20)},
        {MainId::CommentLabel, QRect(t + 20, cy - 95, 75, 20)},
        {MainId::Comment, QRect(t + 100, cy - 95, fieldWidth, 20)},
        {MainId::CategoryLabel, QRect(t + 20, cy - 70, 75, 20)},
        {MainId::Category, QRect(t + 100, cy - 70, shortFieldWidth, 20)},
        {MainId::GenreLabel, QRect(t + 20, cy - 45, 75, 20)},
        {MainId::Genre, QRect(t + 100, cy - 45, shortFieldWidth, 20)},
        {MainId::EditTags, QRect(cx - 110, cy - 70, 90, 45)},
    };
}

QRect PlacementOf(const QList<ControlPlacement> &layout, int id)
{
    const auto it = std::find_if(layout.begin(), layout.end(),
                                 [id](const ControlPlacement &p) { return p.id == id; });
    return it == layout.end() ? QRect() : it->rect;
}

WindowPlacement RestorePlacement(const SettingsStore &settings, const QRect &centred)
{
    const QString section = QStringLiteral("Settings");
    const int x = settings.GetInt(section, QStringLiteral("Position X"), centred.left() + 1);
    const int y = settings.GetInt(section, QStringLiteral("Position Y"), centred.top() + 1);
    const int width = std::max(
        settings.GetInt(section, QStringLiteral("Size X"), centred.width() + 1), kMinWidth);
    const int height = std::max(
        settings.GetInt(section, QStringLiteral("Size Y"), centred.height() + 1), kMinHeight);
    if (x < 0 || y < 0) {
        // A negative position is what a maximized or minimized window leaves behind: open
        // maximized, with the centred place as the normal one.
        return WindowPlacement{centred, true};
    }
    return WindowPlacement{QRect(x, y, width, height), false};
}

} // namespace qm::browser
