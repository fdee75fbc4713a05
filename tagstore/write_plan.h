// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

// What the steps of a tag write share: the plan made before the file is touched, and the
// helpers its in-place writer and its rewriter both use. Internal to the tag store.

#include "tagstore/avi_reader.h"
#include "tagstore/avi_writer.h"
#include "tagstore/riff/chunk_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::tagstore {

/// The result of a write that ended with `status`; the detail and the note are kept for a
/// failure only.
WriteResult Outcome(TagStatus status, TagDetail detail = TagDetail::None, std::string note = {});

/// The 8-byte header of a chunk `id` with a payload of `size` bytes.
std::string ChunkHeader(const char (&id)[5], std::uint64_t size);

/// `value` as 4 little-endian bytes.
std::string Le32(std::uint64_t value);

/// True when `a` and `b` describe the same file, unchanged: identity, size and time.
bool SameFile(const FileInfo &a, const FileInfo &b);

/// The headers of the JUNK chunks that fill `total` bytes (at least 8) from `at`, none with a
/// payload larger than `maxJunk` (RiffForm::maxJunkBytes, at least 16), each paired with its
/// file offset.
std::vector<std::pair<std::uint64_t, std::string>>
JunkHeaders(std::uint64_t at, std::uint64_t total, std::uint64_t maxJunk);

/// Bytes [first, second) of a file.
using ByteSpan = std::pair<std::uint64_t, std::uint64_t>;

/// The payloads of the JUNK chunks JunkHeaders(at, total, maxJunk) lays out; empty ones left out.
std::vector<ByteSpan> JunkPayloads(std::uint64_t at, std::uint64_t total, std::uint64_t maxJunk);

/// Why no tag write may touch a file of `map`'s form: NotAvi for a file of no form we know or
/// of one we only read; nothing for a form we write.
std::optional<TagStatus> FormRefusal(const ChunkMap &map);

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
    std::vector<InfoItem> items;    ///< the new list
    std::string cset;               ///< the CSET chunk written just before it; empty: none
    TagSet expected;                ///< what reading the file must give afterwards
    std::uint64_t maxJunkBytes = 0; ///< of the file's form: the largest JUNK payload written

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

    /// Payloads that may hold old text, sorted and apart; no chunk header lies in them. In
    /// place: those of the lists and CSET chunks the write hides (cut as the writer cuts a
    /// hidden list too large for one JUNK chunk), of the free space its list leaves in its run,
    /// and of the other free JUNK before movi, to be overwritten with zeros once the new list
    /// is on the disk. In a rewrite: those of the lists and CSET chunks it hides and of every
    /// JUNK chunk outside its region, which the copy gets as zeros.
    std::vector<ByteSpan> blank;
};

/// The payload of the CSET chunk `chunk` (Plan::cset); none for no chunk.
CsetPayload CsetPayloadOf(const std::string &chunk);

/// The plan that puts `items` in place of the file's INFO lists where its form's placement
/// rule says (refused as FormRefusal() says for a form not written); `exact`: byte for byte, with
/// the CSET chunk of `exactCset` (its payload, or none for no chunk) or, when that is not
/// known, with none. Otherwise, for UTF-8, a CSET naming code page 65001 goes first when the
/// items need it (NeedsUtf8Mark()). Every CSET there was is hidden.
Plan MakePlan(const ChunkMap &map, const InfoContents &contents, std::vector<InfoItem> items,
              bool exact, const WriteOptions &options,
              const std::optional<CsetPayload> &exactCset = std::nullopt);

} // namespace qm::tagstore
