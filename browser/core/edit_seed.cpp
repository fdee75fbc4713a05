// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/core/edit_seed.h"

#include "browser/core/tag_merge.h"
#include "common/core/field_table.h"

#include <QDateTime>

namespace qm::browser {

QString SeedTemplate(int slot, const QString &displayed, int year)
{
    const bool differs = displayed == kDiffers;
    // A Title without a value gets its fixed template too: every file needs one.
    if (differs || (slot == 0 && displayed.isEmpty())) {
        return qm::common::FixedTemplate(slot, year);
    }
    return displayed;
}

int CurrentLocalYear()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.isValid() ? now.date().year() : 0;
}

} // namespace qm::browser
