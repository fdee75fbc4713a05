// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/tag_status.h"

// Marks a text for the translation tools: lupdate reads it as QT_TRANSLATE_NOOP, so that the
// program shows these very texts translated (common/core/status_text.cpp). The tag store has
// no Qt; here it is just the English text.
#define QM_TRANSLATE_NOOP(context, text) text

namespace qm::tagstore {

std::string_view DescribeStatus(TagStatus status)
{
    switch (status) {
    case TagStatus::Read:
        return QM_TRANSLATE_NOOP("StatusText", "The tags were read.");
    case TagStatus::ReadDamaged:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file is damaged or cut short after its tags; its tags were read whole.");
    case TagStatus::TagListDamaged:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file's tag list is damaged or cannot be reached, so its tags cannot be "
            "shown.");
    case TagStatus::WrittenInPlace:
    case TagStatus::Rewritten:
        return QM_TRANSLATE_NOOP("StatusText", "The tags were saved.");
    case TagStatus::NothingToChange:
        return QM_TRANSLATE_NOOP("StatusText",
                                 "The file already has these tags; it was not changed.");
    case TagStatus::NotFound:
        return QM_TRANSLATE_NOOP("StatusText", "The file does not exist.");
    case TagStatus::NotAFile:
        return QM_TRANSLATE_NOOP("StatusText", "This is a folder or device, not a video file.");
    case TagStatus::NotAvi:
        return QM_TRANSLATE_NOOP("StatusText", "This is not an AVI video file.");
    case TagStatus::ReadFailed:
        return QM_TRANSLATE_NOOP("StatusText", "The file could not be read.");
    case TagStatus::ReadOnly:
        return QM_TRANSLATE_NOOP("StatusText",
                                 "The file is read-only or write-protected; it was not changed.");
    case TagStatus::Damaged:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file's structure is damaged (a part runs past its end); it was not changed.");
    case TagStatus::Streamed:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file was not finished by the program that recorded it; it was not changed.");
    case TagStatus::HardLinked:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The tags need more room than the file has, and the file has several hard links "
            "that a rewrite would separate; it was not changed.");
    case TagStatus::NoSpace:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "There is not enough free disk space to make room for the tags; the file was "
            "not changed.");
    case TagStatus::TooLarge:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file is too large to make room for the tags in it; it was not changed.");
    case TagStatus::ChangedMeanwhile:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "Another program changed the file while the tags were being saved; it was not "
            "changed.");
    case TagStatus::ChangedSinceRead:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file was changed by another program after its tags were read, so the new "
            "values may be based on tags it no longer has; it was not written. Read it "
            "again and repeat the edit.");
    case TagStatus::FolderReadOnly:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The tags need more room than the file has, and making room needs a new file in "
            "its folder, which may not be written to; the file was not changed.");
    case TagStatus::NameTooLong:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The tags need more room than the file has, and the name of the copy that makes "
            "room would be too long for the file system; the file was not changed.");
    case TagStatus::FileSizeLimit:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "Making room for the tags would pass the largest file size allowed here; the "
            "file was not changed.");
    case TagStatus::OwnerNotKept:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The tags need more room than the file has, and the copy that makes room could "
            "not keep the file's owner, group or extended attributes; the file was not "
            "changed.");
    case TagStatus::Declined:
        return QM_TRANSLATE_NOOP(
            "StatusText", "No new values could be worked out for this file; it was not changed.");
    case TagStatus::Stopped:
        return QM_TRANSLATE_NOOP(
            "StatusText", "Stopped while waiting for the file to be free; it was not changed.");
    case TagStatus::WriteFailed:
        return QM_TRANSLATE_NOOP("StatusText",
                                 "Writing to the disk failed; the file was left as it was.");
    case TagStatus::WriteFailedPartly:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "Writing to the disk failed and the file could not be put back exactly as it "
            "was; the video is intact and each tag has its old or its new value.");
    }
    return QM_TRANSLATE_NOOP("StatusText", "Unknown error.");
}

