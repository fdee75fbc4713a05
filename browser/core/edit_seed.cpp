// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/edit_seed.h"

#include "browser/core/tag_merge.h"

#include <QDateTime>

namespace qm::browser {

QString SeedTemplate(int slot, const QString &displayed, int year)
{
    const bool differs = displayed == kDiffers;
    switch (slot) {
    case 0:
        return differs || displayed.isEmpty() ? QStringLiteral("{F}") : displayed;
    case 2:
        return differs ? QStringLiteral("\u00A9 %1").arg(year) : displayed;
    case 4:
        return differs ? QStringLiteral("Movie") : displayed;
    default:
        return differs ? QString() : displayed;
    }
}

int CurrentLocalYear()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.isValid() ? now.date().year() : 0;
}

} // namespace qm::browser
