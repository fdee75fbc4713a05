// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <string_view>

namespace qm::tagstore {

/// Outcome of reading or writing the tags of one file. Every value says whether the file
/// was changed: see FileWasChanged().
enum class TagStatus
{
    Read,                ///< tags read; the file is sound
    ReadDamaged,         ///< the file is damaged; the tags are what could be read
    WrittenInPlace,      ///< new tags written over the old INFO region (file changed)
    Rewritten,           ///< file copied with room for the tags and put in place (file changed)
    NothingToChange,     ///< the file already holds these tags; it was not touched
    NotFound,            ///< no file at the path; nothing changed
    NotAFile,            ///< the path names a folder or a device; nothing changed
    NotAvi,              ///< not an AVI file; nothing changed
    ReadFailed,          ///< the file could not be opened or read; nothing changed
    ReadOnly,            ///< the file or its folder is write-protected; nothing changed
    Damaged,             ///< broken structure, write refused; nothing changed
    Streamed,            ///< unfinished or streamed layout, write refused; nothing changed
    HardLinked,          ///< a rewrite would split hard links, write refused; nothing changed
    NoSpace,             ///< not enough free disk space for the rewrite; nothing changed
    TooLarge,            ///< a size or offset would overflow its field; nothing changed
    ChangedMeanwhile,    ///< another program changed the file during the write; nothing changed
    WriteFailed,         ///< an I/O error stopped the write; the file was restored, nothing changed
    WriteFailedTagsLost, ///< an I/O error stopped the write and the restore; the file is valid
                         ///< and its media intact, but its tag list may be empty (file changed)
};

/// True when `status` means the bytes of the file differ from before the call.
constexpr bool FileWasChanged(TagStatus status)
{
    return status == TagStatus::WrittenInPlace || status == TagStatus::Rewritten ||
           status == TagStatus::WriteFailedTagsLost;
}

/// True for the successful outcomes (Read, ReadDamaged, WrittenInPlace, Rewritten,
/// NothingToChange).
constexpr bool Succeeded(TagStatus status)
{
    return status == TagStatus::Read || status == TagStatus::ReadDamaged ||
           status == TagStatus::WrittenInPlace || status == TagStatus::Rewritten ||
           status == TagStatus::NothingToChange;
}

/// Plain-language English sentence for `status` (UTF-8, no trailing newline).
std::string_view DescribeStatus(TagStatus status);

} // namespace qm::tagstore
