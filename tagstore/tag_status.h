// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <string>
#include <string_view>

namespace qm::tagstore {

/// Outcome of reading or writing the tags of one file. Every value says whether the file
/// was changed: see FileWasChanged().
enum class TagStatus
{
    Read,              ///< tags read; the file is sound
    ReadDamaged,       ///< the media part is damaged or cut short; the tag list was read whole
    TagListDamaged,    ///< the tag list is damaged or could not be reached; no tags to show
    WrittenInPlace,    ///< new tags written over the old INFO region (file changed)
    Rewritten,         ///< file copied with room for the tags and put in place (file changed)
    NothingToChange,   ///< the file already holds these tags; it was not touched
    NotFound,          ///< no file at the path; nothing changed
    NotAFile,          ///< the path names a folder or a device; nothing changed
    NotAvi,            ///< not an AVI file; nothing changed
    ReadFailed,        ///< the file could not be opened or read; nothing changed
    ReadOnly,          ///< the file or its folder is write-protected; nothing changed
    Damaged,           ///< broken structure, write refused; nothing changed
    Streamed,          ///< unfinished or streamed layout, write refused; nothing changed
    HardLinked,        ///< a rewrite would split hard links, write refused; nothing changed
    NoSpace,           ///< not enough free disk space for the rewrite; nothing changed
    TooLarge,          ///< a size or offset would overflow its field; nothing changed
    ChangedMeanwhile,  ///< another program changed the file during the write; nothing changed
    ChangedSinceRead,  ///< the file differs from the read the new values came from; nothing
                       ///< changed
    FolderReadOnly,    ///< a rewrite needs a new file in a folder we may not write; nothing changed
    NameTooLong,       ///< the name of the rewrite's temporary file is too long; nothing changed
    FileSizeLimit,     ///< the rewrite would pass the file-size limit; nothing changed
    OwnerNotKept,      ///< a rewrite could not keep owner, group or extended attributes;
                       ///< nothing changed
    Declined,          ///< the caller worked out no values for this file; nothing changed
    Stopped,           ///< a stop was asked for while waiting for the file; nothing changed
    WriteFailed,       ///< an I/O error stopped the write; the file was restored, nothing changed
    WriteFailedPartly, ///< an I/O error stopped the write and its undoing; the file is valid,
                       ///< its media intact and each tag reads its old or its new value
                       ///< (file changed)
};

/// The last value of TagStatus, for loops over all of them.
inline constexpr TagStatus kLastTagStatus = TagStatus::WriteFailedPartly;

/// True when `status` means the bytes of the file differ from before the call.
constexpr bool FileWasChanged(TagStatus status)
{
    return status == TagStatus::WrittenInPlace || status == TagStatus::Rewritten ||
           status == TagStatus::WriteFailedPartly;
}

/// True for the successful outcomes (Read, ReadDamaged, WrittenInPlace, Rewritten,
/// NothingToChange). NothingToChange is a success but not a write: see FileWasChanged().
constexpr bool Succeeded(TagStatus status)
{
    return status == TagStatus::Read || status == TagStatus::ReadDamaged ||
           status == TagStatus::WrittenInPlace || status == TagStatus::Rewritten ||
           status == TagStatus::NothingToChange;
}

/// What a failed read or write found, more exactly than its status. With the status (and the
/// note of its result) it makes the reason shown to the user: see DescribeReason().
enum class TagDetail
{
    None,        ///< the status says it all
    SystemError, ///< the status's sentence with the system's error text (the note) after it
    OwnWords,    ///< Declined: the caller's own reason (the note), already in the user's language
    NoMediaList, ///< Damaged: no movi list to write before
    TagListDamaged,      ///< Damaged: an INFO list is cut off or overruns
    RewriteCheckFailed,  ///< WriteFailed: the rewritten copy did not read back as planned
    TagsTooLarge,        ///< TooLarge: the new list passes kMaxInfoListBytes
    NestedTooDeep,       ///< TagListDamaged, Damaged: header lists nested past the depth limit
    TooManyParts,        ///< TagListDamaged, Damaged: the walk stopped at its chunk limit
    HeaderOverlapsMedia, ///< Damaged: hdrl claims the start of movi (players read such a file)
    NotInEncoding,       ///< Declined: a value the chosen encoding cannot hold (never lossy)
    TrailingBytes,       ///< Damaged: bytes after the last RIFF that form no chunk
    ItemIsAField,        ///< Declined: an edit gave one of the six fields as another item
    // Declined: the item (or code page) the words name is the note of the result.
    KeptItemNotInEncoding, ///< an item kept cannot be written in the write encoding unchanged
    KeptItemUnreadable,    ///< an item kept is not text in the code page it is read with
    CodePageUnavailable,   ///< the items are in a code page this system cannot convert
    // Damaged: the index a rewrite must move does not resolve; each names what is wrong.
    IndexOutsideFile,
    IndexTooLarge,
    StreamIndexHeaderShort,
    StreamIndexUnknownForm,
    StreamIndexOverfull,
    StreamIndexOutsideFile,
    StreamIndexNotStandard,
    StandardIndexShort,
    StandardIndexUnknownForm,
    StandardIndexOverfull,
    StandardIndexEntryAstray,
    StandardIndexSpansTags,
    IndexWithoutMediaList,
    LegacyIndexMissesMedia,
    LegacyIndexEntryAstray,
};

/// The last value of TagDetail, for loops over all of them.
inline constexpr TagDetail kLastTagDetail = TagDetail::LegacyIndexEntryAstray;

/// True for the details that name a fault of the index.
constexpr bool IsIndexProblem(TagDetail detail)
{
    return detail >= TagDetail::IndexOutsideFile;
}

/// True for the details whose words name what the note of the result holds ("%1").
constexpr bool TakesNote(TagDetail detail)
{
    return detail == TagDetail::KeptItemNotInEncoding || detail == TagDetail::KeptItemUnreadable ||
           detail == TagDetail::CodePageUnavailable;
}

// The English texts of the three functions below are marked for translation (context
// "StatusText"): the program shows them translated by these very texts.

/// Plain-language English sentence for `status` (UTF-8, no trailing newline).
std::string_view DescribeStatus(TagStatus status);

/// The English words of `detail` (UTF-8): a whole sentence for the fixed details (with "%1"
/// where the note goes, for those that name an item or code page: TakesNote()), what is wrong
/// for the index problems (the frame is IndexDamagedFrame()), empty for None, SystemError and
/// OwnWords, which take their words from the status and the note.
std::string_view DescribeDetail(TagDetail detail);

/// The English sentence that frames the words of an index problem ("%1" stands for them).
std::string_view IndexDamagedFrame();

/// The whole reason in English (UTF-8) for callers without a translation: the status's
/// sentence, or the detail's, with `note` (the system's error text or the caller's reason)
/// where the detail takes one.
std::string DescribeReason(TagStatus status, TagDetail detail, std::string_view note = {});

} // namespace qm::tagstore
