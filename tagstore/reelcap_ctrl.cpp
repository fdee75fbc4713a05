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
    // Cleared even when the same path is selected again, so that the next Load() looks at the file
    // anew. The last status stays that of the earlier call until then.
    m_checked = false;
}

void CReelcapctrl::SetFallbackCodePage(unsigned codePage)
{
    m_codePage = codePage;
    // The remembered tags were decoded with the old page. Emptying the cache is enough to have the
    // selected file read again, since Load() wants an entry as well as `m_checked`.
    m_cache.clear();
}

// Every getter and Read() come through here. The result is null only when the file could not be
// looked at; a read that failed otherwise is remembered and returned like a good one, so callers
// check its status. The pointer leads into `m_cache` and must not be kept past a call that may
// erase or clear entries.
const CReelcapctrl::CacheEntry *CReelcapctrl::Load()
{
    // The file is looked at once per selection; further getters use what was found.
    const std::filesystem::path::string_type &key = m_path.native();
    auto it = m_cache.find(key);
    // The last status needs no refresh on this path: Finish() and Unreadable() both drop the entry
    // when they replace it.
    if (m_checked && it != m_cache.end())
        return &it->second;
    if (it != m_cache.end()) {
        // Known: one look at the name tells whether it is still the file that was read.
        qm::tagstore::FileInfo info;
        if (const std::error_code ec = m_ops.StatPath(m_path, info))
            return Unreadable(ec);
        // Size and time show a file changed in place; device and inode show another file put under
        // the same name. The outdated entry stays in the map until it is replaced below or erased
        // by Unreadable().
        if (it->second.device != info.device || it->second.inode != info.inode ||
            it->second.size != info.size || it->second.mtimeNs != info.mtimeNs)
            it = m_cache.end();
    }
    if (it == m_cache.end()) {
        // Not known, or changed: read. What the read saw keys the entry, so a first read
        // looks at the file no more than the read itself does.
        if (m_cache.size() >= kCacheFiles)
            m_cache.clear();
        // Held by a shared pointer, so that a result handed out by Read() outlives its cache
        // entry.
        auto read = std::make_shared<const qm::tagstore::ReadResult>(
            qm::tagstore::ReadAviTags(m_ops, m_path, m_codePage, m_lockWaitStop));
        if (read->status == TagStatus::NotFound)
            return Unreadable(std::make_error_code(std::errc::no_such_file_or_directory));
        CacheEntry entry{read->stamp.device, read->stamp.inode, read->stamp.size,
                         read->stamp.mtimeNs, read};
        if (!qm::tagstore::Succeeded(read->status)) {
            // Keyed by a look at the name, so that it is not read again while unchanged.
            qm::tagstore::FileInfo info;
            if (const std::error_code ec = m_ops.StatPath(m_path, info))
                return Unreadable(ec);
            entry = CacheEntry{info.device, info.inode, info.size, info.mtimeNs, read};
        }
        // Must overwrite: a changed file still has its old entry under this key, which a plain
        // insert would keep.
        it = m_cache.insert_or_assign(key, std::move(entry)).first;
    }
    m_lastStatus = it->second.read->status;
    m_lastDetail = it->second.read->detail;
    // A note left by a failed write must not show up beside the status of this read.
    m_lastNote.clear();
    m_checked = true;
    return &it->second;
}

const CReelcapctrl::CacheEntry *CReelcapctrl::Unreadable(std::error_code ec)
{
    // With the entry gone, the next getter looks at the file again even if `m_checked` is still
    // set, so a file that comes back is noticed.
    m_cache.erase(m_path.native());
    m_lastStatus = qm::tagstore::StatusOfOpenError(ec);
    // Only Load() ends here, and it was reading, so a status about writing would not fit.
    if (m_lastStatus == TagStatus::ReadOnly)
        m_lastStatus = TagStatus::ReadFailed;
    m_lastDetail = qm::tagstore::TagDetail::None;
    m_lastNote.clear();
    return nullptr;
}

std::shared_ptr<const qm::tagstore::ReadResult> CReelcapctrl::Read()
{
    const CacheEntry *entry = Load();
    return entry != nullptr ? entry->read : nullptr;
}

