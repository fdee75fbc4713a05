// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_writer.h"

#include "tagstore/avi_index.h"
#include "tagstore/avi_reader.h"
#include "tagstore/info/info_list.h"
#include "tagstore/riff/chunk_map.h"

#include <algorithm>
#include <random>

namespace qm::tagstore {
namespace {

constexpr std::size_t kCopyBufferBytes = 8U << 20;

WriteResult Outcome(TagStatus status, std::string detail = {})
{
    WriteResult result;
    result.status = status;
    if (!Succeeded(status))
        result.detail = detail.empty() ? std::string(DescribeStatus(status)) : std::move(detail);
    return result;
}

std::string Header(const char (&id)[5], std::uint64_t size)
{
    std::string out(id, 4);
    AppendLe32(out, static_cast<std::uint32_t>(size));
    return out;
}

bool SameFile(const FileInfo &a, const FileInfo &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeNs == b.mtimeNs;
}

/// The write decided on before the file is touched.
struct Plan
{
    enum class Kind
    {
        Nothing,
        InPlace,
        Rewrite,
        Refuse
    };
    Kind kind = Kind::Refuse;
    TagStatus refusal = TagStatus::Damaged;
    std::string detail;
    std::uint64_t regionStart = 0; ///< the INFO list and the JUNK next to it (or where it goes)
    std::uint64_t regionEnd = 0;
    std::uint64_t clearEnd = 0; ///< old tag bytes up to here are overwritten with zeros
    bool regionHasList = false;
    std::vector<InfoItem> items;           ///< the new list
    std::vector<std::uint64_t> staleLists; ///< other INFO lists, to become JUNK
    TagSet expected;                       ///< what reading the file must give afterwards
};

Plan Refuse(TagStatus status, std::string detail = {})
{
    Plan plan;
    plan.kind = Plan::Kind::Refuse;
    plan.refusal = status;
    plan.detail = std::move(detail);
    return plan;
}

/// True when the list fits a region of `region` bytes, padding the last tag with NULs where a
/// leftover is too small for a JUNK header.
bool FitInPlace(std::vector<InfoItem> &items, std::uint64_t region)
{
    const std::uint64_t size = InfoListSize(items);
    if (size == region || (region > size && region - size >= 8))
        return true;
    if (region <= size)
        return false;
    // A leftover of 2, 4 or 6 bytes goes into the last tag as extra NULs; every reader drops
    // trailing NULs.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (FieldOfId(it->id) >= 0) {
            // An even count keeps the parity of the size, so the pad byte stays as it was.
            it->data.append(static_cast<std::size_t>(region - size), '\0');
            return InfoListSize(items) == region;
        }
    }
    return false;
}

