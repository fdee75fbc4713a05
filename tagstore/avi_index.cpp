// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/avi_index.h"

#include <algorithm>

namespace qm::tagstore {
namespace {

// An index of more entries than this is not believed.
constexpr std::uint64_t kMaxEntries = 64U << 20;
// Largest index chunk read in one piece.
constexpr std::uint64_t kMaxIndexBytes = 256U << 20;

// Values of the byte at offset 3 of a stream index payload: with this one the entries point at
// further index chunks, with the next one directly at media chunks.
constexpr std::uint32_t kIndexOfIndexes = 0x00;
constexpr std::uint32_t kIndexOfChunks = 0x01;

// Walks the indexes once and gathers everything in `m_scan`. The first problem or read error makes
// Good() false, which ends the loops. Nothing resets the gathered state, so one Scanner serves one
// Run().
class Scanner
{
public:
    Scanner(FileOps &ops, FileHandle file, const ChunkMap &map, std::uint64_t from)
        : m_ops(ops), m_file(file), m_map(map), m_from(from)
    {}

    // Stream indexes are scanned first, then the legacy index if nothing has failed. The scan is
    // returned even after a failure and may then hold only part of the fields, so a caller has to
    // look at both `error` and `problem` before using them.
    IndexScan Run(std::error_code &error)
    {
        // The indexes the file's form has; a file of no form we know has none we could patch.
        const OffsetIndexes indexes =
            m_map.Form() != nullptr ? m_map.Form()->indexes : OffsetIndexes{};
        for (int i = 0; i < m_map.Count() && Good() && indexes.stream != 0; ++i) {
            const Chunk &c = m_map[i];
            if (c.id == indexes.stream && c.parent >= 0 &&
                m_map[c.parent].Is(FourCc("LIST"), indexes.streamList))
                ScanSuperIndex(c);
        }
        const int riff = m_map.FirstRiff();
        const int idx1 =
            riff < 0 || indexes.legacy == 0 ? -1 : m_map.FindChild(riff, indexes.legacy);
        if (idx1 >= 0 && Good())
            ScanIdx1(m_map[idx1]);
        // Fields are found out of order: a super index entry is added, then the base inside the
        // index it names, then the next entry.
        std::sort(m_scan.fields.begin(), m_scan.fields.end());
        error = m_error;
        return m_scan;
    }

private:
    bool Good() const { return m_scan.problem == TagDetail::None && !m_error; }

    // The first problem stays. When ReadBytes() has already recorded IndexOutsideFile, a caller's
    // later Fail() with another reason changes nothing. After a read error, `m_error` and a
    // problem may both be set.
    void Fail(TagDetail problem)
    {
        if (m_scan.problem == TagDetail::None)
            m_scan.problem = problem;
    }

    bool ReadBytes(std::uint64_t pos, std::uint64_t count, std::string &out)
    {
        // The position is compared with the file size before the subtraction, which would
        // otherwise wrap. In a file of 1000 bytes, 16 bytes at 990 are refused because only 10
        // remain. The size limit also bounds the allocation below.
        if (count > kMaxIndexBytes || pos > m_map.FileSize() || m_map.FileSize() - pos < count) {
            Fail(TagDetail::IndexOutsideFile);
            return false;
        }
        out.resize(static_cast<std::size_t>(count));
        std::size_t got = 0;
        if (const std::error_code ec = m_ops.ReadAt(m_file, pos, out.data(), out.size(), got)) {
            m_error = ec;
            return false;
        }
        // A read can end early without an error code; the missing bytes are then treated like a
        // range outside the file.
        if (got != out.size()) {
            Fail(TagDetail::IndexOutsideFile);
            return false;
        }
        return true;
    }

    /// Reads the id of the chunk whose header starts at `pos`.
    bool IdAt(std::uint64_t pos, std::uint32_t &id)
    {
        std::string bytes;
        // Room for the whole 8-byte header is required although only the id is read. This failure
        // records no problem, so ScanIdx1() can try a wrong reading of an offset without ending
        // the scan.
        if (pos > m_map.FileSize() || m_map.FileSize() - pos < 8)
            return false;
        if (!ReadBytes(pos, 4, bytes))
            return false;
        id = GetLe32(bytes.data());
        return true;
    }

