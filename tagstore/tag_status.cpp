// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/tag_status.h"

namespace qm::tagstore {

std::string_view DescribeStatus(TagStatus status)
{
    switch (status) {
    case TagStatus::Read:
        return "The tags were read.";
    case TagStatus::ReadDamaged:
        return "The file is damaged or cut short after its tags; its tags were read whole.";
    case TagStatus::TagListDamaged:
        return "The file's tag list is damaged or cannot be reached, so its tags cannot be "
               "shown.";
    case TagStatus::WrittenInPlace:
    case TagStatus::Rewritten:
        return "The tags were saved.";
    case TagStatus::NothingToChange:
        return "The file already has these tags; it was not changed.";
    case TagStatus::NotFound:
        return "The file does not exist.";
    case TagStatus::NotAFile:
        return "This is a folder or device, not a video file.";
    case TagStatus::NotAvi:
        return "This is not an AVI video file.";
    case TagStatus::ReadFailed:
        return "The file could not be read.";
    case TagStatus::ReadOnly:
        return "The file is read-only or write-protected; it was not changed.";
    case TagStatus::Damaged:
        return "The file's structure is damaged (a part runs past its end); it was not changed.";
    case TagStatus::Streamed:
        return "The file was not finished by the program that recorded it; it was not changed.";
    case TagStatus::HardLinked:
        return "The tags need more room than the file has, and the file has several hard links "
               "that a rewrite would separate; it was not changed.";
    case TagStatus::NoSpace:
        return "There is not enough free disk space to make room for the tags; the file was "
               "not changed.";
    case TagStatus::TooLarge:
        return "The file is too large to make room for the tags in it; it was not changed.";
    case TagStatus::ChangedMeanwhile:
        return "Another program changed the file while the tags were being saved; it was not "
               "changed.";
    case TagStatus::ChangedSinceRead:
        return "The file was changed by another program after its tags were read, so the new "
               "values may be based on tags it no longer has; it was not written. Read it "
               "again and repeat the edit.";
    case TagStatus::FolderReadOnly:
        return "The tags need more room than the file has, and making room needs a new file in "
               "its folder, which may not be written to; the file was not changed.";
    case TagStatus::NameTooLong:
        return "The tags need more room than the file has, and the name of the copy that makes "
               "room would be too long for the file system; the file was not changed.";
    case TagStatus::FileSizeLimit:
        return "Making room for the tags would pass the largest file size allowed here; the "
               "file was not changed.";
    case TagStatus::OwnerNotKept:
        return "The tags need more room than the file has, and the copy that makes room could "
               "not keep the file's owner, group or extended attributes; the file was not "
               "changed.";
    case TagStatus::Declined:
        return "No new values could be worked out for this file; it was not changed.";
    case TagStatus::Stopped:
        return "Stopped while waiting for the file to be free; it was not changed.";
    case TagStatus::WriteFailed:
        return "Writing to the disk failed; the file was left as it was.";
    case TagStatus::WriteFailedPartly:
        return "Writing to the disk failed and the file could not be put back exactly as it "
               "was; the video is intact and each tag has its old or its new value.";
    }
    return "Unknown error.";
}

} // namespace qm::tagstore
