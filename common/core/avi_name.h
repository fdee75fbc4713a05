// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace qm::common {

/// True for a name or path that ends in ".avi", letter case ignored: cameras name their files
/// in upper case (MVI_0001.AVI). Such a name is listed as a video, and never overwritten by a
/// table. These three read the table of media names (MediaNames()).
bool IsAviName(QStringView name);

/// True for a name or path that ends in ".avi" in lower case: given on a command line, it names
/// a video whatever the file holds, where another letter case needs the file to be one.
bool IsLowerCaseAviName(QStringView name);

/// True when `head`, the first bytes of a file, is the header of an AVI file: a RIFF header of
/// form type "AVI " (12 bytes; fewer never are).
bool IsAviHeader(QByteArrayView head);

} // namespace qm::common
