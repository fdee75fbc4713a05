// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/avi_name.h"

#include <QLatin1StringView>

namespace qm::common {

bool IsAviName(QStringView name)
{
    return name.endsWith(QLatin1StringView(".avi"), Qt::CaseInsensitive);
}

bool IsLowerCaseAviName(QStringView name)
{
    return name.endsWith(QLatin1StringView(".avi"), Qt::CaseSensitive);
}

bool IsAviHeader(QByteArrayView head)
{
    return head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "AVI ";
}

} // namespace qm::common
