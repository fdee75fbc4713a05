// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/reelcap_ctrl.h"

#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"

using qm::tagstore::Field;
using qm::tagstore::TagSet;
using qm::tagstore::TagStatus;

namespace {

// Files remembered by the read cache; enough for a folder shown in the preview.
constexpr std::size_t kCacheFiles = 4096;

} // namespace

CReelcapctrl::CReelcapctrl() : CReelcapctrl(qm::tagstore::SystemFileOps())
{}

CReelcapctrl::CReelcapctrl(qm::tagstore::FileOps &ops) : m_ops(ops)
{}

CReelcapctrl::~CReelcapctrl() = default;

void CReelcapctrl::FileName(const std::filesystem::path &path)
{
    m_path = path;
    m_checked = false;
}

void CReelcapctrl::SetFallbackCodePage(unsigned codePage)
{
    m_codePage = codePage;
    m_cache.clear();
}

const TagSet &CReelcapctrl::Load()
{
    // The file is looked at once per selection; further getters use what was found.
    if (m_checked) {
        if (const auto it = m_cache.find(m_path); it != m_cache.end())
            return it->second.tags;
    }
    qm::tagstore::FileInfo info;
    if (const std::error_code ec = m_ops.StatPath(m_path, info)) {
        m_cache.erase(m_path);
        m_lastStatus = qm::tagstore::StatusOfOpenError(ec);
        if (m_lastStatus == TagStatus::ReadOnly)
            m_lastStatus = TagStatus::ReadFailed;
        m_lastError = std::string(qm::tagstore::DescribeStatus(m_lastStatus));
        return m_empty;
    }
    auto it = m_cache.find(m_path);
    if (it == m_cache.end() || it->second.device != info.device || it->second.inode != info.inode ||
        it->second.size != info.size || it->second.mtimeNs != info.mtimeNs) {
        if (m_cache.size() >= kCacheFiles)
            m_cache.clear();
        const qm::tagstore::ReadResult read = qm::tagstore::ReadAviTags(m_ops, m_path, m_codePage);
        CacheEntry entry{info.device,
                         info.inode,
                         info.size,
                         info.mtimeNs,
                         read.tags,
                         read.status,
                         read.status == TagStatus::ReadDamaged ? std::string() : read.detail};
        it = m_cache.insert_or_assign(m_path, std::move(entry)).first;
    }
    m_lastStatus = it->second.status;
    m_lastError = it->second.error;
    m_checked = true;
    return it->second.tags;
}

std::u16string CReelcapctrl::GetTitle()
{
    return Load()[Field::Title];
}
std::u16string CReelcapctrl::GetAuthor()
{
    return Load()[Field::Author];
}
std::u16string CReelcapctrl::GetCopyright()
{
    return Load()[Field::Copyright];
}
std::u16string CReelcapctrl::GetComment()
{
    return Load()[Field::Comment];
}
std::u16string CReelcapctrl::GetCategory()
{
    return Load()[Field::Category];
}
std::u16string CReelcapctrl::GetGenre()
{
    return Load()[Field::Genre];
}
TagSet CReelcapctrl::GetTags()
{
    return Load();
}

bool CReelcapctrl::SetTags(const std::u16string &title, const std::u16string &author,
                           const std::u16string &copyright, const std::u16string &category,
                           const std::u16string &genre, const std::u16string &comment, bool)
{
    TagSet tags;
    tags[Field::Title] = title;
    tags[Field::Author] = author;
    tags[Field::Copyright] = copyright;
    tags[Field::Comment] = comment;
    tags[Field::Category] = category;
    tags[Field::Genre] = genre;
    qm::tagstore::WriteOptions options;
    options.fallbackCodePage = m_codePage;
    const qm::tagstore::WriteResult result =
        qm::tagstore::WriteAviTags(m_ops, m_path, tags, options);
    m_cache.erase(m_path);
    m_checked = false;
    m_lastStatus = result.status;
    m_lastError = result.detail;
    return qm::tagstore::Succeeded(result.status);
}

std::string_view CReelcapctrl::Version()
{
    return "1.0.0";
}
