// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/window_placement.h"

#include <functional>

class QWidget;

namespace qm::common {

/// Gives every direct child of `window` named by a control number in `layout` (its object
/// name is the number) its rectangle. `adjust`, when given, may change a rectangle before it
/// is applied; controls not in the window are passed over.
void ApplyPlacements(QWidget &window, const QList<ControlPlacement> &layout,
                     const std::function<QRect(QWidget &, QRect)> &adjust = {});

} // namespace qm::common
