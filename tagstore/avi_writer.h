// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/file_ops.h"
#include "tagstore/info/info_edit.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/tag_set.h"
#include "tagstore/tag_stamp.h"
#include "tagstore/tag_status.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm::tagstore {

/// Tuning of WriteRiffTags().
struct WriteOptions
{
    unsigned fallbackCodePage = kDefaultFallbackCodePage;
    /// The encoding new values are written in; for UTF-8 a CSET chunk naming it goes before
    /// the list when some item is not ASCII (NeedsUtf8Mark()). A value it cannot hold leaves
    /// the file alone (Declined, TagDetail::NotInEncoding), as does an item kept from the
    /// file that must be written again in it and cannot be without loss
    /// (KeptItemNotInEncoding, KeptItemUnreadable, CodePageUnavailable; the note names it).
    TagEncoding encoding = TagEncoding::Utf8;
    /// A rewrite shifts the media by a multiple of this many bytes, keeping its alignment.
    std::uint64_t shiftAlignment = 4096;
    /// Smallest free space (JUNK payload) a rewrite leaves after the tags for the next edit;
    /// it is at least twice the new list as well, so that the next edit can write its list
    /// beside the old one.
    std::uint64_t minReserve = 2048;
    /// When set, the file is written only while it still matches this stamp of an earlier
    /// read (else ChangedSinceRead).
    std::optional<TagStamp> expected;
    /// False: a file that another writer or reader of ours holds locked is not waited for
    /// but left alone at once, with WriteResult::busy set, to be come back to.
    bool waitForLock = true;
    /// Ends a wait for the file's lock when it says so (Stopped; see FileOps::Lock()).
    LockWaitStop stopWaiting;
};

/// How WriteRiffTags() went. `status` says whether the file was changed (FileWasChanged()).
struct WriteResult
{
    TagStatus status = TagStatus::WriteFailed;
    TagDetail detail = TagDetail::None; ///< more exactly why it failed; None after success
    /// The system's error text (SystemError) or the caller's reason (OwnWords), UTF-8; else
    /// empty.
    std::string note;
    TagStamp stamp; ///< after success: the file as this write left it
    /// Not written, and not looked at, because the lock was held elsewhere and
    /// WriteOptions::waitForLock was false.
    bool busy = false;
    /// After success (NothingToChange included): the INFO items the file holds now, in order,
    /// and the payload of the CSET chunk that marks them, none when none does (what a redo
    /// gives back byte for byte with RestoreRiffInfo()).
    std::vector<InfoItem> items;
    CsetPayload cset;
};

/// Works out the new tags of a file from its current ones while the file is locked; returns
/// nothing (and may set the reason, in the user's words: TagDetail::OwnWords) to leave the
/// file alone.
using TagUpdate = std::function<std::optional<TagSet>(const TagSet &old, std::string &reason)>;

/// Writes the six tags of `tags` into the RIFF file at `path` (an empty value removes its
/// item) and keeps every other byte of the file. A file of no form we know, or of one we only
/// read (RiffForm::writable), is left alone with NotAvi. Holds an exclusive lock on the file from
/// the first read to the last flush. Plans first and touches the file only when something changes:
/// in place when the free space beside the INFO list can take the whole new list (written hidden,
/// then shown, then the old list hidden: one flushed 4-byte write each, so every tag reads old or
/// new at every moment), otherwise by one copy into a temporary file in the same folder that is
/// checked and then renamed over the original and leaves room for the next edit, otherwise not at
/// all. No text of a value replaced or cleared stays in the file: in place, the lists it hid and
/// the free space beside the tags are overwritten with zeros once the new list is flushed (without
/// a flush of their own: after a power cut old text may remain until the next write); a rewrite
/// copies zeros in their place. On every failure the file is byte for byte as it was, except after
/// WriteFailedPartly.
WriteResult WriteRiffTags(FileOps &ops, const std::filesystem::path &path, const TagSet &tags,
                          const WriteOptions &options = {});

