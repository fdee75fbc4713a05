// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/main_layout.h"

#include <algorithm>

namespace qm::browser {

// Computes the main window's geometry from plain numbers, without touching a widget.
// MainTemplateRect gives the default place that RestorePlacement can take as its fallback, and
// MainWindowLayout places the controls for a given client size.
QRect MainTemplateRect(int averageCharWidth, int lineHeight, const QRect &screen)
{
    // Multiplies before dividing to keep the fraction until the end: a character width of 7 gives
    // 434 * 7 / 4 = 759, while 7 / 4 first would give 434.
    QRect centred(QPoint(0, 0), QSize(434 * std::max(1, averageCharWidth) / 4,
                                      327 * std::max(1, lineHeight) / 8));
    centred.moveCenter(screen.center());
    return centred;
}

QList<ControlPlacement> MainWindowLayout(int cx, int cy)
{
    const int t = cx / 3;
    // Fields start at t + 100, so a full one ends at cx - 20 and a short one at cx - 120, 10
    // pixels left of the button at cx - 110.
    const int fieldWidth = cx - t - 120;
    // Fields beside the "Edit Tag(s)" button (the field table says which) leave room for it.
    const int shortFieldWidth = cx - t - 220;
    QList<ControlPlacement> layout = {
        {MainId::PathLabel, QRect(10, 10, 50, 20)},
        {MainId::PathText, QRect(60, 10, cx - 70, 20)},
        {MainId::FolderTree, QRect(10, 40, t - 10, cy - 50)},
        {MainId::FileList, QRect(t + 10, 40, cx - t - 20, cy - 240)},
        {MainId::TagGroup, QRect(t + 10, cy - 190, cx - t - 20, 180)},
    };
    // One row per tag field, caption then field, 25 pixels apart.
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        const qm::common::FieldInfo &field = qm::common::FieldAt(k);
        // Six rows run from cy - 170 to cy - 45; the last ends at cy - 25, level with the button's
        // lower edge.
        const int y = cy - 170 + 25 * k;
        layout.append({field.labelId, QRect(t + 20, y, 75, 20)});
        layout.append(
            {field.controlId,
             QRect(t + 100, y, field.besideEditButton ? shortFieldWidth : fieldWidth, 20)});
    }
    layout.append({MainId::EditTags, QRect(cx - 110, cy - 70, 90, 45)});
    return layout;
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
