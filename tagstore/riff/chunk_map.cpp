// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/riff/chunk_map.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qm::tagstore {

std::string FourCcText(std::uint32_t code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (8 * i)) & 0xFF);
    return text;
}

namespace {

constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;
// Free space and INFO lists up to this size are read in one piece with the next header.
constexpr std::uint64_t kSmallChunkBytes = 1U << 20;
// The first read takes this much from the start of the file: the headers, the tag list and
// the free space of the files real writers make with one or two streams (ffmpeg's reach
// about 10 KiB) in one call; every page more costs as much as a call.
constexpr std::uint64_t kHeadReadBytes = 12U << 10;
// Later headers (after movi, idx1 or a RIFF AVIX) are read with this much behind them, so
// the chunks that follow come with the same call.
constexpr std::uint64_t kTailReadBytes = 1U << 10;
// A header list or tag list too large for the first read is read whole with this much behind.
constexpr std::uint64_t kAfterChunkBytes = 4U << 10;

/// Four printable ASCII bytes, as every chunk id is; zeros or noise are no chunk.
bool PrintableId(std::uint32_t id)
{
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>((id >> (8 * i)) & 0xFF);
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

bool BogusRiffSize(const Chunk &c)
{
    return c.id == FourCc("RIFF") && (c.size == 0 || c.size == kUnknownSize);
}

class Walker
{
public:
    Walker(FileOps &ops, FileHandle file, std::uint64_t fileSize, const ChunkMapLimits &limits,
           std::span<const RiffForm> forms)
        : m_ops(ops), m_file(file), m_fileSize(fileSize), m_limits(limits), m_forms(forms)
    {
        // Enough for a file with a few streams, so the walk does not grow the list as it goes.
        m_chunks.reserve(std::min<std::size_t>(limits.maxChunks, 64));
    }

    void WalkTopLevel()
    {
        std::uint64_t pos = 0;
        std::size_t count = 0;
        while (pos < m_fileSize && !m_stop) {
            if (m_fileSize - pos < 8) {
                m_cutShort = true; // a header cut off at the end of the file
                break;
            }
            if (++count > m_limits.maxTopLevel) {
                m_cutShort = true;
                m_notes.limitReached = true;
                break;
            }
            if (!Covered(pos, 24))
                LoadWindow(pos, 24, pos == 0 ? kHeadReadBytes : kTailReadBytes);
            const int index = ReadHeader(pos, m_fileSize, -1, 0);
            if (index < 0)
                break;
            const Chunk c = m_chunks[static_cast<std::size_t>(index)];
            std::uint64_t next = c.End();
            if (EntersRiff(c)) {
                // An unfinished file may carry a RIFF size of 0 or 0xFFFFFFFF: its children
                // then run to the end of the file.
                const bool bogus = BogusRiffSize(c) || c.overruns;
                const std::uint64_t limit = bogus ? m_fileSize : c.DataEnd();
                const std::uint64_t stop = WalkChildren(c.PayloadOffset() + 4, limit, index, 1);
                if (bogus)
                    next = std::max(stop, next);
            } else if (c.id != FourCc("RIFF") && c.id != FourCc("JUNK") && index > 0) {
                // Bytes after the last RIFF that form no chunk (padding a copy or a download
                // left) are named as such, not taken for a streamed file's media.
                if (!PrintableId(c.id) &&
                    std::none_of(m_chunks.begin(), m_chunks.end() - 1,
                                 [](const Chunk &chunk) { return chunk.overruns; })) {
                    m_chunks.pop_back();
                    m_notes.trailingBytes = m_fileSize - pos;
                }
                // Media data outside any RIFF (a streamed file): never walk through it.
                break;
            }
            pos = next;
        }
    }

    ChunkMap Take()
    {
        ChunkMap map(m_fileSize, std::move(m_chunks), m_cutShort, m_form);
        map.SetNotes(m_notes);
        for (auto &[index, bytes] : m_infoPayloads)
            map.KeepPayload(index, std::move(bytes));
        return map;
    }
    std::error_code Error() const { return m_error; }

private:
    /// True when `c` is a RIFF of the file's form, the first one met setting the form: the
    /// walk enters those and passes over the rest.
    bool EntersRiff(const Chunk &c)
    {
        const RiffForm *form =
            c.id == FourCc("RIFF") ? FindRiffFormOfPart(c.listType, m_forms) : nullptr;
        if (form == nullptr || (m_form != nullptr && form != m_form))
            return false;
        m_form = form;
        return true;
    }

    /// True when `c` is one of the header lists of the form, which the walk enters.
    bool HeaderList(const Chunk &c) const
    {
        const auto &lists = m_form->tags.headerLists;
        return c.id == FourCc("LIST") && c.listType != 0 &&
               std::find(lists.begin(), lists.end(), c.listType) != lists.end();
    }

    /// Walks the children in [start, limit); returns where the walk stopped.
    std::uint64_t WalkChildren(std::uint64_t start, std::uint64_t limit, int parent, int depth)
    {
        std::uint64_t pos = start;
        while (pos < limit && !m_stop) {
            if (limit - pos < 8) {
                m_cutShort = true;
                return limit;
            }
            const int index = ReadHeader(pos, limit, parent, depth);
            if (index < 0)
                return pos;
            const Chunk c = m_chunks[static_cast<std::size_t>(index)];
            const ChunkKind media = m_form->media;
            const std::uint32_t mainHeader = m_form->tags.mainHeader;
            if (c.id == media.id && c.overruns && parent >= 0 && mainHeader != 0 &&
                m_chunks[static_cast<std::size_t>(parent)].Is(FourCc("LIST"), mainHeader) &&
                ListTypeAt(pos) == media.listType) {
                // A main header list (hdrl) whose size claims the start of the media list (movi):
                // the media list is its sibling, as every player takes it. The walk of the RIFF
                // goes on from here.
                m_chunks.pop_back();
                m_notes.headerOverlapsMedia = true;
                m_overlapAt = pos;
                return pos;
            }
            const bool headerList = HeaderList(c);
            const bool info = c.Is(FourCc("LIST"), FourCc("INFO"));
            const std::uint64_t dataEnd = std::min(c.DataEnd(), limit);
            // Header lists, INFO lists and free space are read whole in one piece together
            // with up to 4 KiB behind them, which holds the tag list, free space and movi
            // header that follow an hdrl; media data is never read whole.
            if ((headerList || info || c.id == FourCc("JUNK")) && !Covered(pos, dataEnd - pos) &&
                ((headerList && c.listType == mainHeader) || dataEnd - pos <= kSmallChunkBytes)) {
                const std::uint64_t next =
                    c.End() <= limit && limit - c.End() >= 12
                        ? c.End() + std::min(limit - c.End(), kAfterChunkBytes)
                        : dataEnd;
                LoadBuffer(pos, next, m_limits.maxHeaderListBytes);
            }
            if (info && Covered(pos, dataEnd - pos) && dataEnd - pos >= 12)
                KeepBytes(index, pos + 12, dataEnd);
            // The code page of the tag text, so reading the tags needs no call of its own.
            if (c.id == FourCc("CSET") && depth == 1 && Covered(pos, dataEnd - pos))
                KeepBytes(index, pos + 8, dataEnd);
            // Real files nest three deep; a hostile one must not run the walk out of stack.
            if (headerList && depth + 1 > m_limits.maxDepth) {
                m_notes.tooDeep = true;
                m_cutShort = true;
            } else if (headerList) {
                WalkChildren(c.PayloadOffset() + 4, dataEnd, index, depth + 1);
            }
            pos = c.End();
            if (m_overlapAt != 0 && c.Is(FourCc("LIST"), mainHeader)) {
                pos = m_overlapAt;
                m_overlapAt = 0;
            }
        }
        return std::min(pos, limit);
    }

    /// Reads the header at `pos` and appends it; returns its index or -1 when none was read.
    int ReadHeader(std::uint64_t pos, std::uint64_t limit, int parent, int depth)
    {
        if (m_chunks.size() >= m_limits.maxChunks) {
            m_cutShort = true;
            m_notes.limitReached = true;
            m_stop = true;
            return -1;
        }
        unsigned char header[12] = {};
        const std::size_t want = limit - pos >= 12 ? 12 : 8;
        if (!Read(pos, want, header)) {
            m_cutShort = true;
            m_stop = true;
            return -1;
        }
        Chunk c;
        c.offset = pos;
        c.id = GetLe32(header);
        c.size = GetLe32(header + 4);
        c.parent = parent;
        c.depth = depth;
        // Subtraction form: pos + 8 <= limit holds here, so nothing can overflow.
        c.overruns = c.size > limit - (pos + 8);
        if (c.IsList()) {
            // An unfinished file may leave the RIFF size at 0; its type is still there.
            const bool unfinished = depth == 0 && c.size == 0;
            if (want == 12 && (c.size >= 4 || unfinished))
                c.listType = GetLe32(header + 8);
            else
                c.overruns = true; // a list too small to hold its own type
        }
        m_chunks.push_back(c);
        return static_cast<int>(m_chunks.size() - 1);
    }

    /// The list type of the list at `pos`, read past any parent's end; 0 when not there.
    std::uint32_t ListTypeAt(std::uint64_t pos)
    {
        unsigned char type[4] = {};
        if (m_fileSize - pos < 12 || !Read(pos + 8, 4, type))
            return 0;
        return GetLe32(type);
    }

    bool Covered(std::uint64_t pos, std::uint64_t count) const
    {
        return pos >= m_bufferStart && pos - m_bufferStart <= m_bufferSize &&
               m_bufferSize - (pos - m_bufferStart) >= count;
    }

    void KeepBytes(int index, std::uint64_t start, std::uint64_t end)
    {
        const auto from = static_cast<std::size_t>(start - m_bufferStart);
        m_infoPayloads.emplace_back(
            index, std::string(reinterpret_cast<const char *>(m_buffer.get()) + from,
                               static_cast<std::size_t>(end - start)));
    }

    /// Reads `count` bytes at `pos` into the buffer with up to `window` bytes behind them,
    /// clamped to the end of the file.
    void LoadWindow(std::uint64_t pos, std::uint64_t count, std::uint64_t window)
    {
        const std::uint64_t want = std::max(count, window);
        LoadBuffer(pos, pos + std::min(want, m_fileSize - pos), 0);
    }

    /// Reads [start, end) into the buffer, at most `cap` bytes (0: no cap).
    void LoadBuffer(std::uint64_t start, std::uint64_t end, std::uint64_t cap)
    {
        if (cap != 0 && end - start > cap)
            end = start + cap;
        const auto count = static_cast<std::size_t>(end - start);
        // Left uninitialised: only the bytes the read returned are ever looked at.
        if (count > m_bufferCapacity) {
            m_buffer = std::make_unique_for_overwrite<unsigned char[]>(count);
            m_bufferCapacity = count;
        }
        std::size_t got = 0;
        m_bufferSize = 0;
        m_readError = m_ops.ReadAt(m_file, start, m_buffer.get(), count, got);
        if (m_readError)
            return;
        m_bufferSize = got;
        m_bufferStart = start;
    }

    bool Read(std::uint64_t pos, std::size_t count, unsigned char *out)
    {
        if (Covered(pos, count)) {
            std::memcpy(out, m_buffer.get() + (pos - m_bufferStart), count);
            return true;
        }
        if (pos >= m_fileSize)
            return false;
        // Whatever follows is read with it: the next header usually lies close behind.
        LoadWindow(pos, count, kTailReadBytes);
        if (m_readError) {
            m_error = m_readError;
            return false;
        }
        if (!Covered(pos, count))
            return false;
        std::memcpy(out, m_buffer.get() + (pos - m_bufferStart), count);
        return true;
    }

    FileOps &m_ops;
    FileHandle m_file;
    std::uint64_t m_fileSize;
    ChunkMapLimits m_limits;
    std::span<const RiffForm> m_forms;
    const RiffForm *m_form = nullptr; ///< of the first RIFF entered
    std::vector<Chunk> m_chunks;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_bufferSize = 0; ///< bytes of m_buffer read from m_bufferStart on
    std::size_t m_bufferCapacity = 0;
    std::uint64_t m_bufferStart = 0;
    std::error_code m_error;
    std::error_code m_readError; ///< of the last LoadBuffer()
    std::vector<std::pair<int, std::string>> m_infoPayloads;
    bool m_cutShort = false;
    bool m_stop = false;
    ChunkMapNotes m_notes;
    std::uint64_t m_overlapAt = 0; ///< where a movi inside hdrl's span begins, 0: none
};

} // namespace

ChunkMap::ChunkMap(std::uint64_t fileSize, std::vector<Chunk> chunks, bool cutShort,
                   const RiffForm *form)
    : m_fileSize(fileSize), m_chunks(std::move(chunks)), m_cutShort(cutShort), m_form(form)
{}

int ChunkMap::FirstRiff() const
{
    for (int i = 0; i < Count(); ++i) {
        if ((*this)[i].depth == 0 && (*this)[i].id == FourCc("RIFF"))
            return i;
    }
    return -1;
}

void ChunkMap::KeepPayload(int index, std::string bytes)
{
    m_payloads.emplace_back(index, std::move(bytes));
}

const std::string *ChunkMap::KeptPayload(int index) const
{
    // Kept in the order of the walk, which is index order: a file of many lists is not read
    // in quadratic time.
    const auto it = std::lower_bound(
        m_payloads.begin(), m_payloads.end(), index,
        [](const std::pair<int, std::string> &kept, int at) { return kept.first < at; });
    return it != m_payloads.end() && it->first == index ? &it->second : nullptr;
}

const RiffForm *ChunkMap::Form() const
{
    const bool starts = m_form != nullptr && !m_chunks.empty() &&
                        m_chunks.front().Is(FourCc("RIFF"), m_form->formType);
    return starts ? m_form : nullptr;
}

int ChunkMap::FirstMediaList() const
{
    const int riff = FirstRiff();
    if (riff < 0 || m_form == nullptr)
        return -1;
    return FindChild(riff, m_form->media.id, m_form->media.listType);
}

bool ChunkMap::UnsizedMedia(const Chunk &c) const
{
    return m_form != nullptr && c.Is(m_form->media.id, m_form->media.listType) &&
           c.size == kUnknownSize;
}

std::vector<int> ChunkMap::InfoLists() const
{
    std::vector<int> lists;
    for (int i = 0; i < Count(); ++i) {
        if ((*this)[i].Is(FourCc("LIST"), FourCc("INFO")))
            lists.push_back(i);
    }
    return lists;
}

std::vector<int> ChunkMap::Children(int parent) const
{
    std::vector<int> children;
    for (int i = parent + 1; i < Count(); ++i) {
        if ((*this)[i].parent == parent)
            children.push_back(i);
    }
    return children;
}

int ChunkMap::FindChild(int parent, std::uint32_t id, std::uint32_t listType) const
{
    for (int i = parent + 1; i < Count(); ++i) {
        const Chunk &c = (*this)[i];
        if (c.parent == parent && c.id == id && (listType == 0 || c.listType == listType))
            return i;
    }
    return -1;
}

bool ChunkMap::Damaged() const
{
    if (m_cutShort)
        return true;
    return std::any_of(m_chunks.begin(), m_chunks.end(), [this](const Chunk &c) {
        // Only a top-level RIFF may be left unfinished; a RIFF nested in another that claims
        // to run on past it is as broken as any other chunk that overruns.
        if (c.depth == 0 && BogusRiffSize(c))
            return false;
        if (UnsizedMedia(c))
            return false;
        return c.overruns;
    });
}

bool ChunkMap::Streamed() const
{
    for (const Chunk &c : m_chunks) {
        if (c.depth == 0 && BogusRiffSize(c))
            return true;
        if (c.depth == 0 && c.id != FourCc("RIFF") && c.id != FourCc("JUNK"))
            return true;
        if (UnsizedMedia(c))
            return true;
    }
    return false;
}

bool ChunkMap::PathSound(int index) const
{
    for (int at = index; at >= 0; at = (*this)[at].parent) {
        const Chunk &c = (*this)[at];
        // The top-level RIFF's own size may be unfinished.
        if (c.depth > 0 && c.overruns)
            return false;
        // A chunk that overran its parent still claims the bytes after it, at any depth, so
        // what lies inside that span is not a chunk of its own: writing there would write into
        // the other chunk's data. Only the lists that hold this chunk may reach past it.
        int holder = c.parent;
        for (int i = at - 1; i >= 0; --i) {
            if (i == holder) {
                holder = (*this)[i].parent;
                continue;
            }
            const Chunk &earlier = (*this)[i];
            if (earlier.overruns && !(earlier.depth == 0 && BogusRiffSize(earlier)) &&
                earlier.DataEnd() > c.offset)
                return false;
        }
    }
    return index >= 0;
}

bool ChunkMap::WhollySound() const
{
    return Form() != nullptr && !Damaged() && !Streamed() && !m_notes.headerOverlapsMedia &&
           m_notes.trailingBytes == 0;
}

ChunkMap ReadChunkMap(FileOps &ops, FileHandle file, std::uint64_t fileSize, std::error_code &error,
                      const ChunkMapLimits &limits, std::span<const RiffForm> forms)
{
    Walker walker(ops, file, fileSize, limits, forms);
    walker.WalkTopLevel();
    error = walker.Error();
    return walker.Take();
}

} // namespace qm::tagstore