    bool CountEntry()
    {
        // The limit covers the whole scan: entries of super indexes, standard indexes and the
        // legacy index add up in one counter.
        if (++m_scan.entries > kMaxEntries) {
            Fail(TagDetail::IndexTooLarge);
            return false;
        }
        return true;
    }

    void AddField(std::uint64_t position, std::uint8_t width)
    {
        m_scan.fields.push_back(OffsetField{position, width});
    }

    // The payload has a 24-byte header (entry length in 4-byte units at 0, type at 3, entries in
    // use at 4), followed by the entries. Each entry starts with the 64-bit file offset of an
    // index chunk's header.
    void ScanSuperIndex(const Chunk &indx)
    {
        std::string data;
        if (indx.size < 24 || !ReadBytes(indx.PayloadOffset(), indx.size, data))
            return Fail(TagDetail::StreamIndexHeaderShort);
        const unsigned longsPerEntry = GetLe16(data.data());
        const unsigned type = static_cast<unsigned char>(data[3]);
        const std::uint32_t inUse = GetLe32(data.data() + 4);
        if (type == kIndexOfChunks)
            return ScanStandardIndex(indx.PayloadOffset(), data);
        if (type != kIndexOfIndexes || longsPerEntry < 4)
            return Fail(TagDetail::StreamIndexUnknownForm);
        const std::uint64_t entrySize = std::uint64_t{longsPerEntry} * 4;
        // The size check above keeps the subtraction from wrapping. With 4 units an entry takes 16
        // bytes, so a payload of 184 bytes has room for (184 - 24) / 16 = 10 entries.
        if (inUse > (data.size() - 24) / entrySize)
            return Fail(TagDetail::StreamIndexOverfull);
        for (std::uint32_t i = 0; i < inUse && Good(); ++i) {
            const std::uint64_t at = 24 + i * entrySize;
            const std::uint64_t target = GetLe64(data.data() + at);
            if (!CountEntry())
                return;
            std::string header;
            // 32 bytes are the 8-byte chunk header plus the 24-byte header of the smallest
            // standard index.
            if (!ReadBytes(target, 32, header))
                return Fail(TagDetail::StreamIndexOutsideFile);
            const std::uint32_t id = GetLe32(header.data());
            const std::uint32_t size = GetLe32(header.data() + 4);
            // The low 16 bits are the first two characters of the id, so "ix00" and "ix01" both
            // pass.
            if ((id & 0xFFFF) != (FourCc("ix00") & 0xFFFF) || size < 24)
                return Fail(TagDetail::StreamIndexNotStandard);
            // What is listed is where the offset is stored, not where it points: for entry 1 of 16
            // bytes that is the payload start plus 40.
            if (target >= m_from)
                AddField(indx.PayloadOffset() + at, 8);
            std::string ix;
            if (!ReadBytes(target + 8, size, ix))
                return;
            ScanStandardIndex(target + 8, ix);
        }
    }

    /// A standard index (ix## or an indx of chunks) whose payload `data` starts at `payload`.
    void ScanStandardIndex(std::uint64_t payload, const std::string &data)
    {
        if (data.size() < 24)
            return Fail(TagDetail::StandardIndexShort);
        const unsigned longsPerEntry = GetLe16(data.data());
        const std::uint32_t inUse = GetLe32(data.data() + 4);
        const std::uint32_t chunkId = GetLe32(data.data() + 8);
        const std::uint64_t base = GetLe64(data.data() + 12);
        if (longsPerEntry < 2)
            return Fail(TagDetail::StandardIndexUnknownForm);
        const std::uint64_t entrySize = std::uint64_t{longsPerEntry} * 4;
        if (inUse > (data.size() - 24) / entrySize)
            return Fail(TagDetail::StandardIndexOverfull);
        bool before = false;
        bool after = false;
        for (std::uint32_t i = 0; i < inUse && Good(); ++i) {
            const std::uint32_t offset = GetLe32(data.data() + 24 + i * entrySize);
            if (!CountEntry())
                return;
            // Entries point at the chunk data; its 8-byte header comes just before.
            const std::uint64_t target = base + offset;
            std::uint32_t id = 0;
            // `target < base` catches a sum that wrapped past 64 bits, and `target < 8` keeps the
            // header position from going below zero. Only the first two id characters, the stream
            // number, must match, so "00db" is accepted in an index for "00dc".
            if (target < 8 || target < base || !IdAt(target - 8, id) ||
                (id & 0xFFFF) != (chunkId & 0xFFFF))
                return Fail(TagDetail::StandardIndexEntryAstray);
            (target - 8 >= m_from ? after : before) = true;
        }
        // All entries share one base, so changing it moves all of them or none. With `m_from` at
        // 5000, headers at 4000 and 6000 cannot both be kept right by patching that single field.
        if (before && after)
            return Fail(TagDetail::StandardIndexSpansTags);
        if (after)
            AddField(payload + 12, 8); // a base of 0 with absolute entries moves too
    }

