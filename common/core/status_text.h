// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_status.h"

#include <QString>

#include <string_view>

class CReelcapctrl;

/// The sentence shown to the user for a tag store outcome, in the user's language (the tag
/// store's own English sentence where no translation is installed).
QString StatusText(qm::tagstore::TagStatus status);

/// Why the last read or write of `tagCtrl` failed, as shown to the user; empty after success.
QString LastErrorText(const CReelcapctrl &tagCtrl);

/// A reason the tag store gave for `status` (UTF-8), in the user's language: its sentence for
/// the status, with any detail after it, and its other fixed reasons are translated; a reason
/// it does not know stays as it is. Empty for an empty reason.
QString ReasonText(qm::tagstore::TagStatus status, std::string_view reason);
