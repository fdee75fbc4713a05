// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/apply_placements.h"

#include <QWidget>

namespace qm::common {

// Looks up each layout entry among the window's direct children by its number as object name, and
// sets the child's geometry to the entry's rectangle, passed through `adjust` if there is one.
void ApplyPlacements(QWidget &window, const QList<ControlPlacement> &layout,
                     const std::function<QRect(QWidget &, QRect)> &adjust)
{
    for (const ControlPlacement &placement : layout) {
        auto *control =
            window.findChild<QWidget *>(QString::number(placement.id), Qt::FindDirectChildrenOnly);
        if (control != nullptr) {
            control->setGeometry(adjust ? adjust(*control, placement.rect) : placement.rect);
        }
    }
}

} // namespace qm::common
