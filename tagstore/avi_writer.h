// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/tag_set.h"
#include "tagstore/tag_status.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace qm::tagstore {

/// Tuning of WriteAviTags().
struct WriteOptions
{
    unsigned fallbackCodePage = kDefaultFallbackCodePage;
    /// A rewrite shifts the media by a multiple of this many bytes, keeping its alignment.
    std::uint64_t shiftAlignment = 4096;
    /// Smallest free space (JUNK payload) a rewrite leaves after the tags for the next edit.
    std::uint64_t minReserve = 1024;
};

/// How WriteAviTags() went. `status` says whether the file was changed (FileWasChanged()).
struct WriteResult
{
    TagStatus status = TagStatus::WriteFailed;
    std::string detail; ///< plain-language reason (UTF-8); empty after success
};

/// Writes the six tags of `tags` into the AVI file at `path` (an empty value removes its
/// item) and keeps every other byte of the file. Plans first and touches the file only when
/// something changes: in place over the INFO list and the free space next to it when the new
/// list fits, otherwise by one copy into a temporary file in the same folder that is checked
/// and then renamed over the original, otherwise not at all. On every failure the file is
/// byte for byte as it was, except after WriteFailedTagsLost.
WriteResult WriteAviTags(FileOps &ops, const std::filesystem::path &path, const TagSet &tags,
                         const WriteOptions &options = {});

} // namespace qm::tagstore
