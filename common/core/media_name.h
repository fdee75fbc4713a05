// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

#include <span>

namespace qm::common {

/// A kind of media file as its name and its first bytes tell it: the name's extension and the
/// form type of the RIFF chunk the file starts with.
struct MediaName
{
    QLatin1StringView extension; ///< with the dot, in lower case: ".avi"
    QByteArrayView formType;     ///< four bytes: "AVI "
};

/// Every kind of media file we know by name, one row each.
std::span<const MediaName> MediaNames();

/// The row whose extension ends `name` (a name or a path), letter case compared as
/// `sensitivity` says; nullptr when none.
const MediaName *MediaNameOf(QStringView name,
                             Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

/// The row of the form type that `head`, the first bytes of a file, names in its RIFF header
/// (12 bytes; fewer never name one); nullptr when none.
const MediaName *MediaNameOfHeader(QByteArrayView head);

} // namespace qm::common
