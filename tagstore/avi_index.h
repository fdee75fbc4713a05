// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/riff/chunk_map.h"
#include "tagstore/tag_status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm::tagstore {

/// A field of the file that holds an absolute file offset (4 or 8 bytes, little-endian).
struct OffsetField
{
    std::uint64_t position = 0;
    std::uint8_t width = 4;

    bool operator<(const OffsetField &other) const { return position < other.position; }
};

/// What ScanIndexes() found.
struct IndexScan
{
    std::vector<OffsetField> fields;     ///< absolute offsets at or past `from`, by position
    std::uint64_t entries = 0;           ///< index entries checked, all of which resolved
    bool absoluteIdx1 = false;           ///< the legacy index holds absolute offsets
    std::uint64_t largestIdx1Offset = 0; ///< largest absolute idx1 offset patched
    TagDetail problem = TagDetail::None; ///< None when every entry resolved
};

/// Reads every index of the file its form has (RiffForm::indexes; for AVI the legacy idx1,
/// each stream's OpenDML super index and the standard indexes it names), checks that every entry
/// points at a chunk of the expected stream, and lists the absolute offset fields a byte shift at
/// `from` would have to move. Reads only index chunks and the 8-byte headers their entries point
/// at.
IndexScan ScanIndexes(FileOps &ops, FileHandle file, const ChunkMap &map, std::uint64_t from,
                      std::error_code &error);

} // namespace qm::tagstore
