// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/riff/bytes.h"

#include <array>
#include <cstdint>
#include <span>

namespace qm::tagstore {

/// A kind of chunk: its id and, for a list, its list type (0: a plain chunk).
struct ChunkKind
{
    std::uint32_t id = 0;
    std::uint32_t listType = 0;
};

/// The offset indexes of a form: what a write that shifts the media must patch. A zero id
/// means the form has no such index.
struct OffsetIndexes
{
    std::uint32_t legacy = 0;     ///< one chunk of 16-byte entries at the top level of the RIFF
    std::uint32_t stream = 0;     ///< OpenDML: a super or standard index in each stream list
    std::uint32_t streamList = 0; ///< the list type of the lists that hold a stream index
};

/// Where the tag lists of a form may stand: which lists are read, and where a new one goes.
/// A `LIST INFO` is read wherever the walk meets it: directly in a RIFF of the form, in one of
/// its header lists, or at the top level after the RIFF.
struct TagPlacement
{
    /// The list types below the RIFF that the walk enters (0: unused): they hold the stream
    /// headers, and tag lists some writers put there.
    std::array<std::uint32_t, 3> headerLists{};
    /// The header list that is read whole whatever its size, and whose declared end may run
    /// into the media list, as players take it (0: none).
    std::uint32_t mainHeader = 0;
    /// A new list goes at the top level of the first RIFF, before the first chunk of this kind:
    /// into free space there, else in place of the first sound list there with the free space
    /// beside it, else just before that chunk. Nothing before it is media.
    ChunkKind newListBefore;
};

/// One RIFF form the tag store knows: what its parts are called and which of them a tag write
/// must mind. Every rule of the tag store that depends on the form reads its row.
struct RiffForm
{
    std::uint32_t formType = 0; ///< the list type of the file's first RIFF chunk
    /// The form type of the RIFF chunks that may follow the first one in the same file (0: none).
    std::uint32_t laterPartType = 0;
    ChunkKind media; ///< the chunk of the media data, directly in the first RIFF; never read
    OffsetIndexes indexes;
    TagPlacement tags;
    /// Largest payload of a JUNK chunk we write (bytes); a larger free space is cut into
    /// several chunks.
    std::uint64_t maxJunkBytes = 0;
    bool writable = false; ///< false: tags are read, and every write is refused (NotAvi)

    /// True when a RIFF chunk of `riffType` belongs to a file of this form.
    constexpr bool HoldsRiff(std::uint32_t riffType) const
    {
        return riffType != 0 && (riffType == formType || riffType == laterPartType);
    }
};

/// Every form the tag store knows, one row each.
std::span<const RiffForm> RiffForms();

/// The row whose files start with a RIFF of `formType`; nullptr when none of `forms` has it.
const RiffForm *FindRiffForm(std::uint32_t formType, std::span<const RiffForm> forms = RiffForms());

/// The row whose files may hold a RIFF of `riffType` (first or later part); nullptr when none.
const RiffForm *FindRiffFormOfPart(std::uint32_t riffType,
                                   std::span<const RiffForm> forms = RiffForms());

} // namespace qm::tagstore
