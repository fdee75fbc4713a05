// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "editor/core/preview_model.h"

#include <QStringList>

namespace qm::test {

/// The cells of `column` of every row of the preview, top to bottom.
inline QStringList Column(const qm::editor::PreviewModel &model, int column)
{
    QStringList cells;
    for (int r = 0; r < model.rowCount(); ++r) {
        cells.append(model.Cell(r, column));
    }
    return cells;
}

} // namespace qm::test
