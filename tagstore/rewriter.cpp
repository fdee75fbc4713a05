// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/rewriter.h"

#include "tagstore/avi_index.h"
#include "tagstore/info/info_list.h"
#include "tagstore/riff/bytes.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#ifdef EDQUOT
#define EDQUOT_VALUE EDQUOT
#else
#define EDQUOT_VALUE (-1)
#endif

namespace qm::tagstore {
namespace {

constexpr std::size_t kCopyBufferBytes = 8U << 20;
constexpr std::size_t kZeroBufferBytes = 1U << 20;

/// One change to make while copying: add `shift` to an offset field, or set 4 bytes.
struct Patch
{
    std::uint64_t position = 0;
    std::uint8_t width = 4;
    bool set = false;
    std::uint32_t value = 0;

    bool operator<(const Patch &other) const { return position < other.position; }
};

/// Temporary files of one target: `.<name>.qmtmp<slot>`, hidden, in the same folder so that
/// the final rename stays on one file system. A fixed set of names lets the next write find
/// and remove those of a killed rewrite without listing the folder.
constexpr int kTempSlots = 8;

std::filesystem::path TempPathFor(const std::filesystem::path &target, int slot)
{
    std::filesystem::path name(".");
    name += target.filename();
    name += ".qmtmp" + std::to_string(slot);
    return target.parent_path() / name;
}

/// The status of a failed write into the temporary file.
TagStatus StatusOfWriteError(std::error_code ec)
{
    if (ec == std::errc::no_space_on_device || ec.value() == EDQUOT_VALUE)
        return TagStatus::NoSpace;
    if (ec == std::errc::file_too_large)
        return TagStatus::FileSizeLimit;
    return TagStatus::WriteFailed;
}

// Case B (see Rewrite()); its temporary file is removed unless it took the original's place.
class Rewriter
{
public:
    Rewriter(FileOps &ops, ScopedFile &original, const std::filesystem::path &target,
             const FileInfo &info, const ChunkMap &map, const Plan &plan)
        : m_ops(ops), m_originalFile(original), m_original(original.Get()), m_target(target),
          m_info(info), m_map(map), m_plan(plan), m_temp(ops)
    {}

    ~Rewriter()
    {
        if (m_temp.Get() >= 0 && !m_renamed) {
            // Removed while still locked, so no other writer takes it for a stale one first.
            (void)m_ops.Remove(m_tempPath);
        }
    }

    WriteResult Run(const WriteOptions &options)
    {
        if (std::optional<WriteResult> refused = Refusal(options))
            return *refused;
        IndexScan scan;
        std::vector<Patch> patches;
        if (std::optional<WriteResult> refused = ScanIndexesAndRoom(scan, patches))
            return *refused;
        if (const TagStatus status = CreateTemp(); status != TagStatus::Rewritten)
            return Outcome(status);
        if (std::optional<WriteResult> failed = FillTemp(scan, patches, options))
            return *failed;
        return PutInPlace();
    }

private:
    /// Refuses what no rewrite may do to this file, and works out the shift of the media.
    std::optional<WriteResult> Refusal(const WriteOptions &options)
    {
        if (m_map.Notes().trailingBytes != 0)
            return Outcome(TagStatus::Damaged, TagDetail::TrailingBytes);
        if (m_map.Streamed())
            return Outcome(TagStatus::Streamed);
        if (!m_map.WhollySound())
            return Outcome(TagStatus::Damaged);
        if (m_info.linkCount > 1)
            return Outcome(TagStatus::HardLinked);

        m_region = m_plan.regionEnd - m_plan.regionStart;
        // The region is rebuilt in memory and ends as one JUNK chunk: one that cannot have a
        // 32-bit size is refused before anything is allocated or created.
        if (m_region > 0xFFFFFFFFULL)
            return Outcome(TagStatus::TooLarge);
        // The new list with the CSET chunk before it.
        m_listSize = m_plan.cset.size() + InfoListSize(m_plan.items);
        // Room for the next edit to write its list beside this one.
        const std::uint64_t reserve = std::max(options.minReserve, 2 * m_listSize);
        const std::uint64_t want = m_listSize + 8 + reserve;
        const std::uint64_t need = want > m_region ? want - m_region : 0;
        const std::uint64_t align = std::max<std::uint64_t>(options.shiftAlignment, 2);
        m_shift = (need + align - 1) / align * align;
        if (m_map[0].size > 0xFFFFFFFFULL - m_shift || m_listSize > 0xFFFFFFFFULL)
            return Outcome(TagStatus::TooLarge);
        return std::nullopt;
    }

