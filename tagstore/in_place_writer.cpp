// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/in_place_writer.h"

#include "tagstore/info/info_list.h"
#include "tagstore/riff/bytes.h"

#include <algorithm>

namespace qm::tagstore {
namespace {

/// Largest single write of zeros over old text.
constexpr std::uint64_t kZeroBlockBytes = 1U << 20;

// Case A, double-buffered (see WriteInPlace()); it keeps what each step overwrote, to undo it.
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
                junk = JunkHeaders(m_plan.runStart + 8 + content.size(), space - content.size(),
                                   m_plan.maxJunkBytes);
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
        ClearOldText();
        WriteResult result = Outcome(TagStatus::WrittenInPlace);
        result.stamp = m_stamp;
        return result;
    }

private:
    /// 4. Overwrites with zeros what may hold old text (Plan::blank): by now each of those
    /// bytes lies in the payload of a JUNK chunk, which no reader looks at, so a kill or a
    /// failure part way leaves the tags as they are. No flush: a kill keeps what the system
    /// holds, and after a power cut old text may stay until the next write. A failure here
    /// leaves the new tags written and is not reported.
    void ClearOldText()
    {
        if (m_plan.blank.empty())
            return;
        std::uint64_t largest = 0;
        for (const ByteSpan &span : m_plan.blank)
            largest = std::max(largest, span.second - span.first);
        const std::string zeros(static_cast<std::size_t>(std::min(largest, kZeroBlockBytes)), '\0');
        std::error_code ec;
        for (auto span = m_plan.blank.begin(); span != m_plan.blank.end() && !ec; ++span) {
            for (std::uint64_t pos = span->first; pos < span->second && !ec;) {
                const auto count = static_cast<std::size_t>(
                    std::min<std::uint64_t>(zeros.size(), span->second - pos));
                ec = m_ops.WriteAt(m_file, pos, zeros.data(), count);
                pos += count;
            }
        }
        UpdateStamp();
    }

    /// The stamp takes the modification time the zeros gave the file; the tags it sums up
    /// are unchanged.
    void UpdateStamp()
    {
        FileInfo info;
        if (!m_ops.Stat(m_file, info)) {
            m_stamp.size = info.size;
            m_stamp.mtimeNs = info.mtimeNs;
        }
    }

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
        if (GetLe32(size) <= m_plan.maxJunkBytes)
            return {};
        const auto headers = JunkHeaders(at, 8 + std::uint64_t{GetLe32(size)}, m_plan.maxJunkBytes);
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

} // namespace

WriteResult WriteInPlace(FileOps &ops, FileHandle file, const Plan &plan,
                         const WriteOptions &options)
{
    return InPlaceWriter(ops, file, plan).Run(options);
}

} // namespace qm::tagstore