Plan MakePlan(const ChunkMap &map, const InfoContents &contents, const TagSet &tags)
{
    const int riff = map.FirstRiff();
    const int movi = map.FirstMovi();
    if (riff != 0 || movi < 0)
        return Refuse(TagStatus::Damaged, "The file has no media data list; it was not changed.");
    if (contents.damaged)
        return Refuse(TagStatus::Damaged, "The file's tag list is damaged; it was not changed.");
    const std::uint64_t moviAt = map[movi].offset;

    Plan plan;
    plan.items = ApplyTags(contents.lists, tags, contents.codePage);
    MergeTags(plan.items, contents.codePage, plan.expected);

    const std::vector<int> infos = map.InfoLists();
    int primary = -1;
    std::size_t primaryList = 0;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const Chunk &c = map[infos[i]];
        if (c.parent == riff && c.offset < moviAt && map.PathSound(infos[i])) {
            primary = infos[i];
            primaryList = i;
            break;
        }
    }
    for (const int i : infos) {
        if (i != primary)
            plan.staleLists.push_back(map[i].offset);
    }
    if (plan.staleLists.empty()) {
        if ((primary < 0 && plan.items.empty()) ||
            (primary >= 0 && contents.lists[primaryList] == plan.items)) {
            plan.kind = Plan::Kind::Nothing;
            return plan;
        }
    }

    // The region: the INFO list with the JUNK chunks on either side of it, all before movi.
    const std::vector<int> siblings = map.Children(riff);
    auto freeJunk = [&](std::size_t k) {
        const int i = siblings[k];
        return map[i].id == FourCc("JUNK") && map[i].offset < moviAt && map.PathSound(i);
    };
    auto regionOf = [&](std::size_t lo, std::size_t hi) {
        plan.regionStart = map[siblings[lo]].offset;
        plan.regionEnd = map[siblings[hi]].End();
    };
    std::vector<InfoItem> fitted = plan.items;
    bool fits = false;
    if (primary >= 0) {
        const auto k = static_cast<std::size_t>(
            std::find(siblings.begin(), siblings.end(), primary) - siblings.begin());
        std::size_t lo = k;
        std::size_t hi = k;
        while (lo > 0 && freeJunk(lo - 1))
            --lo;
        while (hi + 1 < siblings.size() && freeJunk(hi + 1))
            ++hi;
        regionOf(lo, hi);
        plan.regionHasList = true;
        plan.clearEnd = map[primary].End();
        fits = plan.items.empty() || FitInPlace(fitted, plan.regionEnd - plan.regionStart);
    } else {
        // No list yet: use a run of JUNK before movi, preferring the first one that fits and
        // else the one just before movi for a rewrite.
        plan.regionStart = plan.regionEnd = moviAt;
        for (std::size_t k = 0; k < siblings.size() && map[siblings[k]].offset < moviAt; ++k) {
            if (!freeJunk(k))
                continue;
            std::size_t hi = k;
            while (hi + 1 < siblings.size() && freeJunk(hi + 1))
                ++hi;
            std::vector<InfoItem> attempt = plan.items;
            const std::uint64_t length = map[siblings[hi]].End() - map[siblings[k]].offset;
            if (!fits && FitInPlace(attempt, length)) {
                regionOf(k, hi);
                fitted = std::move(attempt);
                fits = true;
            } else if (!fits && map[siblings[hi]].End() == moviAt) {
                regionOf(k, hi);
            }
            k = hi;
        }
        plan.clearEnd = plan.regionStart;
        fits = fits || plan.items.empty();
    }
    plan.kind = fits ? Plan::Kind::InPlace : Plan::Kind::Rewrite;
    if (fits)
        plan.items = std::move(fitted);
    return plan;
}

/// Case A: the new list goes over the region, in an order that leaves a valid file after a
/// crash at any point, and every earlier state is restored when a step fails.
class InPlaceWriter
{
public:
    InPlaceWriter(FileOps &ops, FileHandle file, const Plan &plan)
        : m_ops(ops), m_file(file), m_plan(plan)
    {}

    WriteResult Run(const WriteOptions &options)
    {
        const std::uint64_t region = m_plan.regionEnd - m_plan.regionStart;
        std::string content;
        if (!m_plan.items.empty()) {
            content = RenderInfoList(m_plan.items);
            if (region - content.size() >= 8)
                content += Header("JUNK", region - content.size() - 8);
        } else if (m_plan.regionHasList) {
            content = Header("JUNK", region - 8); // nothing left: the whole region is free
        }
        if (!content.empty() && m_plan.clearEnd - m_plan.regionStart > content.size())
            content.resize(static_cast<std::size_t>(m_plan.clearEnd - m_plan.regionStart), '\0');

        std::error_code ec;
        if (!content.empty()) {
            m_original.resize(content.size());
            std::size_t got = 0;
            ec =
                m_ops.ReadAt(m_file, m_plan.regionStart, m_original.data(), m_original.size(), got);
            if (ec || got != m_original.size())
                return Outcome(TagStatus::ReadFailed);
            m_touchedRegion = true;
            const std::string free = Header("JUNK", region - 8);
            // 1. Turn the region into one free chunk: the file is valid and has no tags.
            if (m_original.compare(0, 8, free) != 0)
                ec = Step(m_plan.regionStart, free);
            // 2. Fill in everything after the header; it lands inside that free chunk.
            if (!ec && content.size() > 8)
                ec = Step(m_plan.regionStart + 8, content.substr(8));
            // 3. The list header makes the new list visible.
            if (!ec && content.compare(0, 8, free) != 0)
                ec = Step(m_plan.regionStart, content.substr(0, 8));
        }
        for (std::size_t i = 0; i < m_plan.staleLists.size() && !ec; ++i) {
            ec = Step(m_plan.staleLists[i], "JUNK");
            m_junked = i + 1;
        }
        if (!ec && !Verify(options))
            ec = std::make_error_code(std::errc::io_error);
        if (ec)
            return Outcome(Restore() ? TagStatus::WriteFailed : TagStatus::WriteFailedTagsLost);
        return Outcome(TagStatus::WrittenInPlace);
    }

private:
    std::error_code Step(std::uint64_t pos, const std::string &bytes)
    {
        if (std::error_code ec = m_ops.WriteAt(m_file, pos, bytes.data(), bytes.size()))
            return ec;
        return m_ops.Flush(m_file);
    }

