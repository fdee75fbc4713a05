// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/write_plan.h"

#include "tagstore/info/code_page.h"

#include "tagstore/info/info_list.h"
#include "tagstore/riff/bytes.h"

#include <algorithm>

namespace qm::tagstore {
namespace {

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
    // trailing NULs. Not into UTF-16, whose text an odd count of bytes before them would end
    // with another character.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (FieldOfId(it->id) >= 0 && !HasUtf16Bom(it->data)) {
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

/// The CSET chunk with `payload`, with its pad byte when the size is odd.
std::string CsetChunk(const std::string &payload)
{
    std::string chunk = ChunkHeader("CSET", payload.size()) + payload;
    if (payload.size() % 2 != 0)
        chunk.push_back('\0');
    return chunk;
}

/// The CSET chunk that names `codePage` (country, language and dialect 0).
std::string CsetChunk(unsigned codePage)
{
    std::string payload;
    payload.push_back(static_cast<char>(codePage & 0xFF));
    payload.push_back(static_cast<char>((codePage >> 8) & 0xFF));
    payload.append(6, '\0');
    return CsetChunk(payload);
}

/// The code page a CSET payload names; 0 when it names none.
unsigned CodePageOfCset(const std::string &payload)
{
    return payload.size() >= 2 ? GetLe16(payload.data()) : 0;
}

/// The chunk of `map` before which the new list goes (RiffForm::tags): at the top level of the
/// first RIFF. -1 when there is none.
int NewListAnchor(const ChunkMap &map)
{
    const ChunkKind before = map.Form()->tags.newListBefore;
    const int riff = map.FirstRiff();
    return riff < 0 || before.id == 0 ? -1 : map.FindChild(riff, before.id, before.listType);
}

/// Works out where the new list of a plan goes among the top-level chunks of the first RIFF
/// before the chunk its form's placement rule names (for AVI: movi), which the walk reached.
class Planner
{
public:
    Planner(const ChunkMap &map, int anchor)
        : m_map(map), m_riff(map.FirstRiff()), m_anchorAt(map[anchor].offset),
          m_siblings(map.Children(m_riff))
    {
        for (std::size_t k = 0; k < m_siblings.size() && m_map[m_siblings[k]].offset < m_anchorAt;
             ++k) {
            if (!FreeJunk(k))
                continue;
            JunkRun run{k, k};
            while (run.last + 1 < m_siblings.size() && FreeJunk(run.last + 1))
                ++run.last;
            m_runs.push_back(run);
            k = run.last;
        }
    }

    /// Finds the list the new one replaces (the first sound one at the top level before
    /// movi) and fills in the lists and CSET chunks to hide; false when the file already holds
    /// exactly the new list and nothing else.
    bool ChooseLists(const InfoContents &contents, Plan &plan,
                     const std::optional<CsetPayload> &wantCset)
    {
        const std::vector<int> infos = m_map.InfoLists();
        std::size_t primaryList = 0;
        for (std::size_t i = 0; i < infos.size(); ++i) {
            const Chunk &c = m_map[infos[i]];
            if (c.parent == m_riff && c.offset < m_anchorAt && m_map.PathSound(infos[i])) {
                m_primary = infos[i];
                primaryList = i;
                break;
            }
        }
        for (const int i : infos) {
            if (i != m_primary) {
                plan.staleLists.push_back(m_map[i].offset);
                m_stale.push_back(i);
            }
        }
        if (plan.staleLists.empty() && (!wantCset || CsetsAre(*wantCset))) {
            if ((m_primary < 0 && plan.items.empty()) ||
                (m_primary >= 0 && contents.lists[primaryList] == plan.items))
                return false;
        }
        if (m_primary >= 0)
            plan.hide.push_back(m_map[m_primary].offset);
        plan.hide.insert(plan.hide.end(), plan.staleLists.begin(), plan.staleLists.end());
        // The CSET chunks there are describe the lists that go: the new list brings its own.
        for (const int i : m_siblings) {
            if (m_map[i].id == FourCc("CSET") && m_map[i].offset < m_anchorAt &&
                m_map.PathSound(i)) {
                plan.hide.push_back(m_map[i].offset);
                plan.staleLists.push_back(m_map[i].offset);
                m_stale.push_back(i);
            }
        }
        // Hidden in file order: a list that still shows then has no earlier list behind it
        // whose value, neither old nor new, would show once the later ones are gone.
        std::sort(plan.hide.begin(), plan.hide.end());
        return true;
    }

    /// In place: the new list goes into the payload of a run while the old list stays where
    /// it is. A run after the old list comes first: while both lists show, the later wins.
    /// False when no run can take it.
    bool PlaceInPlace(bool exact, Plan &plan) const
    {
        const std::uint64_t primaryAt = m_primary >= 0 ? m_map[m_primary].offset : 0;
        std::vector<JunkRun> order;
        for (const JunkRun &run : m_runs) {
            if (m_map[m_siblings[run.first]].offset >= primaryAt)
                order.push_back(run);
        }
        for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
            if (m_map[m_siblings[it->first]].offset < primaryAt)
                order.push_back(*it);
        }
        for (const JunkRun &run : order) {
            const std::uint64_t start = m_map[m_siblings[run.first]].offset;
            const std::uint64_t end = m_map[m_siblings[run.last]].End();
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
            return true;
        }
        return false;
    }