/// WriteRiffTags() with the new tags worked out by `update` from the file's tags, read under
/// the same lock as the write, so that no other of our writers comes between. `update` is
/// not called for a file whose tags cannot be read soundly; when it returns nothing the
/// result is Declined with its reason.
WriteResult UpdateRiffTags(FileOps &ops, const std::filesystem::path &path, const TagUpdate &update,
                           const WriteOptions &options = {});

/// Works out what a write gives a file from its INFO as read under the write's lock; returns
/// nothing (and may set the reason, TagDetail::OwnWords) to leave the file alone.
using InfoUpdate = std::function<std::optional<InfoEdit>(const InfoView &old, std::string &reason)>;

/// WriteRiffTags() for the six fields and any other items: `edit` says which, and whether
/// every item is written again in the write encoding. The new list is BuildInfoList()'s: the
/// six fields first, items whose id is not printable last, each new value NUL-terminated at
/// an even size, kept items with their bytes unless they must be written again in the write
/// encoding. An edit that changes no text (and does not recode) is NothingToChange. Same
/// locks, checks and guarantees.
WriteResult WriteRiffInfo(FileOps &ops, const std::filesystem::path &path, const InfoEdit &edit,
                          const WriteOptions &options = {});

/// WriteRiffInfo() with the edit worked out by `update` under the write's lock.
WriteResult UpdateRiffInfo(FileOps &ops, const std::filesystem::path &path,
                           const InfoUpdate &update, const WriteOptions &options = {});

/// WriteRiffTags() that puts exactly `items` (ids and bytes, in order) in place of the file's
/// INFO lists, as one list, to give a file back a list it held before (an undo). Unlike a tag
/// write it never pads a value to fit the free space, so the list reads back byte for byte;
/// with no items the lists are hidden. It writes no CSET chunk and hides those there are, as
/// the bytes' encoding is not known. Same locks, checks and guarantees as WriteRiffTags().
WriteResult RestoreRiffInfo(FileOps &ops, const std::filesystem::path &path,
                            const std::vector<InfoItem> &items, const WriteOptions &options = {});

/// RestoreRiffInfo() that gives the file back the CSET state it had with `items` as well: the
/// CSET chunk with payload `cset` goes just before the list (none: no CSET chunk), and the
/// CSET chunks there are are hidden, in the same old-or-new write as the list. A file that
/// holds `items` and just that CSET is left alone. With no items, no CSET chunk is written.
/// A `cset` that is not known (none) gives RestoreRiffInfo() above.
WriteResult RestoreRiffInfo(FileOps &ops, const std::filesystem::path &path,
                            const std::vector<InfoItem> &items,
                            const std::optional<CsetPayload> &cset,
                            const WriteOptions &options = {});

// The names the callers know, from when AVI was the only form.

inline WriteResult WriteAviTags(FileOps &ops, const std::filesystem::path &path, const TagSet &tags,
                                const WriteOptions &options = {})
{
    return WriteRiffTags(ops, path, tags, options);
}

inline WriteResult UpdateAviTags(FileOps &ops, const std::filesystem::path &path,
                                 const TagUpdate &update, const WriteOptions &options = {})
{
    return UpdateRiffTags(ops, path, update, options);
}

inline WriteResult RestoreAviInfo(FileOps &ops, const std::filesystem::path &path,
                                  const std::vector<InfoItem> &items,
                                  const WriteOptions &options = {})
{
    return RestoreRiffInfo(ops, path, items, options);
}

inline WriteResult RestoreAviInfo(FileOps &ops, const std::filesystem::path &path,
                                  const std::vector<InfoItem> &items,
                                  const std::optional<CsetPayload> &cset,
                                  const WriteOptions &options = {})
{
    return RestoreRiffInfo(ops, path, items, cset, options);
}

/// The reason of `result` in English (DescribeReason()).
inline std::string Describe(const WriteResult &result)
{
    return DescribeReason(result.status, result.detail, result.note);
}

} // namespace qm::tagstore