    bool Verify(const WriteOptions &options)
    {
        FileInfo info;
        if (m_ops.Stat(m_file, info))
            return false;
        std::error_code ec;
        const ChunkMap map = ReadChunkMap(m_ops, m_file, info.size, ec);
        InfoContents contents;
        if (ec || ReadInfoContents(m_ops, m_file, map, options.fallbackCodePage, contents))
            return false;
        return contents.tags == m_plan.expected && !contents.damaged;
    }

    /// Puts back every byte changed, in an order that keeps the file valid throughout.
    bool Restore()
    {
        bool ok = true;
        for (std::size_t i = m_junked; i-- > 0;)
            ok = !Step(m_plan.staleLists[i], "LIST") && ok;
        if (m_touchedRegion) {
            const std::string free = Header("JUNK", m_plan.regionEnd - m_plan.regionStart - 8);
            ok = !Step(m_plan.regionStart, free) && ok;
            if (m_original.size() > 8)
                ok = !Step(m_plan.regionStart + 8, m_original.substr(8)) && ok;
            ok = !Step(m_plan.regionStart, m_original.substr(0, 8)) && ok;
        }
        return ok;
    }

    FileOps &m_ops;
    FileHandle m_file;
    const Plan &m_plan;
    std::string m_original;
    bool m_touchedRegion = false;
    std::size_t m_junked = 0;
};

/// One change to make while copying: add `shift` to an offset field, or set 4 bytes.
struct Patch
{
    std::uint64_t position = 0;
    std::uint8_t width = 4;
    bool set = false;
    std::uint32_t value = 0;

    bool operator<(const Patch &other) const { return position < other.position; }
};