    /// A rewrite: its region is the list with the JUNK on either side of it, else a run of
    /// JUNK that ends at movi, else the place just before movi.
    void PlaceRewrite(Plan &plan) const
    {
        plan.kind = Plan::Kind::Rewrite;
        plan.regionStart = plan.regionEnd = m_anchorAt;
        if (m_primary >= 0) {
            const auto k = static_cast<std::size_t>(
                std::find(m_siblings.begin(), m_siblings.end(), m_primary) - m_siblings.begin());
            std::size_t lo = k;
            std::size_t hi = k;
            while (lo > 0 && FreeJunk(lo - 1))
                --lo;
            while (hi + 1 < m_siblings.size() && FreeJunk(hi + 1))
                ++hi;
            plan.regionStart = m_map[m_siblings[lo]].offset;
            plan.regionEnd = m_map[m_siblings[hi]].End();
            return;
        }
        for (const JunkRun &run : m_runs) {
            if (m_map[m_siblings[run.last]].End() == m_anchorAt) {
                plan.regionStart = m_map[m_siblings[run.first]].offset;
                plan.regionEnd = m_anchorAt;
            }
        }
    }

    /// Fills in the payloads that may hold old text (Plan::blank) of an in-place or rewrite
    /// plan whose place is chosen.
    void ChooseBlank(Plan &plan) const
    {
        std::vector<ByteSpan> spans;
        const auto add = [this, &spans](ByteSpan span) {
            span.second = std::min(span.second, m_map.FileSize());
            if (span.first < span.second)
                spans.push_back(span);
        };
        const auto payload = [this, &add](int i) {
            add({m_map[i].PayloadOffset(), m_map[i].DataEnd()});
        };
        if (plan.kind == Plan::Kind::InPlace) {
            std::vector<int> hidden = m_stale;
            if (m_primary >= 0)
                hidden.push_back(m_primary);
            for (const int i : hidden) {
                for (const ByteSpan &span : JunkPayloads(
                         m_map[i].offset, 8 + std::uint64_t{m_map[i].size}, plan.maxJunkBytes))
                    add(span);
            }
            const bool inRun = plan.writeList;
            if (plan.writeList) {
                // The JUNK the writer leaves after the list in its run.
                const std::uint64_t space = plan.runEnd - plan.runStart - 8;
                const std::uint64_t content = plan.cset.size() + InfoListSize(plan.items);
                if (space - content >= 8) {
                    for (const ByteSpan &span : JunkPayloads(plan.runStart + 8 + content,
                                                             space - content, plan.maxJunkBytes))
                        add(span);
                }
            }
            for (std::size_t k = 0; k < m_siblings.size(); ++k) {
                const std::uint64_t at = m_map[m_siblings[k]].offset;
                if (FreeJunk(k) && !(inRun && at >= plan.runStart && at < plan.runEnd))
                    payload(m_siblings[k]);
            }
        } else if (plan.kind == Plan::Kind::Rewrite) {
            for (const int i : m_stale)
                payload(i);
            // The map never enters movi: none of these is media.
            for (int i = 0; i < m_map.Count(); ++i) {
                const Chunk &c = m_map[i];
                if (c.id == FourCc("JUNK") && m_map.PathSound(i) &&
                    (c.offset < plan.regionStart || c.offset >= plan.regionEnd))
                    payload(i);
            }
        }
        std::sort(spans.begin(), spans.end());
        plan.blank.clear();
        for (const ByteSpan &span : spans) {
            if (!plan.blank.empty() && span.first <= plan.blank.back().second)
                plan.blank.back().second = std::max(plan.blank.back().second, span.second);
            else
                plan.blank.push_back(span);
        }
    }

private:
    /// True when the file's CSET chunks are just the one with payload `want`, or none for
    /// none.
    bool CsetsAre(const CsetPayload &want) const
    {
        int count = 0;
        bool same = true;
        for (const int i : m_siblings) {
            if (m_map[i].id != FourCc("CSET") || m_map[i].offset >= m_anchorAt ||
                !m_map.PathSound(i))
                continue;
            ++count;
            const std::string *kept = m_map.KeptPayload(i);
            same = same && want && kept != nullptr && *kept == *want;
        }
        return want ? count == 1 && same : count == 0;
    }

    /// True when sibling `k` is free space: a sound JUNK chunk before movi.
    bool FreeJunk(std::size_t k) const
    {
        const int i = m_siblings[k];
        return m_map[i].id == FourCc("JUNK") && m_map[i].offset < m_anchorAt && m_map.PathSound(i);
    }

    const ChunkMap &m_map;
    int m_riff;
    std::uint64_t m_anchorAt;
    std::vector<int> m_siblings;
    std::vector<JunkRun> m_runs;
    int m_primary = -1;
    std::vector<int> m_stale; ///< the lists and CSET chunks to hide besides the primary list
};

} // namespace

