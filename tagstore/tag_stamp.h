// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdint>

namespace qm::tagstore {

/// What one read saw of a file: its identity, size and modification time, and a checksum of
/// its INFO lists. A write told to expect a stamp refuses (ChangedSinceRead) when the file no
/// longer matches it, so values worked out from old tags never replace newer ones.
struct TagStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::uint64_t checksum = 0; ///< of the offsets and bytes of every INFO list

    bool operator==(const TagStamp &) const = default;
};

} // namespace qm::tagstore
