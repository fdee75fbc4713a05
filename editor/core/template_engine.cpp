// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/template_engine.h"

// Placeholder until the engine lands: templates come back as typed.

namespace qm::editor {

QString ExpandTemplate(const ExpansionSettings &settings, int field, const QString &,
                       int, const OldValueSource &)
{
    return settings.templates[field];
}

QString BaseName(const QString &listedName)
{
    const qsizetype dot = listedName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? listedName : listedName.left(dot);
}

} // namespace qm::editor
