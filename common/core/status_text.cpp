// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/status_text.h"

#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>

namespace {

using qm::tagstore::TagDetail;
using qm::tagstore::TagStatus;

// The tag store words its outcomes in English (it has no Qt) and marks those texts for
// translation in context "StatusText": they are translated here by that very text.
QString Translated(std::string_view english)
{
    return QCoreApplication::translate("StatusText", std::string(english).c_str());
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString StatusText(TagStatus status)
{
    return Translated(qm::tagstore::DescribeStatus(status));
}

QString LastErrorText(const CReelcapctrl &tagCtrl)
{
    if (qm::tagstore::Succeeded(tagCtrl.LastStatus()))
        return {};
    return ReasonText(tagCtrl.LastStatus(), tagCtrl.LastDetail(), tagCtrl.LastNote());
}

QString ReasonText(TagStatus status, TagDetail detail, std::string_view note)
{
    // The note is the system's or the caller's text, shown as it comes.
    if (detail == TagDetail::OwnWords && !note.empty())
        return FromUtf8(note);
    if (detail == TagDetail::SystemError && !note.empty())
        return StatusText(status) + QStringLiteral(" (") + FromUtf8(note) + QLatin1Char(')');
    const std::string_view words = qm::tagstore::DescribeDetail(detail);
    if (words.empty())
        return StatusText(status);
    if (qm::tagstore::IsIndexProblem(detail))
        return Translated(qm::tagstore::IndexDamagedFrame()).arg(Translated(words));
    if (qm::tagstore::TakesNote(detail))
        return Translated(words).arg(FromUtf8(note));
    return Translated(words);
}
