// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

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

/// Plain-language English sentence for `status` (UTF-8, no trailing newline).
std::string_view DescribeStatus(TagStatus status);

// Fixed reasons that name a cause more exactly than the sentence of their status.
/// TagListDamaged, Damaged: header lists nested past the walk's depth limit.
inline constexpr std::string_view kReasonNestedTooDeep =
    "The file's header lists are nested too deeply to be read; it was not changed.";
/// TagListDamaged, Damaged: the walk stopped at its chunk limit, so lists may be missed.
inline constexpr std::string_view kReasonTooManyParts =
    "The file has too many parts to read them all, so its tags cannot be shown; it was not "
    "changed.";
/// Damaged: hdrl claims the start of the media list (players read such a file).
inline constexpr std::string_view kReasonHeaderOverlapsMedia =
    "The file's header list overlaps its media data, so tags cannot be saved in it safely; it "
    "was not changed.";
/// Declined: the encoding asked for cannot hold a value, which is never written lossy.
inline constexpr std::string_view kReasonNotInEncoding =
    "A new value has characters that the chosen text encoding (Windows-1252) cannot hold; the "
    "file was not changed.";
/// Damaged: bytes after the last RIFF that form no chunk stop a rewrite.
inline constexpr std::string_view kReasonTrailingBytes =
    "The file has bytes after its end that belong to no part of it, so it cannot be given more "
    "room for tags; it was not changed.";

} // namespace qm::tagstore
