// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "editor/core/preview_model.h"
#include "editor/core/template_engine.h"

#include <QStringList>

#include <array>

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

/// Settings with the six templates `texts`, in field order, and every other setting as it
/// starts.
inline qm::editor::ExpansionSettings Templates(const std::array<const char *, 6> &texts)
{
    qm::editor::ExpansionSettings settings;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        settings.templates[k] = QString::fromUtf8(texts[k]);
    }
    return settings;
}

} // namespace qm::test
