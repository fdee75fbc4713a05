// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_writer.h"

#include "tagstore/avi_index.h"
#include "tagstore/avi_reader.h"
#include "tagstore/info/info_list.h"
#include "tagstore/riff/chunk_map.h"

#include <algorithm>
#include <cerrno>

#ifdef EDQUOT
#define EDQUOT_VALUE EDQUOT
#else
#define EDQUOT_VALUE (-1)
#endif

namespace qm::tagstore {
namespace {

constexpr std::size_t kCopyBufferBytes = 8U << 20;

WriteResult Outcome(TagStatus status, TagDetail detail = TagDetail::None, std::string note = {})
{
    WriteResult result;
    result.status = status;
    if (!Succeeded(status)) {
        result.detail = detail;
        result.note = std::move(note);
    }
    return result;
}

/// Left alone because another writer or reader of ours holds the file.
WriteResult Busy()
{
    WriteResult result = Outcome(TagStatus::ReadFailed);
    result.busy = true;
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
    TagDetail detail = TagDetail::None;
    std::vector<InfoItem> items; ///< the new list
    std::string cset;            ///< the CSET chunk written just before it; empty: none
    TagSet expected;             ///< what reading the file must give afterwards

    // In place: the run of JUNK chunks whose payload takes the new list, and the lists to
    // hide once it shows (the old one first).
    bool writeList = false;
    std::uint64_t runStart = 0;
    std::uint64_t runEnd = 0;
    bool runFolds = false; ///< the run has several chunks, first made into one
    std::vector<std::uint64_t> hide;

    // Rewrite: the INFO list and the JUNK next to it (or where it goes), and the other lists.
    std::uint64_t regionStart = 0;
    std::uint64_t regionEnd = 0;
    std::vector<std::uint64_t> staleLists;
};

Plan Refuse(TagStatus status, TagDetail detail)
{
    Plan plan;
    plan.kind = Plan::Kind::Refuse;
    plan.refusal = status;
    plan.detail = detail;
    return plan;
}

/// True when the list fits a region of `region` bytes, padding the last tag with NULs where a
/// leftover is too small for a JUNK header (unless the list must be written `exact`ly).
bool FitInPlace(std::vector<InfoItem> &items, std::uint64_t region, bool exact)
{
    const std::uint64_t size = InfoListSize(items);
    if (size == region || (region > size && region - size >= 8))
        return true;
    if (region <= size || exact)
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

/// A run of JUNK chunks next to each other at the top level of the first RIFF, before movi.
struct JunkRun
{
    std::size_t first = 0; ///< sibling positions
    std::size_t last = 0;
};

/// The CSET chunk that names `codePage` (country, language and dialect 0).
std::string CsetChunk(unsigned codePage)
{
    std::string chunk = Header("CSET", 8);
    chunk.push_back(static_cast<char>(codePage & 0xFF));
    chunk.push_back(static_cast<char>((codePage >> 8) & 0xFF));
    chunk.append(6, '\0');
    return chunk;
}

/// The plan that puts `items` in place of the file's INFO lists; `exact`: byte for byte, with
/// no CSET chunk. Otherwise, for UTF-8, a CSET naming code page 65001 goes first. Every CSET
/// there was is hidden.
Plan MakePlan(const ChunkMap &map, const InfoContents &contents, std::vector<InfoItem> items,
              bool exact, const WriteOptions &options)
{
    const int riff = map.FirstRiff();
    const int movi = map.FirstMovi();
    const std::uint64_t moviAt = map[movi].offset;

    Plan plan;
    plan.items = std::move(items);
    if (InfoListSize(plan.items) > kMaxInfoListBytes)
        return Refuse(TagStatus::TooLarge, TagDetail::TagsTooLarge);
    // UTF-8 is marked, so that exiftool reads it as such (unmarked it takes Latin-1). Windows-
    // 1252 is left unmarked, as the readers it is for expect: exiftool 12.57 takes the bytes
    // of a list marked 1252 for UTF-8, but reads unmarked text as Latin.
    if (!exact && !plan.items.empty() && options.encoding == TagEncoding::Utf8)
        plan.cset = CsetChunk(CodePageOf(options.encoding));
    // Read back under the code page the file will have then: the new CSET's, else none.
    MergeTags(plan.items,
              plan.cset.empty() ? options.fallbackCodePage : CodePageOf(options.encoding),
              plan.expected);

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
    if (primary >= 0)
        plan.hide.push_back(map[primary].offset);
    plan.hide.insert(plan.hide.end(), plan.staleLists.begin(), plan.staleLists.end());
    // The CSET chunks there are describe the lists that go: the new list brings its own.
    for (const int i : map.Children(riff)) {
        if (map[i].id == FourCc("CSET") && map[i].offset < moviAt && map.PathSound(i)) {
            plan.hide.push_back(map[i].offset);
            plan.staleLists.push_back(map[i].offset);
        }
    }
    // Hidden in file order: a list that still shows then has no earlier list behind it whose
    // value, neither old nor new, would show once the later ones are gone.
    std::sort(plan.hide.begin(), plan.hide.end());
    if (plan.items.empty()) {
        // Hiding every list is one 4-byte write per list.
        plan.kind = Plan::Kind::InPlace;
        return plan;
    }

    const std::vector<int> siblings = map.Children(riff);
    auto freeJunk = [&](std::size_t k) {
        const int i = siblings[k];
        return map[i].id == FourCc("JUNK") && map[i].offset < moviAt && map.PathSound(i);
    };
    std::vector<JunkRun> runs;
    for (std::size_t k = 0; k < siblings.size() && map[siblings[k]].offset < moviAt; ++k) {
        if (!freeJunk(k))
            continue;
        JunkRun run{k, k};
        while (run.last + 1 < siblings.size() && freeJunk(run.last + 1))
            ++run.last;
        runs.push_back(run);
        k = run.last;
    }

    // In place: the new list goes into the payload of a run while the old list stays where
    // it is. A run after the old list comes first: while both lists show, the later wins.
    const std::uint64_t primaryAt = primary >= 0 ? map[primary].offset : 0;
    std::vector<JunkRun> order;
    for (const JunkRun &run : runs) {
        if (map[siblings[run.first]].offset >= primaryAt)
            order.push_back(run);
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (map[siblings[it->first]].offset < primaryAt)
            order.push_back(*it);
    }
    for (const JunkRun &run : order) {
        const std::uint64_t start = map[siblings[run.first]].offset;
        const std::uint64_t end = map[siblings[run.last]].End();
        std::vector<InfoItem> fitted = plan.items;
        if (end - start - 8 > 0xFFFFFFFFULL || end - start - 8 < plan.cset.size() ||
            !FitInPlace(fitted, end - start - 8 - plan.cset.size(), exact))
            continue;
        plan.kind = Plan::Kind::InPlace;
        plan.writeList = true;
        plan.items = std::move(fitted);
        plan.runStart = start;
        plan.runEnd = end;
        plan.runFolds = run.last > run.first;
        return plan;
    }

    // A rewrite: its region is the list with the JUNK on either side of it, else a run of
    // JUNK that ends at movi, else the place just before movi.
    plan.kind = Plan::Kind::Rewrite;
    plan.regionStart = plan.regionEnd = moviAt;
    if (primary >= 0) {
        const auto k = static_cast<std::size_t>(
            std::find(siblings.begin(), siblings.end(), primary) - siblings.begin());
        std::size_t lo = k;
        std::size_t hi = k;
        while (lo > 0 && freeJunk(lo - 1))
            --lo;
        while (hi + 1 < siblings.size() && freeJunk(hi + 1))
            ++hi;
        plan.regionStart = map[siblings[lo]].offset;
        plan.regionEnd = map[siblings[hi]].End();
    } else {
        for (const JunkRun &run : runs) {
            if (map[siblings[run.last]].End() == moviAt) {
                plan.regionStart = map[siblings[run.first]].offset;
                plan.regionEnd = moviAt;
            }
        }
    }
    return plan;
}

std::string Le32(std::uint64_t value)
{
    std::string out;
    AppendLe32(out, static_cast<std::uint32_t>(value));
    return out;
}

/// Largest payload a JUNK chunk we write declares: ffmpeg stops reading the header at a larger
/// chunk before movi and misreads the first packet.
constexpr std::uint64_t kMaxJunkBytes = 1000000;

/// The headers of the JUNK chunks that fill `total` bytes (at least 8) from `at`, none larger
/// than kMaxJunkBytes, each paired with its file offset.
std::vector<std::pair<std::uint64_t, std::string>> JunkHeaders(std::uint64_t at,
                                                               std::uint64_t total)
{
    std::vector<std::pair<std::uint64_t, std::string>> headers;
    while (total - 8 > kMaxJunkBytes) {
        // The rest must keep room for a header of its own.
        const std::uint64_t payload =
            total - 8 - kMaxJunkBytes < 8 ? kMaxJunkBytes - 8 : kMaxJunkBytes;
        headers.emplace_back(at, Header("JUNK", payload));
        at += 8 + payload;
        total -= 8 + payload;
    }
    headers.emplace_back(at, Header("JUNK", total - 8));
    return headers;
}

/// Case A, double-buffered: the new list is written hidden in free space, shown by one 4-byte
/// size write, then the old list is hidden by one 4-byte id write, each flushed. A crash at
/// any moment leaves every tag old or new; a failed step is undone in reverse order.
class InPlaceWriter
{
public:
    InPlaceWriter(FileOps &ops, FileHandle file, const Plan &plan)
        : m_ops(ops), m_file(file), m_plan(plan)
    {}

    WriteResult Run(const WriteOptions &options)
    {
        std::error_code ec;
        if (m_plan.writeList) {
            const std::uint64_t space = m_plan.runEnd - m_plan.runStart - 8;
            std::string content = m_plan.cset + RenderInfoList(m_plan.items);
            std::vector<std::pair<std::uint64_t, std::string>> junk;
            if (space - content.size() >= 8) {
                junk = JunkHeaders(m_plan.runStart + 8 + content.size(), space - content.size());
                content += junk.front().second;
                junk.erase(junk.begin());
            }
            // 0. Several JUNK chunks in a row become one, so the list can span them.
            if (m_plan.runFolds)
                ec = Step(m_plan.runStart + 4, Le32(space));
            // 1. The list and the JUNK after it go into that chunk's payload: still hidden.
            for (std::size_t i = 0; i < junk.size() && !ec; ++i)
                ec = Step(junk[i].first, junk[i].second);
            if (!ec)
                ec = Step(m_plan.runStart + 8, content);
            // 2. The JUNK in front ends where the list begins: both lists show now.
            if (!ec)
                ec = Step(m_plan.runStart + 4, Le32(0));
        }
        // 3. The old lists are hidden, then a hidden list too large for one JUNK is cut into
        // several: their headers go into its payload, now hidden, before its size shrinks.
        for (std::size_t i = 0; i < m_plan.hide.size() && !ec; ++i)
            ec = Step(m_plan.hide[i], "JUNK");
        for (std::size_t i = 0; i < m_plan.hide.size() && !ec; ++i)
            ec = SplitHidden(m_plan.hide[i]);
        if (!ec && !Verify(options))
            ec = std::make_error_code(std::errc::io_error);
        if (ec) {
            const TagStatus failed =
                ec == std::errc::no_space_on_device ? TagStatus::NoSpace : TagStatus::WriteFailed;
            return Outcome(Restore() ? failed : TagStatus::WriteFailedPartly);
        }
        WriteResult result = Outcome(TagStatus::WrittenInPlace);
        result.stamp = m_stamp;
        return result;
    }

private:
    /// Writes `bytes` at `pos` and flushes, noting first what was there so Restore() can put
    /// it back; a step that fails part way is put back as well.
    std::error_code Step(std::uint64_t pos, const std::string &bytes)
    {
        std::string before(bytes.size(), '\0');
        std::size_t got = 0;
        if (std::error_code ec = m_ops.ReadAt(m_file, pos, before.data(), before.size(), got))
            return ec;
        if (got != before.size())
            return std::make_error_code(std::errc::io_error);
        m_undo.emplace_back(pos, std::move(before));
        return Write(pos, bytes);
    }

    std::error_code Write(std::uint64_t pos, const std::string &bytes)
    {
        if (std::error_code ec = m_ops.WriteAt(m_file, pos, bytes.data(), bytes.size()))
            return ec;
        return m_ops.Flush(m_file);
    }

    std::error_code SplitHidden(std::uint64_t at)
    {
        unsigned char size[4] = {};
        std::size_t got = 0;
        if (std::error_code ec = m_ops.ReadAt(m_file, at + 4, size, 4, got))
            return ec;
        if (got != 4)
            return std::make_error_code(std::errc::io_error);
        if (GetLe32(size) <= kMaxJunkBytes)
            return {};
        const auto headers = JunkHeaders(at, 8 + std::uint64_t{GetLe32(size)});
        for (std::size_t i = 1; i < headers.size(); ++i) {
            if (std::error_code ec = Step(headers[i].first, headers[i].second))
                return ec;
        }
        return Step(at + 4, headers.front().second.substr(4));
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
        m_stamp = StampOf(info, contents);
        return contents.tags == m_plan.expected && !contents.damaged &&
               contents.lists.size() == (m_plan.writeList ? 1U : 0U);
    }

    /// Undoes every step taken, newest first, so that the file stays valid and every tag
    /// old or new throughout.
    bool Restore()
    {
        bool ok = true;
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
            ok = !Write(it->first, it->second) && ok;
        return ok;
    }

    FileOps &m_ops;
    FileHandle m_file;
    const Plan &m_plan;
    std::vector<std::pair<std::uint64_t, std::string>> m_undo; ///< offset, bytes before a step
    TagStamp m_stamp;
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

/// Removes the temporary files that killed rewrites of `target` left: a rewrite in progress
/// holds the exclusive lock of its temporary file, so only those of dead writers can be
/// locked here. A shared lock proves that as well and needs no write access. Unless
/// `thorough`, the names are looked up only when the first is taken: rewrites of one file
/// never run at once (they hold its lock) and each takes the first free name, so what killed
/// rewrites leave always includes the first name. A write that needs no temporary file then
/// costs one failed look-up (a round trip on a share), not one per name.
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

/// The status of a failed write into the temporary file.
TagStatus StatusOfWriteError(std::error_code ec)
{
    if (ec == std::errc::no_space_on_device || ec.value() == EDQUOT_VALUE)
        return TagStatus::NoSpace;
    if (ec == std::errc::file_too_large)
        return TagStatus::FileSizeLimit;
    return TagStatus::WriteFailed;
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
        if (m_temp.Get() >= 0 && !m_renamed) {
            // Removed while still locked, so no other writer takes it for a stale one first.
            (void)m_ops.Remove(m_tempPath);
        }
    }

    WriteResult Run(const WriteOptions &options)
    {
        if (m_map.Notes().trailingBytes != 0)
            return Outcome(TagStatus::Damaged, TagDetail::TrailingBytes);
        if (m_map.Streamed())
            return Outcome(TagStatus::Streamed);
        if (!m_map.WhollySound())
            return Outcome(TagStatus::Damaged);
        if (m_info.linkCount > 1)
            return Outcome(TagStatus::HardLinked);

        const std::uint64_t region = m_plan.regionEnd - m_plan.regionStart;
        // The region is rebuilt in memory and ends as one JUNK chunk: one that cannot have a
        // 32-bit size is refused before anything is allocated or created.
        if (region > 0xFFFFFFFFULL)
            return Outcome(TagStatus::TooLarge);
        // The new list with the CSET chunk before it.
        const std::uint64_t listSize = m_plan.cset.size() + InfoListSize(m_plan.items);
        // Room for the next edit to write its list beside this one.
        const std::uint64_t reserve = std::max(options.minReserve, 2 * listSize);
        const std::uint64_t want = listSize + 8 + reserve;
        const std::uint64_t need = want > region ? want - region : 0;
        const std::uint64_t align = std::max<std::uint64_t>(options.shiftAlignment, 2);
        m_shift = (need + align - 1) / align * align;
        const Chunk &riff = m_map[0];
        if (riff.size > 0xFFFFFFFFULL - m_shift || listSize > 0xFFFFFFFFULL)
            return Outcome(TagStatus::TooLarge);

        std::error_code ec;
        const IndexScan scan = ScanIndexes(m_ops, m_original, m_map, m_plan.regionStart, ec);
        if (ec)
            return Outcome(TagStatus::ReadFailed);
        if (scan.problem != TagDetail::None)
            return Outcome(TagStatus::Damaged, scan.problem);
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
        // What the file carries beside its bytes is kept or the rewrite refused, before the
        // copy rather than after it.
        if (const std::error_code ec = m_ops.CopyOwnership(m_temp.Get(), m_original, m_info)) {
            if (ec == std::errc::operation_not_permitted)
                return Outcome(TagStatus::OwnerNotKept);
            return Outcome(TagStatus::OwnerNotKept, TagDetail::SystemError, ec.message());
        }
        std::string middle = m_plan.cset + RenderInfoList(m_plan.items);
        middle.resize(static_cast<std::size_t>(region + m_shift), '\0');
        for (const auto &[at, header] :
             JunkHeaders(m_plan.regionStart + listSize, region + m_shift - listSize))
            middle.replace(static_cast<std::size_t>(at - m_plan.regionStart), 8, header);

        TagStatus status = Copy(0, m_plan.regionStart, 0, patches);
        if (status == TagStatus::Rewritten) {
            if (const std::error_code ec =
                    m_ops.WriteAt(m_temp.Get(), m_plan.regionStart, middle.data(), middle.size()))
                status = StatusOfWriteError(ec);
        }
        if (status == TagStatus::Rewritten)
            status = Copy(m_plan.regionEnd, m_info.size, m_plan.regionEnd + m_shift, patches);
        if (status != TagStatus::Rewritten)
            return Outcome(status);
        if (const std::error_code ec = m_ops.Flush(m_temp.Get()))
            return Outcome(StatusOfWriteError(ec));
        if (!Verify(scan, options))
            return Outcome(TagStatus::WriteFailed, TagDetail::RewriteCheckFailed);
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
        (void)m_ops.FlushFolder(folder);
        WriteResult result = Outcome(TagStatus::Rewritten);
        result.stamp = m_stamp;
        return result;
    }

private:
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
    ScopedFile &m_originalFile;
    FileHandle m_original;
    std::filesystem::path m_target;
    FileInfo m_info;
    const ChunkMap &m_map;
    const Plan &m_plan;
    ScopedFile m_temp;
    std::filesystem::path m_tempPath;
    std::uint64_t m_shift = 0;
    bool m_renamed = false;
    TagStamp m_stamp;
};

/// Works out the new INFO list from the file's lists, read under the write's lock; nothing
/// (with the reason: a detail of the tag store's own, or the caller's words) leaves the file
/// alone.
using ListMaker = std::function<std::optional<std::vector<InfoItem>>(
    const InfoContents &contents, TagDetail &detail, std::string &reason)>;

/// Puts the list `make` gives in place of the file's INFO lists; `exact`: byte for byte, never
/// padded to fit.
WriteResult WriteInfoList(FileOps &ops, const std::filesystem::path &path, const ListMaker &make,
                          bool exact, const WriteOptions &options)
{
    // A symbolic link stays a link: the file it points to is the one written.
    std::filesystem::path target;
    if (const std::error_code ec = ops.ResolveLinks(path, target))
        return Outcome(StatusOfOpenError(ec) == TagStatus::NotFound ? TagStatus::NotFound
                                                                    : TagStatus::ReadFailed);
    // A device or pipe put under the name is never opened for writing.
    FileInfo info;
    if (!ops.StatPath(target, info) && !info.regular)
        return Outcome(TagStatus::NotAFile);
    // One writer at a time, and no reader meanwhile, from the first read to the last flush.
    // The lock is taken on a handle open for writing, and every read and write goes through
    // it: on network mounts an exclusive lock needs write access, and a locked file may
    // refuse I/O through any other handle.
    ScopedFile file(ops);
    bool writable = true;
    const auto busy = [&options](std::error_code ec) {
        return !options.waitForLock && ec == std::errc::resource_unavailable_try_again;
    };
    if (const std::error_code ec = OpenLocked(ops, target, OpenMode::ReadWrite, LockKind::Exclusive,
                                              file, info, options.waitForLock)) {
        if (busy(ec))
            return Busy();
        if (StatusOfOpenError(ec) != TagStatus::ReadOnly)
            return Outcome(StatusOfOpenError(ec));
        // Not ours to write: read it all the same, to tell "unchanged" from "read-only",
        // and never write.
        writable = false;
        if (const std::error_code readError = OpenLocked(
                ops, target, OpenMode::Read, LockKind::Shared, file, info, options.waitForLock)) {
            if (busy(readError))
                return Busy();
            const TagStatus status = StatusOfOpenError(readError);
            return Outcome(status == TagStatus::ReadOnly ? TagStatus::ReadFailed : status);
        }
    }
    std::error_code ec;
    const ChunkMap map = ReadChunkMap(ops, file.Get(), info.size, ec);
    if (ec)
        return Outcome(TagStatus::ReadFailed);
    if (!map.IsAvi())
        return Outcome(TagStatus::NotAvi);
    if (const TagDetail problem = WalkProblem(map); problem != TagDetail::None)
        return Outcome(TagStatus::Damaged, problem);
    InfoContents contents;
    if (ReadInfoContents(ops, file.Get(), map, options.fallbackCodePage, contents))
        return Outcome(TagStatus::ReadFailed);
    if (map.FirstRiff() != 0 || map.FirstMovi() < 0)
        return Outcome(TagStatus::Damaged, TagDetail::NoMediaList);
    if (!TagListSound(map, contents))
        return Outcome(TagStatus::Damaged, TagDetail::TagListDamaged);
    // Players take movi for hdrl's sibling, but our writes rely on sizes that add up.
    if (map.Notes().headerOverlapsMedia)
        return Outcome(TagStatus::Damaged, TagDetail::HeaderOverlapsMedia);
    // After the checks above: a file whose tags could not be read at all is named as damaged,
    // not as changed since a read that failed.
    if (options.expected && *options.expected != StampOf(info, contents))
        return Outcome(TagStatus::ChangedSinceRead);

    std::string reason;
    TagDetail detail = TagDetail::None;
    std::optional<std::vector<InfoItem>> items = make(contents, detail, reason);
    if (!items)
        return Outcome(TagStatus::Declined, detail, reason);

    const Plan plan = MakePlan(map, contents, std::move(*items), exact, options);
    if (plan.kind == Plan::Kind::Nothing) {
        WriteResult result = Outcome(TagStatus::NothingToChange);
        result.stamp = StampOf(info, contents);
        return result;
    }
    if (plan.kind == Plan::Kind::Refuse)
        return Outcome(plan.refusal, plan.detail);

    // Write protection is honoured even where the process could override it.
    if (!writable || (info.mode & 0222) == 0)
        return Outcome(TagStatus::ReadOnly);
    RemoveStaleTemps(ops, target, plan.kind == Plan::Kind::Rewrite);
    // The open file and the name must both still be the file that was read: another program
    // may have changed it, or put a new file under the name, since it was read.
    FileInfo now;
    FileInfo named;
    if (ops.Stat(file.Get(), now) || ops.StatPath(target, named))
        return Outcome(TagStatus::ReadFailed);
    if (!SameFile(now, info) || !SameFile(named, info))
        return Outcome(TagStatus::ChangedMeanwhile);

    if (plan.kind == Plan::Kind::InPlace) {
        WriteResult result = InPlaceWriter(ops, file.Get(), plan).Run(options);
        // Had the name been given to another file during the write, the tags went into a file
        // that no longer has a name, and the file the user sees was not changed by us. (When
        // the name cannot be looked up, the write stands: it most likely landed.)
        if (result.status == TagStatus::WrittenInPlace && !ops.StatPath(target, named) &&
            (named.device != now.device || named.inode != now.inode))
            return Outcome(TagStatus::ChangedMeanwhile);
        return result;
    }
    return Rewriter(ops, file, target, info, map, plan).Run(options);
}

} // namespace

WriteResult WriteAviTags(FileOps &ops, const std::filesystem::path &path, const TagSet &tags,
                         const WriteOptions &options)
{
    return UpdateAviTags(
        ops, path, [&tags](const TagSet &, std::string &) { return std::optional<TagSet>(tags); },
        options);
}

WriteResult UpdateAviTags(FileOps &ops, const std::filesystem::path &path, const TagUpdate &update,
                          const WriteOptions &options)
{
    const ListMaker make = [&update, &options](const InfoContents &contents, TagDetail &detail,
                                               std::string &reason) {
        const std::optional<TagSet> tags = update(contents.tags, reason);
        if (!tags) {
            if (!reason.empty())
                detail = TagDetail::OwnWords;
            return std::optional<std::vector<InfoItem>>();
        }
        int unencodable = -1;
        std::vector<InfoItem> items =
            ApplyTags(contents.lists, *tags, contents.codePage, options.encoding, &unencodable);
        if (unencodable >= 0) {
            detail = TagDetail::NotInEncoding;
            return std::optional<std::vector<InfoItem>>();
        }
        return std::optional(std::move(items));
    };
    return WriteInfoList(ops, path, make, false, options);
}

WriteResult RestoreAviInfo(FileOps &ops, const std::filesystem::path &path,
                           const std::vector<InfoItem> &items, const WriteOptions &options)
{
    const ListMaker make = [&items](const InfoContents &, TagDetail &, std::string &) {
        return std::optional(items);
    };
    return WriteInfoList(ops, path, make, true, options);
}

} // namespace qm::tagstore