std::string_view DescribeDetail(TagDetail detail)
{
    switch (detail) {
    case TagDetail::None:
    case TagDetail::SystemError:
    case TagDetail::OwnWords:
        return {};
    case TagDetail::NoMediaList:
        return QM_TRANSLATE_NOOP("StatusText",
                                 "The file has no media data list; it was not changed.");
    case TagDetail::TagListDamaged:
        return QM_TRANSLATE_NOOP("StatusText",
                                 "The file's tag list is damaged; it was not changed.");
    case TagDetail::RewriteCheckFailed:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The rewritten file did not pass its check; the file was left as it was.");
    case TagDetail::TagsTooLarge:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The new tags are too large to store: a file's tag list holds at most 16 MiB. The "
            "file was not changed.");
    case TagDetail::NestedTooDeep:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file's header lists are nested too deeply to be read; it was not changed.");
    case TagDetail::TooManyParts:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file has too many parts to read them all, so its tags cannot be shown; it "
            "was not changed.");
    case TagDetail::HeaderOverlapsMedia:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file's header list overlaps its media data, so tags cannot be saved in it "
            "safely; it was not changed.");
    case TagDetail::NotInEncoding:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "A new value has characters that the chosen text encoding (Windows-1252) cannot "
            "hold; the file was not changed.");
    case TagDetail::TrailingBytes:
        return QM_TRANSLATE_NOOP(
            "StatusText",
            "The file has bytes after its end that belong to no part of it, so it cannot be "
            "given more room for tags; it was not changed.");
    case TagDetail::IndexOutsideFile:
        return QM_TRANSLATE_NOOP("StatusText", "an index lies outside the file");
    case TagDetail::IndexTooLarge:
        return QM_TRANSLATE_NOOP("StatusText", "the index is too large");
    case TagDetail::StreamIndexHeaderShort:
        return QM_TRANSLATE_NOOP("StatusText", "a stream index header is too short");
    case TagDetail::StreamIndexUnknownForm:
        return QM_TRANSLATE_NOOP("StatusText", "a stream index has an unknown form");
    case TagDetail::StreamIndexOverfull:
        return QM_TRANSLATE_NOOP("StatusText", "a stream index lists more entries than it holds");
    case TagDetail::StreamIndexOutsideFile:
        return QM_TRANSLATE_NOOP("StatusText", "a stream index points outside the file");
    case TagDetail::StreamIndexNotStandard:
        return QM_TRANSLATE_NOOP("StatusText", "a stream index does not point at a standard index");
    case TagDetail::StandardIndexShort:
        return QM_TRANSLATE_NOOP("StatusText", "a standard index is too short");
    case TagDetail::StandardIndexUnknownForm:
        return QM_TRANSLATE_NOOP("StatusText", "a standard index has an unknown form");
    case TagDetail::StandardIndexOverfull:
        return QM_TRANSLATE_NOOP("StatusText", "a standard index lists more entries than it holds");
    case TagDetail::StandardIndexEntryAstray:
        return QM_TRANSLATE_NOOP("StatusText", "a standard index entry does not point at its data");
    case TagDetail::StandardIndexSpansTags:
        return QM_TRANSLATE_NOOP("StatusText", "a standard index spans the tag region");
    case TagDetail::IndexWithoutMediaList:
        return QM_TRANSLATE_NOOP("StatusText", "the file has no media list");
    case TagDetail::LegacyIndexMissesMedia:
        return QM_TRANSLATE_NOOP("StatusText", "the legacy index does not point at the media data");
    case TagDetail::LegacyIndexEntryAstray:
        return QM_TRANSLATE_NOOP("StatusText", "a legacy index entry does not point at its data");
    }
    return {};
}

std::string_view IndexDamagedFrame()
{
    return QM_TRANSLATE_NOOP("StatusText", "The file's index is damaged (%1); it was not changed.");
}

std::string DescribeReason(TagStatus status, TagDetail detail, std::string_view note)
{
    if (detail == TagDetail::OwnWords && !note.empty())
        return std::string(note);
    if (detail == TagDetail::SystemError && !note.empty())
        return std::string(DescribeStatus(status)) + " (" + std::string(note) + ")";
    if (IsIndexProblem(detail)) {
        std::string text(IndexDamagedFrame());
        text.replace(text.find("%1"), 2, DescribeDetail(detail));
        return text;
    }
    const std::string_view words = DescribeDetail(detail);
    return std::string(words.empty() ? DescribeStatus(status) : words);
}

} // namespace qm::tagstore