    // Entries have 16 bytes, with the chunk id at 0 and a 32-bit offset at 8. A trailing partial
    // entry is ignored (40 bytes give 2 entries), and an index without a full entry is no problem.
    void ScanIdx1(const Chunk &idx1)
    {
        std::string data;
        const std::uint64_t count = idx1.size / 16;
        if (count == 0)
            return;
        if (!ReadBytes(idx1.PayloadOffset(), count * 16, data))
            return;
        const int movi = m_map.FirstMediaList();
        if (movi < 0)
            return Fail(TagDetail::IndexWithoutMediaList);
        const std::uint64_t relativeBase = m_map[movi].PayloadOffset();
        auto resolves = [&](std::uint64_t i, bool absolute) {
            const std::uint32_t want = GetLe32(data.data() + i * 16);
            const std::uint64_t offset = GetLe32(data.data() + i * 16 + 8);
            const std::uint64_t pos = absolute ? offset : relativeBase + offset;
            std::uint32_t id = 0;
            if (!IdAt(pos, id))
                return false;
            // An entry for a "rec " list names the list type, while the header in the file begins
            // with "LIST".
            return id == want || (want == FourCc("rec ") && id == FourCc("LIST"));
        };
        // Decide between relative and absolute offsets on the first entries.
        const std::uint64_t probe = std::min<std::uint64_t>(count, 4);
        bool relative = true;
        bool absolute = true;
        for (std::uint64_t i = 0; i < probe; ++i) {
            relative = relative && resolves(i, false);
            absolute = absolute && resolves(i, true);
        }
        // A reading survives only if every probed entry resolves under it. If both do, the offsets
        // are taken as relative.
        if (!relative && !absolute)
            return Fail(TagDetail::LegacyIndexMissesMedia);
        m_scan.absoluteIdx1 = !relative;
        for (std::uint64_t i = 0; i < count && Good(); ++i) {
            if (!CountEntry())
                return;
            if (!resolves(i, m_scan.absoluteIdx1))
                return Fail(TagDetail::LegacyIndexEntryAstray);
            const std::uint64_t offset = GetLe32(data.data() + i * 16 + 8);
            // Relative offsets are checked but never listed. The largest listed offset is kept
            // because the field has only 4 bytes: a shift that takes it past 0xFFFFFFFF could not
            // be stored.
            if (m_scan.absoluteIdx1 && offset >= m_from) {
                AddField(idx1.PayloadOffset() + i * 16 + 8, 4);
                m_scan.largestIdx1Offset = std::max(m_scan.largestIdx1Offset, offset);
            }
        }
    }

    FileOps &m_ops;
    FileHandle m_file;
    const ChunkMap &m_map;
    std::uint64_t m_from;
    IndexScan m_scan;
    // Failure of the read itself, kept apart from `m_scan.problem`, which tells what is wrong with
    // the file's content.
    std::error_code m_error;
};

} // namespace

// Each call uses a fresh Scanner, and `error` is always overwritten, so it is cleared when no read
// failed.
IndexScan ScanIndexes(FileOps &ops, FileHandle file, const ChunkMap &map, std::uint64_t from,
                      std::error_code &error)
{
    return Scanner(ops, file, map, from).Run(error);
}

} // namespace qm::tagstore