WriteResult Outcome(TagStatus status, TagDetail detail, std::string note)
{
    WriteResult result;
    result.status = status;
    if (!Succeeded(status)) {
        result.detail = detail;
        result.note = std::move(note);
    }
    return result;
}

std::string ChunkHeader(const char (&id)[5], std::uint64_t size)
{
    std::string out(id, 4);
    AppendLe32(out, static_cast<std::uint32_t>(size));
    return out;
}

std::string Le32(std::uint64_t value)
{
    std::string out;
    AppendLe32(out, static_cast<std::uint32_t>(value));
    return out;
}

bool SameFile(const FileInfo &a, const FileInfo &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtimeNs == b.mtimeNs;
}

std::vector<std::pair<std::uint64_t, std::string>>
JunkHeaders(std::uint64_t at, std::uint64_t total, std::uint64_t maxJunk)
{
    std::vector<std::pair<std::uint64_t, std::string>> headers;
    while (total - 8 > maxJunk) {
        // The rest must keep room for a header of its own.
        const std::uint64_t payload = total - 8 - maxJunk < 8 ? maxJunk - 8 : maxJunk;
        headers.emplace_back(at, ChunkHeader("JUNK", payload));
        at += 8 + payload;
        total -= 8 + payload;
    }
    headers.emplace_back(at, ChunkHeader("JUNK", total - 8));
    return headers;
}

std::vector<ByteSpan> JunkPayloads(std::uint64_t at, std::uint64_t total, std::uint64_t maxJunk)
{
    std::vector<ByteSpan> spans;
    for (const auto &[offset, header] : JunkHeaders(at, total, maxJunk)) {
        const std::uint64_t size = GetLe32(header.data() + 4);
        if (size > 0)
            spans.emplace_back(offset + 8, offset + 8 + size);
    }
    return spans;
}

CsetPayload CsetPayloadOf(const std::string &chunk)
{
    if (chunk.size() < 8)
        return std::nullopt;
    return chunk.substr(8, GetLe32(chunk.data() + 4));
}

std::optional<TagStatus> FormRefusal(const ChunkMap &map)
{
    if (map.Form() == nullptr || !map.Form()->writable)
        return TagStatus::NotAvi;
    return std::nullopt;
}

Plan MakePlan(const ChunkMap &map, const InfoContents &contents, std::vector<InfoItem> items,
              bool exact, const WriteOptions &options, const std::optional<CsetPayload> &exactCset)
{
    if (const std::optional<TagStatus> refusal = FormRefusal(map))
        return Refuse(*refusal, TagDetail::None);
    const int anchor = NewListAnchor(map);
    if (anchor < 0)
        return Refuse(TagStatus::Damaged, TagDetail::NoMediaList);
    Plan plan;
    plan.items = std::move(items);
    plan.maxJunkBytes = map.Form()->maxJunkBytes;
    if (InfoListSize(plan.items) > kMaxInfoListBytes)
        return Refuse(TagStatus::TooLarge, TagDetail::TagsTooLarge);
    // UTF-8 is marked, so that exiftool reads it as such (unmarked it takes Latin-1), but only
    // where some byte is not ASCII: ASCII reads the same everywhere, and exiftool 12.57 warns
    // "Unsupported character set (65001)" of every such CSET. Windows-
    // 1252 is left unmarked, as the readers it is for expect: exiftool 12.57 takes the bytes
    // of a list marked 1252 for UTF-8, but reads unmarked text as Latin. A list given back
    // byte for byte gets back the CSET chunk it had, when that is known.
    unsigned readPage = 0;
    if (exact) {
        if (exactCset && *exactCset && !plan.items.empty()) {
            plan.cset = CsetChunk(**exactCset);
            readPage = CodePageOfCset(**exactCset);
        }
    } else if (options.encoding == TagEncoding::Utf8 && NeedsUtf8Mark(plan.items)) {
        plan.cset = CsetChunk(CodePageOf(options.encoding));
        readPage = CodePageOf(options.encoding);
    }
    // Read back as the reader will read the file then: in the new CSET's code page when this
    // system converts it, else as an unmarked list.
    const unsigned fallback = options.fallbackCodePage;
    const TextPage readBack = readPage != 0 && CodePageAvailable(readPage)
                                  ? TextPage{readPage, true, fallback}
                                  : TextPage{fallback, false, fallback};
    MergeTags(plan.items, readBack, plan.expected);

    Planner planner(map, anchor);
    // A list given back empty takes no CSET chunk with it.
    std::optional<CsetPayload> wantCset;
    if (exact && exactCset)
        wantCset = plan.items.empty() ? CsetPayload() : *exactCset;
    if (!planner.ChooseLists(contents, plan, wantCset)) {
        plan.kind = Plan::Kind::Nothing;
        return plan;
    }
    if (plan.items.empty()) {
        // Hiding every list is one 4-byte write per list.
        plan.kind = Plan::Kind::InPlace;
    } else if (!planner.PlaceInPlace(exact, plan)) {
        planner.PlaceRewrite(plan);
    }
    planner.ChooseBlank(plan);
    return plan;
}

} // namespace qm::tagstore