std::filesystem::path TempPathFor(const std::filesystem::path &target)
{
    static std::mt19937_64 random{std::random_device{}()};
    // A hidden name in the same folder, so the final rename stays on one file system.
    std::string name = ".";
    name.append(target.filename().string());
    name.append(".qmtmp");
    name.append(std::to_string(random() % 1'000'000'000));
    return target.parent_path() / name;
}

/// Case B: one copy with the new list and free space after it, every moved offset patched,
/// checked, flushed and renamed over the original. The original is never written.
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
        if (m_temp.Get() >= 0) {
            m_temp.Reset();
            (void)m_ops.Remove(m_tempPath);
        }
    }

    WriteResult Run(const WriteOptions &options)
    {
        if (m_map.Streamed())
            return Outcome(TagStatus::Streamed);
        if (!m_map.WhollySound())
            return Outcome(TagStatus::Damaged);
        if (m_info.linkCount > 1)
            return Outcome(TagStatus::HardLinked);

        const std::uint64_t region = m_plan.regionEnd - m_plan.regionStart;
        const std::uint64_t listSize = InfoListSize(m_plan.items);
        const std::uint64_t need = listSize + 8 + options.minReserve - region;
        const std::uint64_t align = std::max<std::uint64_t>(options.shiftAlignment, 2);
        m_shift = (need + align - 1) / align * align;
        const Chunk &riff = m_map[0];
        if (riff.size > 0xFFFFFFFFULL - m_shift || listSize > 0xFFFFFFFFULL)
            return Outcome(TagStatus::TooLarge);

        std::error_code ec;
        const IndexScan scan = ScanIndexes(m_ops, m_original, m_map, m_plan.regionStart, ec);
        if (ec)
            return Outcome(TagStatus::ReadFailed);
        if (!scan.problem.empty())
            return Outcome(TagStatus::Damaged, "The file's index is damaged (" + scan.problem +
                                                   "); it was not changed.");
        if (scan.absoluteIdx1 && scan.largestIdx1Offset > 0xFFFFFFFFULL - m_shift)
            return Outcome(TagStatus::TooLarge);

        std::vector<Patch> patches;
        patches.push_back(Patch{riff.offset + 4, 4, false, 0});
        for (const OffsetField &f : scan.fields)
            patches.push_back(Patch{f.position, f.width, false, 0});
        for (const std::uint64_t stale : m_plan.staleLists)
            patches.push_back(Patch{stale, 4, true, FourCc("JUNK")});
        std::sort(patches.begin(), patches.end());

        std::uint64_t freeBytes = 0;
        const std::filesystem::path folder = m_target.parent_path();
        if (m_ops.FreeSpace(folder, freeBytes) ||
            freeBytes - std::min(freeBytes, m_shift) < m_info.size + (1U << 20))
            return Outcome(TagStatus::NoSpace);

        if (const TagStatus status = CreateTemp(); status != TagStatus::Rewritten)
            return Outcome(status);
        std::string middle = RenderInfoList(m_plan.items);
        middle += Header("JUNK", region + m_shift - listSize - 8);
        middle.resize(static_cast<std::size_t>(region + m_shift), '\0');

        TagStatus status = Copy(0, m_plan.regionStart, 0, patches);
        if (status == TagStatus::Rewritten &&
            m_ops.WriteAt(m_temp.Get(), m_plan.regionStart, middle.data(), middle.size()))
            status = TagStatus::WriteFailed;
        if (status == TagStatus::Rewritten)
            status = Copy(m_plan.regionEnd, m_info.size, m_plan.regionEnd + m_shift, patches);
        if (status != TagStatus::Rewritten)
            return Outcome(status);
        if (m_ops.CopyOwnership(m_temp.Get(), m_info) || m_ops.Flush(m_temp.Get()))
            return Outcome(TagStatus::WriteFailed);
        if (!Verify(scan, options))
            return Outcome(TagStatus::WriteFailed,
                           "The rewritten file did not pass its check; the file was left as "
                           "it was.");
        FileInfo now;
        if (m_ops.StatPath(m_target, now) || !SameFile(now, m_info))
            return Outcome(TagStatus::ChangedMeanwhile);
        m_temp.Reset();
        // Windows cannot replace a file that is still open, even by us.
        m_originalFile.Reset();
        if (m_ops.Rename(m_tempPath, m_target)) {
            (void)m_ops.Remove(m_tempPath);
            return Outcome(TagStatus::WriteFailed);
        }
        // The new file is in place; a failed folder flush only weakens durability.
        (void)m_ops.FlushFolder(folder);
        return Outcome(TagStatus::Rewritten);
    }

private:
    TagStatus CreateTemp()
    {
        std::error_code ec;
        for (int attempt = 0; attempt < 8; ++attempt) {
            m_tempPath = TempPathFor(m_target);
            ec = m_ops.Open(m_tempPath, OpenMode::CreateNew, m_temp.Handle());
            if (!ec)
                return TagStatus::Rewritten;
            m_temp.Handle() = -1;
            if (ec != std::errc::file_exists)
                break;
        }
        if (ec == std::errc::no_space_on_device)
            return TagStatus::NoSpace;
        const TagStatus status = StatusOfOpenError(ec);
        return status == TagStatus::NotFound ? TagStatus::WriteFailed : status;
    }

    /// Copies [from, to) of the original to `dest` in the temporary file, applying patches.
    TagStatus Copy(std::uint64_t from, std::uint64_t to, std::uint64_t dest,
                   const std::vector<Patch> &patches)
    {
        std::vector<unsigned char> buffer(kCopyBufferBytes);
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
            if (m_ops.WriteAt(m_temp.Get(), dest + (pos - from), buffer.data(),
                              static_cast<std::size_t>(count)))
                return TagStatus::WriteFailed;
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
        return !ec && after.problem.empty() && after.entries == before.entries;
    }

    FileOps &m_ops;
    ScopedFile &m_originalFile;
    FileHandle m_original;
    std::filesystem::path m_target;
    FileInfo m_info;
    const ChunkMap &m_map;
    const Plan &m_plan;
    ScopedFile m_temp;
    std::filesystem::path m_tempPath;
    std::uint64_t m_shift = 0;
};

} // namespace

