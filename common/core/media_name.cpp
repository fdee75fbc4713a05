// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/media_name.h"

namespace qm::common {
namespace {

// Recognises media files by matching a name's ending or a RIFF header against one table, which
// both lookups scan in order. The pointers they return refer to this static table and stay valid.
constexpr MediaName kMediaNames[] = {
    {QLatin1StringView(".avi"), QByteArrayView("AVI ")},
};

} // namespace

std::span<const MediaName> MediaNames()
{
    return kMediaNames;
}

const MediaName *MediaNameOf(QStringView name, Qt::CaseSensitivity sensitivity)
{
    for (const MediaName &row : kMediaNames) {
        if (name.endsWith(row.extension, sensitivity))
            return &row;
    }
    return nullptr;
}

const MediaName *MediaNameOfHeader(QByteArrayView head)
{
    // "RIFF" fills bytes 0 to 3, the chunk size 4 to 7 and the form type 8 to 11; sliced() needs
    // all 12 present.
    if (head.size() < 12 || !head.startsWith("RIFF"))
        return nullptr;
    const QByteArrayView formType = head.sliced(8, 4);
    for (const MediaName &row : kMediaNames) {
        if (formType == row.formType)
            return &row;
    }
    return nullptr;
}

} // namespace qm::common
