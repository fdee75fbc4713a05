// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/riff/chunk_map.h"
#include "tagstore/tag_set.h"
#include "tagstore/tag_status.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qm::tagstore {

/// Result of reading the tags of one file.
struct ReadResult
{
    TagStatus status = TagStatus::ReadFailed;
    TagSet tags;        ///< what could be read; empty fields when nothing could
    std::string detail; ///< plain-language reason when the status is not Read
};

/// The INFO lists of an open file, in file order, with the tags they hold.
struct InfoContents
{
    std::vector<std::vector<InfoItem>> lists;     ///< items of each list of ChunkMap::InfoLists()
    TagSet tags;                                  ///< merged: a later list wins per field
    unsigned codePage = kDefaultFallbackCodePage; ///< from the file's CSET chunk, else the fallback
    bool damaged = false;                         ///< an item or list was cut off or overran
};

/// Reads every INFO list of `map` (a few small reads; nothing inside movi).
std::error_code ReadInfoContents(FileOps &ops, FileHandle file, const ChunkMap &map,
                                 unsigned fallbackCodePage, InfoContents &contents);

/// Opens `path`, reads its chunk map and INFO lists and closes it. Never writes.
ReadResult ReadAviTags(FileOps &ops, const std::filesystem::path &path,
                       unsigned fallbackCodePage = kDefaultFallbackCodePage);

/// Maps an error of Open() to the status that describes it.
TagStatus StatusOfOpenError(std::error_code error);

} // namespace qm::tagstore