WriteResult WriteAviTags(FileOps &ops, const std::filesystem::path &path, const TagSet &tags,
                         const WriteOptions &options)
{
    // A symbolic link stays a link: the file it points to is the one written.
    std::filesystem::path target;
    if (const std::error_code ec = ops.ResolveLinks(path, target))
        return Outcome(StatusOfOpenError(ec) == TagStatus::NotFound ? TagStatus::NotFound
                                                                    : TagStatus::ReadFailed);
    ScopedFile reader(ops);
    if (const std::error_code ec = ops.Open(target, OpenMode::Read, reader.Handle())) {
        const TagStatus status = StatusOfOpenError(ec);
        return Outcome(status == TagStatus::ReadOnly ? TagStatus::ReadFailed : status);
    }
    FileInfo info;
    if (ops.Stat(reader.Get(), info))
        return Outcome(TagStatus::ReadFailed);
    if (!info.regular)
        return Outcome(TagStatus::NotAFile);
    std::error_code ec;
    const ChunkMap map = ReadChunkMap(ops, reader.Get(), info.size, ec);
    if (ec)
        return Outcome(TagStatus::ReadFailed);
    if (!map.IsAvi())
        return Outcome(TagStatus::NotAvi);
    InfoContents contents;
    if (ReadInfoContents(ops, reader.Get(), map, options.fallbackCodePage, contents))
        return Outcome(TagStatus::ReadFailed);

    const Plan plan = MakePlan(map, contents, tags);
    if (plan.kind == Plan::Kind::Nothing)
        return Outcome(TagStatus::NothingToChange);
    if (plan.kind == Plan::Kind::Refuse)
        return Outcome(plan.refusal, plan.detail);

    // Write protection is honoured even where the process could override it.
    if ((info.mode & 0222) == 0)
        return Outcome(TagStatus::ReadOnly);
    ScopedFile writer(ops);
    if (const std::error_code openError = ops.Open(target, OpenMode::ReadWrite, writer.Handle())) {
        const TagStatus status = StatusOfOpenError(openError);
        return Outcome(status == TagStatus::NotFound ? TagStatus::ChangedMeanwhile : status);
    }
    // The open file and the name must both still be the file that was read: another program
    // may have put a new file under the name after it was opened.
    FileInfo now;
    FileInfo named;
    if (ops.Stat(writer.Get(), now) || ops.StatPath(target, named))
        return Outcome(TagStatus::ReadFailed);
    if (!SameFile(now, info) || !SameFile(named, info))
        return Outcome(TagStatus::ChangedMeanwhile);

    if (plan.kind == Plan::Kind::InPlace) {
        WriteResult result = InPlaceWriter(ops, writer.Get(), plan).Run(options);
        // Had the name been given to another file during the write, the tags went into a file
        // that no longer has a name, and the file the user sees was not changed by us. (When
        // the name cannot be looked up, the write stands: it most likely landed.)
        if (result.status == TagStatus::WrittenInPlace && !ops.StatPath(target, named) &&
            (named.device != now.device || named.inode != now.inode))
            return Outcome(TagStatus::ChangedMeanwhile);
        return result;
    }
    writer.Reset();
    return Rewriter(ops, reader, target, info, map, plan).Run(options);
}

} // namespace qm::tagstore
