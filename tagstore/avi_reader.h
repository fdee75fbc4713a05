// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/info/info_edit.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/riff/chunk_map.h"
#include "tagstore/tag_set.h"
#include "tagstore/tag_stamp.h"
#include "tagstore/tag_status.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qm::tagstore {

/// Largest INFO list read or written (bytes); a few short texts need far less.
inline constexpr std::uint64_t kMaxInfoListBytes = 16U << 20;

/// Largest CSET payload read (bytes); the chunk holds four 16-bit words.
inline constexpr std::uint64_t kMaxCsetBytes = 256;

/// Result of reading the tags of one file.
struct ReadResult
{
    TagStatus status = TagStatus::ReadFailed;
    TagSet tags; ///< the tags when the status is Read or ReadDamaged, else empty
    TagDetail detail = TagDetail::None; ///< more exactly why the read failed
    TagStamp stamp;                     ///< what the read saw (Read and ReadDamaged only)
    /// The items of every INFO list, in file order (Read and ReadDamaged only): what
    /// RestoreRiffInfo() needs to give the file back exactly these tags.
    std::vector<InfoItem> items;
    /// The CSET chunk that marks the items (InfoContents::cset; Read and ReadDamaged only):
    /// what RestoreRiffInfo() needs to give them back their encoding too.
    CsetPayload cset;
    /// The code page each of `items` is read with, one for each (Read and ReadDamaged only).
    std::vector<TextPage> itemPages;
    /// How the tag text is encoded (Read and ReadDamaged only), in English for scripts:
    /// "utf-8", "windows-1251", "shift_jis", ... (CodePageName()) as a CSET chunk says;
    /// unmarked, "ascii" when every byte is, else "utf-8 (unmarked)" or, say,
    /// "windows-1252 (unmarked)" as read; a CSET naming a page this system cannot convert gives
    /// "code page N (not convertible; read as ...)" with one of "ascii", "utf-8" or the
    /// fallback page.
    std::string encoding;
};

/// The INFO lists of an open file, in file order, with the tags they hold.
struct InfoContents
{
    std::vector<std::vector<InfoItem>> lists;     ///< items of each list of ChunkMap::InfoLists()
    std::vector<TextPage> listPages;              ///< the code page each list is read with
    TagSet tags;                                  ///< merged: a later list wins per field
    unsigned codePage = kDefaultFallbackCodePage; ///< of the last list: its CSET, else the fallback
    bool markedCodePage = false; ///< the last list (or the file) has a CSET code page read here
    /// The page the CSET of the last list names when this system cannot convert it (its lists
    /// are read as unmarked); 0 otherwise.
    unsigned unconvertedCodePage = 0;
    /// The payload of the CSET chunk `codePage` comes from (at most kMaxCsetBytes of it);
    /// none when the file has no CSET chunk naming a code page.
    CsetPayload cset;
    bool damaged = false;       ///< an item or list was cut off or overran
    std::uint64_t checksum = 0; ///< of each list's offset and bytes
};

/// Reads every INFO list of `map` (a few small reads; nothing inside the media chunk).
/// `fallbackCodePage` reads unmarked text that is not UTF-8; one this system cannot convert
/// counts as kDefaultFallbackCodePage.
std::error_code ReadInfoContents(FileOps &ops, FileHandle file, const ChunkMap &map,
                                 unsigned fallbackCodePage, InfoContents &contents);

/// True when the INFO lists of `map` were read whole (none is cut off or overruns), the walk
/// found one or reached the media chunk, and it stopped at no limit, so that no list can have been
/// missed.
bool TagListSound(const ChunkMap &map, const InfoContents &contents);

/// Why the walk of `map` stopped short of the whole file: NestedTooDeep or TooManyParts; None
/// when it did not.
TagDetail WalkProblem(const ChunkMap &map);

/// The stamp of a read that saw `info` and `contents`.
TagStamp StampOf(const FileInfo &info, const InfoContents &contents);

/// Opens `path` without blocking, checks that it is a regular file and takes the lock of
/// `kind` on it, making sure that the name still leads to the locked file (a rewrite may
/// have replaced it while we waited). `info` receives the locked file's details. Fails with
/// ENODEV for anything that is not a regular file (StatusOfOpenError: NotAFile). File systems
/// without locks are used without them. Without `wait`, a lock held elsewhere is not waited
/// for: the call fails with std::errc::resource_unavailable_try_again. A wait ends when
/// `stop` says so (FileOps::Lock()).
std::error_code OpenLocked(FileOps &ops, const std::filesystem::path &path, OpenMode mode,
                           LockKind kind, ScopedFile &file, FileInfo &info, bool wait = true,
                           const LockWaitStop &stop = {});

/// Opens `path` under a shared lock, reads its chunk map and INFO lists and closes it. Never
/// writes. A file of no RIFF form we know gives NotAvi; a file whose tag list is unsound gives
/// TagListDamaged and no tags. A wait for a writer's lock ends when `stop` says so (Stopped).
ReadResult ReadRiffTags(FileOps &ops, const std::filesystem::path &path,
                        unsigned fallbackCodePage = kDefaultFallbackCodePage,
                        const LockWaitStop &stop = {});

/// ReadRiffTags() under the name its callers know.
inline ReadResult ReadAviTags(FileOps &ops, const std::filesystem::path &path,
                              unsigned fallbackCodePage = kDefaultFallbackCodePage,
                              const LockWaitStop &stop = {})
{
    return ReadRiffTags(ops, path, fallbackCodePage, stop);
}

/// The items of `result` as text, each decoded with the code page its list was read in
/// (ReadResult::itemPages). A result without them (made from a journal) is read with its CSET's
/// code page, else as unmarked with `fallbackCodePage`.
std::vector<ItemText> ItemTextsOf(const ReadResult &result,
                                  unsigned fallbackCodePage = kDefaultFallbackCodePage);

/// Maps an error of Open() to the status that describes it.
TagStatus StatusOfOpenError(std::error_code error);

/// The reason of `result` in English (DescribeReason()).
inline std::string Describe(const ReadResult &result)
{
    return DescribeReason(result.status, result.detail);
}

} // namespace qm::tagstore
