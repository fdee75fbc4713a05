// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/edit_layout.h"

#include "common/core/field_table.h"

namespace qm::editor {

namespace {

// Works out where the edit dialog's controls go and keeps its window position and size in the
// settings. EditLayout is plain arithmetic on the client size: shared widths first, then the tag
// fields from kFields, then the fixed controls. The restore and store functions use these same
// four keys, so a stored geometry is found again.
const qm::common::PlacementKeys kEditPlacementKeys{
    QStringLiteral("Position X1"), QStringLiteral("Position Y1"), QStringLiteral("Size X1"),
    QStringLiteral("Size Y1")};

} // namespace

QList<qm::common::ControlPlacement> EditLayout(int cx, int cy)
{
    // Every division truncates toward zero, as C++ integer division does.
    const int h = cx / 2;
    const int t = cx / 3;
    // 1031 and 1032 share the width: 10 + t + 5 + g + 10 gives cx, less what the divisions drop.
    // For cx = 600, t is 200 and g is 375, so 1032 ends at 590.
    const int g = (2 * cx) / 3 - 25;
    const int l = (t - 15) / 2 - 5;
    // The last w-based box, 1022, ends at t + l + 3w + 209. As l + 3w is at most g - 200, that
    // stays inside 1032: for cx = 600, l = 87 and w = 29 put it at 583 against 590.
    const int w = (g - l - 200) / 3;
    const int a = (cx - 25) / 2;
    const int c = (a - 15) / 2;
    // The tag fields, one row 30 pixels apart: the check boxes on the left first, then their
    // template boxes, then the fields in the right half of a row.
    const auto rowTop = [](const qm::common::FieldInfo &field) { return 10 + 30 * field.editRow; };
    QList<qm::common::ControlPlacement> layout;
    for (const qm::common::FieldInfo &field : qm::common::kFields) {
        if (field.editSpan != qm::common::EditSpan::RightHalf) {
            layout.append({field.labelId, QRect(10, rowTop(field), 100, 20)});
        }
    }
    for (const qm::common::FieldInfo &field : qm::common::kFields) {
        if (field.editSpan != qm::common::EditSpan::RightHalf) {
            // A whole row ends 10 pixels from the right edge, a left half 10 short of the middle:
            // 590 and 290 for cx = 600.
            const int width = field.editSpan == qm::common::EditSpan::Whole ? cx - 125 : h - 125;
            layout.append({field.controlId, QRect(115, rowTop(field), width, 200)});
        }
    }
    for (const qm::common::FieldInfo &field : qm::common::kFields) {
        if (field.editSpan == qm::common::EditSpan::RightHalf) {
            layout.append({field.labelId, QRect(h + 15, rowTop(field), 80, 20)});
            layout.append({field.controlId, QRect(h + 100, rowTop(field), h - 110, 200)});
        }
    }
    // 1030 takes the height left over: it ends at cy - 45, 8 pixels above control 1, and needs cy
    // above 345.
    layout += {
        {1031, QRect(10, 155, t, 50)},
        {1048, QRect(18, 175, t - 16, 200)},
        {1032, QRect(t + 15, 155, g, 50)},
        {1018, QRect(t + 23, 169, l, 30)},
        {1025, QRect(t + l + 28, 174, 50, 20)},
        {1019, QRect(t + l + 80, 174, w, 20)},
        {1024, QRect(t + l + w + 85, 174, 50, 20)},
        {1020, QRect(t + l + w + 137, 174, w, 20)},
        {1023, QRect(t + l + 2 * w + 142, 174, 50, 20)},
        {1022, QRect(t + l + 2 * w + 194, 174, w + 15, 200)},
        {1034, QRect(10, 207, a, 85)},
        {1036, QRect(16, 221, c + 10, 30)},
        {1037, QRect(16, 255, c + 10, 30)},
        {1016, QRect(c + 30, 221, c - 12, 30)},
        {1017, QRect(c + 30, 255, c - 12, 30)},
        {1033, QRect(a + 15, 207, a, 85)},
        {1026, QRect(a + 23, 228, 50, 22)},
        {1027, QRect(a + 80, 228, a - 75, 200)},
        {1028, QRect(a + 23, 258, 50, 22)},
        {1029, QRect(a + 80, 258, a - 75, 200)},
        {1030, QRect(10, 300, cx - 20, cy - 345)},
        {1, QRect((cx - 100) / 2, cy - 37, 100, 30)},
    };
    return layout;
}

qm::common::WindowPlacement RestoreEditGeometry(const SettingsStore &settings, const QRect &centred)
{
    return qm::common::RestoreWindowPlacement(settings, kEditPlacementKeys,
                                              QSize(kEditMinWidth, kEditMinHeight), centred);
}

void StoreEditPosition(SettingsStore &settings, QPoint topLeft)
{
    qm::common::StoreWindowPosition(settings, kEditPlacementKeys, topLeft);
}

void StoreEditSize(SettingsStore &settings, QSize size)
{
    qm::common::StoreWindowSize(settings, kEditPlacementKeys, size);
}

} // namespace qm::editor