    /// Reads the indexes and lists the fields the copy must patch (sorted), and makes sure
    /// the folder has room for the copy.
    std::optional<WriteResult> ScanIndexesAndRoom(IndexScan &scan, std::vector<Patch> &patches)
    {
        std::error_code ec;
        scan = ScanIndexes(m_ops, m_original, m_map, m_plan.regionStart, ec);
        if (ec)
            return Outcome(TagStatus::ReadFailed);
        if (scan.problem != TagDetail::None)
            return Outcome(TagStatus::Damaged, scan.problem);
        if (scan.absoluteIdx1 && scan.largestIdx1Offset > 0xFFFFFFFFULL - m_shift)
            return Outcome(TagStatus::TooLarge);

        patches.push_back(Patch{m_map[0].offset + 4, 4, false, 0});
        for (const OffsetField &f : scan.fields)
            patches.push_back(Patch{f.position, f.width, false, 0});
        for (const std::uint64_t stale : m_plan.staleLists)
            patches.push_back(Patch{stale, 4, true, FourCc("JUNK")});
        std::sort(patches.begin(), patches.end());

        std::uint64_t freeBytes = 0;
        if (m_ops.FreeSpace(m_target.parent_path(), freeBytes) ||
            freeBytes - std::min(freeBytes, m_shift) < m_info.size + (1U << 20))
            return Outcome(TagStatus::NoSpace);
        return std::nullopt;
    }

    /// Gives the temporary file the original's owner and attributes, copies the original
    /// into it with the new region and the patches, flushes and checks it.
    std::optional<WriteResult> FillTemp(const IndexScan &scan, const std::vector<Patch> &patches,
                                        const WriteOptions &options)
    {
        // What the file carries beside its bytes is kept or the rewrite refused, before the
        // copy rather than after it.
        if (const std::error_code ec = m_ops.CopyOwnership(m_temp.Get(), m_original, m_info)) {
            if (ec == std::errc::operation_not_permitted)
                return Outcome(TagStatus::OwnerNotKept);
            return Outcome(TagStatus::OwnerNotKept, TagDetail::SystemError, ec.message());
        }
        std::string middle = m_plan.cset + RenderInfoList(m_plan.items);
        middle.resize(static_cast<std::size_t>(m_region + m_shift), '\0');
        for (const auto &[at, header] :
             JunkHeaders(m_plan.regionStart + m_listSize, m_region + m_shift - m_listSize,
                         m_plan.maxJunkBytes))
            middle.replace(static_cast<std::size_t>(at - m_plan.regionStart), 8, header);

        TagStatus status = CopyClearing(0, m_plan.regionStart, 0, patches);
        if (status == TagStatus::Rewritten) {
            if (const std::error_code ec =
                    m_ops.WriteAt(m_temp.Get(), m_plan.regionStart, middle.data(), middle.size()))
                status = StatusOfWriteError(ec);
        }
        if (status == TagStatus::Rewritten)
            status =
                CopyClearing(m_plan.regionEnd, m_info.size, m_plan.regionEnd + m_shift, patches);
        if (status != TagStatus::Rewritten)
            return Outcome(status);
        if (const std::error_code ec = m_ops.Flush(m_temp.Get()))
            return Outcome(StatusOfWriteError(ec));
        if (!Verify(scan, options))
            return Outcome(TagStatus::WriteFailed, TagDetail::RewriteCheckFailed);
        return std::nullopt;
    }

