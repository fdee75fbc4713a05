// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/avi_name.h"

#include "common/core/media_name.h"

namespace qm::common {
namespace {

/// True when `row` is the row of AVI files.
bool IsAviRow(const MediaName *row)
{
    return row != nullptr && row->formType == QByteArrayView("AVI ");
}

} // namespace

bool IsAviName(QStringView name)
{
    return IsAviRow(MediaNameOf(name, Qt::CaseInsensitive));
}

bool IsLowerCaseAviName(QStringView name)
{
    return IsAviRow(MediaNameOf(name, Qt::CaseSensitive));
}

bool IsAviHeader(QByteArrayView head)
{
    return IsAviRow(MediaNameOfHeader(head));
}

} // namespace qm::common