// This and the five getters below each copy the whole TagSet to keep one field; GetTags() is
// cheaper for several. The first call after FileName() looks at the file, the others use what it
// found.
std::u16string CReelcapctrl::GetTitle()
{
    return GetTags()[Field::Title];
}
std::u16string CReelcapctrl::GetAuthor()
{
    return GetTags()[Field::Author];
}
std::u16string CReelcapctrl::GetCopyright()
{
    return GetTags()[Field::Copyright];
}
std::u16string CReelcapctrl::GetComment()
{
    return GetTags()[Field::Comment];
}
std::u16string CReelcapctrl::GetCategory()
{
    return GetTags()[Field::Category];
}
std::u16string CReelcapctrl::GetGenre()
{
    return GetTags()[Field::Genre];
}
TagSet CReelcapctrl::GetTags()
{
    const CacheEntry *entry = Load();
    return entry != nullptr ? entry->read->tags : TagSet();
}

std::optional<qm::tagstore::TagStamp> CReelcapctrl::GetStamp()
{
    const CacheEntry *entry = Load();
    // An entry alone is not enough, as failed reads are remembered too.
    return entry != nullptr && qm::tagstore::Succeeded(entry->read->status)
               ? std::optional(entry->read->stamp)
               : std::nullopt;
}

// Goes past Load(), so neither the selection nor the last status changes, and the stamp may be
// older than the file.
std::optional<qm::tagstore::TagStamp>
CReelcapctrl::CachedStamp(const std::filesystem::path &path) const
{
    const auto it = m_cache.find(path.native());
    return it != m_cache.end() && qm::tagstore::Succeeded(it->second.read->status)
               ? std::optional(it->second.read->stamp)
               : std::nullopt;
}

void CReelcapctrl::Forget(const std::filesystem::path &path)
{
    m_cache.erase(path.native());
    // Paths are compared as spelled, like the cache keys: a second spelling of the same file has
    // its own entry, which stays.
    if (path.native() == m_path.native())
        m_checked = false;
}

// Fields are set by name because the arguments come in another order than the getters. No stamp is
// passed on, so unlike RestoreInfoItems() this does not ask that the file still match an earlier
// read.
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
    return Finish(qm::tagstore::WriteAviTags(m_ops, m_path, tags, OptionsForWrite(std::nullopt)));
}

qm::tagstore::WriteOptions
CReelcapctrl::OptionsForWrite(const std::optional<qm::tagstore::TagStamp> &stamp) const
{
    // Options not set here, such as `minReserve` and `shiftAlignment`, keep their defaults.
    qm::tagstore::WriteOptions options;
    options.fallbackCodePage = m_codePage;
    options.encoding = m_encoding;
    options.expected = stamp;
    options.stopWaiting = m_lockWaitStop;
    return options;
}

bool CReelcapctrl::RestoreInfoItems(const std::vector<qm::tagstore::InfoItem> &items,
                                    const qm::tagstore::TagStamp &stamp,
                                    const std::optional<qm::tagstore::CsetPayload> &cset)
{
    // The bytes go back as they were: the encoding of new values plays no part.
    return Finish(qm::tagstore::RestoreAviInfo(m_ops, m_path, items, cset, OptionsForWrite(stamp)));
}

// Both SetTags() and RestoreInfoItems() end here, so the status, the stamp and the cache always
// follow a write together.
bool CReelcapctrl::Finish(const qm::tagstore::WriteResult &result)
{
    // Done after a failed write too, so the next getter goes by the file and not by memory. That
    // getter's Load() replaces the status set below, so LastError() has to be asked before it;
    // `m_writtenStamp` is left alone by reads.
    Forget(m_path);
    m_lastStatus = result.status;
    m_lastDetail = result.detail;
    m_lastNote = result.note;
    m_writtenStamp =
        qm::tagstore::Succeeded(result.status) ? std::optional(result.stamp) : std::nullopt;
    return qm::tagstore::Succeeded(result.status);
}

std::string CReelcapctrl::LastError() const
{
    if (qm::tagstore::Succeeded(m_lastStatus))
        return {};
    // The text is put together on each call from the three stored values, so it speaks of the
    // latest read or write.
    return qm::tagstore::DescribeReason(m_lastStatus, m_lastDetail, m_lastNote);
}

std::string_view CReelcapctrl::Version()
{
    return "1.0.0";
}