    /// Renames the checked copy over the original, unless the original changed meanwhile.
    WriteResult PutInPlace()
    {
        FileInfo now;
        if (m_ops.StatPath(m_target, now) || !SameFile(now, m_info))
            return Outcome(TagStatus::ChangedMeanwhile);
#ifdef _WIN32
        // Windows cannot replace a file that is still open, even by us. Our other writers
        // may take the file between this and the replace; they find the name changed.
        m_temp.Reset();
        m_originalFile.Reset();
#endif
        // Elsewhere both stay open and locked until the rename is on the disk: a writer
        // waiting for the old file then finds the name taken by the new one, and waits for
        // the new one's lock, which the temporary file's handle holds.
        if (m_ops.Rename(m_tempPath, m_target)) {
            m_temp.Reset();
            (void)m_ops.Remove(m_tempPath);
            return Outcome(TagStatus::WriteFailed);
        }
        m_renamed = true;
        // The new file is in place; a failed folder flush only weakens durability.
        (void)m_ops.FlushFolder(m_target.parent_path());
        WriteResult result = Outcome(TagStatus::Rewritten);
        result.stamp = m_stamp;
        return result;
    }

    TagStatus CreateTemp()
    {
        std::error_code ec;
        for (int slot = 0; slot < kTempSlots; ++slot) {
            m_tempPath = TempPathFor(m_target, slot);
            ec = m_ops.Open(m_tempPath, OpenMode::CreateNew, m_temp.Handle());
            if (!ec) {
                // Held until the end, so that no other writer takes it for a stale one.
                if (m_ops.TryLock(m_temp.Get(), LockKind::Exclusive))
                    return TagStatus::WriteFailed;
                return TagStatus::Rewritten;
            }
            m_temp.Handle() = -1;
            if (ec != std::errc::file_exists)
                break;
        }
        if (ec == std::errc::no_space_on_device || ec.value() == EDQUOT_VALUE)
            return TagStatus::NoSpace;
        if (ec == std::errc::filename_too_long)
            return TagStatus::NameTooLong;
        if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
            ec == std::errc::read_only_file_system)
            return TagStatus::FolderReadOnly;
        return TagStatus::WriteFailed;
    }

    /// Copy() that writes zeros in place of the payloads that may hold old text (Plan::blank),
    /// without reading them, so that no hidden text reaches the new file.
    TagStatus CopyClearing(std::uint64_t from, std::uint64_t to, std::uint64_t dest,
                           const std::vector<Patch> &patches)
    {
        auto span =
            std::upper_bound(m_plan.blank.begin(), m_plan.blank.end(), from,
                             [](std::uint64_t at, const ByteSpan &s) { return at < s.second; });
        std::uint64_t pos = from;
        for (; span != m_plan.blank.end() && span->first < to; ++span) {
            const std::uint64_t start = std::max(span->first, pos);
            const std::uint64_t end = std::min(span->second, to);
            TagStatus status = Copy(pos, start, dest + (pos - from), patches);
            if (status == TagStatus::Rewritten)
                status = WriteZeros(dest + (start - from), end - start);
            if (status != TagStatus::Rewritten)
                return status;
            pos = end;
        }
        return Copy(pos, to, dest + (pos - from), patches);
    }

