// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/status_text.h"

#include "tagstore/reelcap_ctrl.h"

QString StatusText(qm::tagstore::TagStatus status)
{
    const std::string_view text = qm::tagstore::DescribeStatus(status);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LastErrorText(const CReelcapctrl &tagCtrl)
{
    // The tag store words its reasons in UTF-8; some carry a detail such as a path.
    return QString::fromStdString(tagCtrl.LastError());
}
