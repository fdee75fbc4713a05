// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_status.h"

#include <QString>

class CReelcapctrl;

/// The sentence shown to the user for a tag store outcome.
QString StatusText(qm::tagstore::TagStatus status);

/// Why the last read or write of `tagCtrl` failed, as shown to the user; empty after success.
QString LastErrorText(const CReelcapctrl &tagCtrl);