    TagStatus WriteZeros(std::uint64_t at, std::uint64_t count)
    {
        if (m_zeros.empty())
            m_zeros.resize(kZeroBufferBytes, '\0');
        while (count > 0) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_zeros.size()));
            if (const std::error_code ec = m_ops.WriteAt(m_temp.Get(), at, m_zeros.data(), n))
                return StatusOfWriteError(ec);
            at += n;
            count -= n;
        }
        return TagStatus::Rewritten;
    }

    /// Copies [from, to) of the original to `dest` in the temporary file, applying patches.
    TagStatus Copy(std::uint64_t from, std::uint64_t to, std::uint64_t dest,
                   const std::vector<Patch> &patches)
    {
        // One buffer for every part of the copy; a part with nothing to copy allocates nothing.
        std::vector<unsigned char> &buffer = m_buffer;
        if (buffer.empty() && from < to)
            buffer.resize(kCopyBufferBytes);
        auto next = std::lower_bound(patches.begin(), patches.end(), Patch{from, 4, false, 0});
        for (std::uint64_t pos = from; pos < to;) {
            std::uint64_t count = std::min<std::uint64_t>(buffer.size(), to - pos);
            // Never split a field between two buffers.
            for (auto it = next; it != patches.end() && it->position < pos + count; ++it) {
                if (it->position + it->width > pos + count && it->position > pos)
                    count = it->position - pos;
            }
            std::size_t got = 0;
            if (m_ops.ReadAt(m_original, pos, buffer.data(), static_cast<std::size_t>(count), got))
                return TagStatus::ReadFailed;
            if (got != count)
                return TagStatus::ChangedMeanwhile;
            for (; next != patches.end() && next->position < pos + count; ++next) {
                unsigned char *field = buffer.data() + (next->position - pos);
                if (next->set)
                    PutLe32(field, next->value);
                else if (next->width == 8)
                    PutLe64(field, GetLe64(field) + m_shift);
                else
                    PutLe32(field, static_cast<std::uint32_t>(GetLe32(field) + m_shift));
            }
            if (const std::error_code ec =
                    m_ops.WriteAt(m_temp.Get(), dest + (pos - from), buffer.data(),
                                  static_cast<std::size_t>(count)))
                return StatusOfWriteError(ec);
            pos += count;
        }
        return TagStatus::Rewritten;
    }

    bool Verify(const IndexScan &before, const WriteOptions &options)
    {
        FileInfo info;
        if (m_ops.Stat(m_temp.Get(), info) || info.size != m_info.size + m_shift)
            return false;
        std::error_code ec;
        const ChunkMap map = ReadChunkMap(m_ops, m_temp.Get(), info.size, ec);
        if (ec || !map.WhollySound() || map.InfoLists().size() != (m_plan.items.empty() ? 0 : 1))
            return false;
        InfoContents contents;
        if (ReadInfoContents(m_ops, m_temp.Get(), map, options.fallbackCodePage, contents) ||
            contents.damaged || contents.tags != m_plan.expected)
            return false;
        const IndexScan after = ScanIndexes(m_ops, m_temp.Get(), map, m_plan.regionStart, ec);
        // Nothing writes to the new file after this: what it is now is what is put in place.
        m_stamp = StampOf(info, contents);
        return !ec && after.problem == TagDetail::None && after.entries == before.entries;
    }

    FileOps &m_ops;
    [[maybe_unused]] ScopedFile &m_originalFile; // closed early on Windows only
    FileHandle m_original;
    std::filesystem::path m_target;
    FileInfo m_info;
    const ChunkMap &m_map;
    const Plan &m_plan;
    ScopedFile m_temp;
    std::filesystem::path m_tempPath;
    std::uint64_t m_region = 0;   ///< bytes of the region the new list replaces
    std::uint64_t m_listSize = 0; ///< bytes of the new list with its CSET chunk
    std::uint64_t m_shift = 0;
    bool m_renamed = false;
    TagStamp m_stamp;
    std::vector<unsigned char> m_buffer; ///< of the copy; allocated when first needed
    std::string m_zeros;                 ///< written over old text; allocated when first needed
};

} // namespace

void RemoveStaleTemps(FileOps &ops, const std::filesystem::path &target, bool thorough)
{
    FileInfo first;
    if (!thorough &&
        ops.StatPath(TempPathFor(target, 0), first) == std::errc::no_such_file_or_directory)
        return;
    for (int slot = 0; slot < kTempSlots; ++slot) {
        const std::filesystem::path temp = TempPathFor(target, slot);
        ScopedFile file(ops);
        if (ops.Open(temp, OpenMode::Read, file.Handle())) {
            file.Handle() = -1;
            continue;
        }
        // Ours are plain files under these very names: a folder, or a link put under one of
        // them, belongs to someone else.
        FileInfo info;
        std::filesystem::path resolved;
        if (ops.Stat(file.Get(), info) || !info.regular || ops.ResolveLinks(temp, resolved) ||
            resolved != temp)
            continue;
        if (!ops.TryLock(file.Get(), LockKind::Shared))
            (void)ops.Remove(temp);
    }
}

WriteResult Rewrite(FileOps &ops, ScopedFile &original, const std::filesystem::path &target,
                    const FileInfo &info, const ChunkMap &map, const Plan &plan,
                    const WriteOptions &options)
{
    return Rewriter(ops, original, target, info, map, plan).Run(options);
}

} // namespace qm::tagstore
