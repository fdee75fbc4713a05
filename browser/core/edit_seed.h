// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

namespace qm::browser {

/// The template "Edit Tag(s)" gives the editor for tag `slot` (0 Title ... 5 Genre) when the
/// main window shows `displayed` for it. A tag in which the selection differs (" ") gets a
/// fixed template: Title "{F}", Copyright "© <year>", Category "Movie", the others empty; an
/// empty Title also gets "{F}"; any other value is given unchanged.
QString SeedTemplate(int slot, const QString &displayed, int year);

/// The current year in local time; 0 when the local time cannot be determined.
int CurrentLocalYear();

} // namespace qm::browser
