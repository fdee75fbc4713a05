// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/main_layout.h"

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

const qm::common::PlacementKeys kMainPlacementKeys{
    QStringLiteral("Position X"), QStringLiteral("Position Y"), QStringLiteral("Size X"),
    QStringLiteral("Size Y")};

WindowPlacement RestorePlacement(const SettingsStore &settings, const QRect &centred)
{
    return qm::common::RestoreWindowPlacement(settings, kMainPlacementKeys,
                                              QSize(kMinWidth, kMinHeight), centred);
}

} // namespace qm::browser
