// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/outlined_flat_button.h"

#include <QPainter>

void COutlinedFlatButton::paintEvent(QPaintEvent *event)
{
    // The style paints first, so that the outlines lie on top.
    QPushButton::paintEvent(event);
    if (isFlat()) {
        QPainter painter(this);
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.setPen(palette().color(group, QPalette::Dark));
        // A one-pixel pen covers one pixel more than the rectangle's size: an 80-wide button
        // passes 79, and its right edge lands on column 79, still inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (hasFocus()) {
            painter.setPen(palette().color(group, QPalette::Highlight));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
}
