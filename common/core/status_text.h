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

/// The reason the tag store gave as `status` and `detail`, in the user's language: the
/// sentence of the detail, else of the status, with the system's error text (`note`, UTF-8)
/// after it for SystemError; for OwnWords the caller's own reason, `note`, as it is.
QString ReasonText(qm::tagstore::TagStatus status, qm::tagstore::TagDetail detail,
                   std::string_view note = {});
