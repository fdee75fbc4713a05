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
        return "The file is damaged; only the tags that could be read are shown.";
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
    case TagStatus::WriteFailed:
        return "Writing to the disk failed; the file was left as it was.";
    case TagStatus::WriteFailedTagsLost:
        return "Writing to the disk failed; the video is intact, but its tags may have been "
               "removed.";
    }
    return "Unknown error.";
}

} // namespace qm::tagstore
