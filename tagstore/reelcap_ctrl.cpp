// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/reelcap_ctrl.h"

// Placeholder until the AVI reader and writer land: reads nothing, writes nothing.

CReelcapctrl::CReelcapctrl() = default;
CReelcapctrl::~CReelcapctrl() = default;

void CReelcapctrl::FileName(const std::filesystem::path &path)
{
    m_path = path;
}

std::u16string CReelcapctrl::GetTitle() { return {}; }
std::u16string CReelcapctrl::GetAuthor() { return {}; }
std::u16string CReelcapctrl::GetCopyright() { return {}; }
std::u16string CReelcapctrl::GetComment() { return {}; }
std::u16string CReelcapctrl::GetCategory() { return {}; }
std::u16string CReelcapctrl::GetGenre() { return {}; }

bool CReelcapctrl::SetTags(const std::u16string &, const std::u16string &, const std::u16string &,
                           const std::u16string &, const std::u16string &, const std::u16string &,
                           bool)
{
    m_lastError = "Writing tags is not available yet.";
    return false;
}

std::string_view CReelcapctrl::Version()
{
    return "0.0.0";
}
