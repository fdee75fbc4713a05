// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/riff/bytes.h"
#include "tagstore/riff/riff_form.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm::tagstore {

/// One chunk header found in a file. Offsets are absolute file offsets in bytes.
struct Chunk
{
    std::uint64_t offset = 0; ///< position of the 8-byte header
    std::uint32_t id = 0;
    std::uint32_t size = 0;     ///< declared payload size, pad byte not counted
    std::uint32_t listType = 0; ///< form type of RIFF and LIST chunks, else 0
    int parent = -1; ///< index of the enclosing RIFF/LIST in ChunkMap::Chunks(), -1 for top level
    int depth = 0;   ///< 0 for top-level chunks
    bool overruns = false; ///< the declared payload passes the end of its parent or the file

    std::uint64_t PayloadOffset() const { return offset + 8; }
    /// End of the declared payload (without pad byte).
    std::uint64_t DataEnd() const { return offset + 8 + size; }
    /// Where the next sibling starts: the payload end plus the pad byte of an odd size.
    std::uint64_t End() const { return DataEnd() + (size & 1U); }
    bool IsList() const { return id == FourCc("RIFF") || id == FourCc("LIST"); }
    bool Is(std::uint32_t chunkId, std::uint32_t type) const
    {
        return id == chunkId && listType == type;
    }
    bool operator==(const Chunk &) const = default;
};

/// Limits that keep a hostile file from making the reader work without end.
struct ChunkMapLimits
{
    std::size_t maxChunks = 65536;                ///< chunks kept in the map in all
    std::size_t maxTopLevel = 512;                ///< top-level chunks walked
    std::uint32_t maxHeaderListBytes = 32U << 20; ///< largest hdrl read in one piece
    int maxDepth = 8; ///< header lists below this depth are not entered (real files need 3)
};

/// What the walk met that a reader or writer must name, beyond a chunk that overran.
struct ChunkMapNotes
{
    bool tooDeep = false;      ///< header lists were nested past ChunkMapLimits::maxDepth
    bool limitReached = false; ///< the walk stopped at a chunk limit, so lists may be missed
    /// The main header list (hdrl) claims the start of the media list (movi) that follows it.
    bool headerOverlapsMedia = false;
    std::uint64_t trailingBytes = 0; ///< bytes after the last RIFF that form no chunk
};

/// The structure of a RIFF file as far as tags need it: every top-level chunk, the children of
/// each RIFF of the file's form, the insides of its header lists (for AVI: streams, OpenDML
/// headers) and the INFO lists, in file order. The media chunk is skipped by its size and
/// never parsed. INFO lists and the
/// CSET chunks of the first RIFF met on the way are kept (KeptPayload) so reading the tags
/// needs no second read.
class ChunkMap
{
public:
    ChunkMap() = default;
    /// `form`: the row of the RIFF chunks the walk entered, nullptr when it entered none.
    ChunkMap(std::uint64_t fileSize, std::vector<Chunk> chunks, bool cutShort,
             const RiffForm *form = nullptr);

    std::uint64_t FileSize() const { return m_fileSize; }
    const std::vector<Chunk> &Chunks() const { return m_chunks; }
    const Chunk &operator[](int index) const { return m_chunks[static_cast<std::size_t>(index)]; }
    int Count() const { return static_cast<int>(m_chunks.size()); }

    /// Index of the first top-level RIFF chunk, -1 when there is none.
    int FirstRiff() const;
    /// The row of the file's form when the file starts with a RIFF of a form we know, else
    /// nullptr.
    const RiffForm *Form() const;
    /// True when the file starts with a RIFF of form type `AVI `.
    bool IsAvi() const { return Form() != nullptr && Form()->formType == FourCc("AVI "); }
    /// Index of the form's media chunk (for AVI `LIST movi`) directly inside the first RIFF, -1
    /// when none or when the walk entered no RIFF of a form we know.
    int FirstMediaList() const;
    /// FirstMediaList() under its AVI name.
    int FirstMovi() const { return FirstMediaList(); }
    /// Indexes of every `LIST INFO` anywhere in the map, in file order.
    std::vector<int> InfoLists() const;
    /// Indexes of the direct children of `parent` (-1: top level), in file order.
    std::vector<int> Children(int parent) const;
    /// Index of the first chunk with `id` whose parent is `parent`, -1 when none.
    int FindChild(int parent, std::uint32_t id, std::uint32_t listType = 0) const;

    /// True when some chunk overran, a header was cut off, or the walk hit a limit.
    bool Damaged() const;
    /// True when the file looks unfinished or streamed: RIFF size 0 or 0xFFFFFFFF, a media
    /// chunk of size 0xFFFFFFFF, or chunks outside any RIFF.
    bool Streamed() const;
    /// True when the chunk at `index` and all its ancestors end inside their parents and the file,
    /// and none of them lies inside the declared span of an earlier chunk that overran.
    bool PathSound(int index) const;
    /// True when the whole file is sound: not Damaged(), not Streamed(), no header list
    /// overlapping the media, nothing after the last RIFF, and nothing left unwalked.
    bool WhollySound() const;

    const ChunkMapNotes &Notes() const { return m_notes; }
    void SetNotes(const ChunkMapNotes &notes) { m_notes = notes; }

    /// Keeps the payload bytes (after the list type of a list) of the chunk at `index`, read on
    /// the way; called in increasing `index` order.
    void KeepPayload(int index, std::string bytes);
    /// The payload kept for `index`, or nullptr when it was not read while mapping.
    const std::string *KeptPayload(int index) const;

private:
    /// True when `c` is the form's media chunk with the size an unfinished recording leaves.
    bool UnsizedMedia(const Chunk &c) const;

    std::uint64_t m_fileSize = 0;
    std::vector<Chunk> m_chunks;
    std::vector<std::pair<int, std::string>> m_payloads;
    bool m_cutShort = false;
    const RiffForm *m_form = nullptr; ///< of the RIFF chunks walked, if any
    ChunkMapNotes m_notes;
};

/// Reads the chunk map of an open file of `fileSize` bytes. Never fails: a damaged file gives
/// the chunks that could be read, and Damaged() tells. `error` receives a read error, if any.
/// The walk enters the RIFF chunks of the form of the first RIFF it meets of one of `forms`.
ChunkMap ReadChunkMap(FileOps &ops, FileHandle file, std::uint64_t fileSize, std::error_code &error,
                      const ChunkMapLimits &limits = {},
                      std::span<const RiffForm> forms = RiffForms());

} // namespace qm::tagstore
