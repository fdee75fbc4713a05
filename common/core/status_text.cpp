// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/status_text.h"

#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>

namespace {

using qm::tagstore::TagDetail;
using qm::tagstore::TagStatus;

// The tag store words its outcomes in English (it has no Qt). These are its sentences, marked
// for translation here; a test holds ReasonText() to DescribeReason() under English for every
// status and detail.
const char *StatusSource(TagStatus status)
{
    switch (status) {
    case TagStatus::Read:
        return QT_TRANSLATE_NOOP("StatusText", "The tags were read.");
    case TagStatus::ReadDamaged:
        return QT_TRANSLATE_NOOP(
            "StatusText",
            "The file is damaged or cut short after its tags; its tags were read whole.");
    case TagStatus::TagListDamaged:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file's tag list is damaged or cannot be reached, so its "
                                 "tags cannot be shown.");
    case TagStatus::WrittenInPlace:
    case TagStatus::Rewritten:
        return QT_TRANSLATE_NOOP("StatusText", "The tags were saved.");
    case TagStatus::NothingToChange:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file already has these tags; it was not changed.");
    case TagStatus::NotFound:
        return QT_TRANSLATE_NOOP("StatusText", "The file does not exist.");
    case TagStatus::NotAFile:
        return QT_TRANSLATE_NOOP("StatusText", "This is a folder or device, not a video file.");
    case TagStatus::NotAvi:
        return QT_TRANSLATE_NOOP("StatusText", "This is not an AVI video file.");
    case TagStatus::ReadFailed:
        return QT_TRANSLATE_NOOP("StatusText", "The file could not be read.");
    case TagStatus::ReadOnly:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file is read-only or write-protected; it was not changed.");
    case TagStatus::Damaged:
        return QT_TRANSLATE_NOOP(
            "StatusText",
            "The file's structure is damaged (a part runs past its end); it was not changed.");
    case TagStatus::Streamed:
        return QT_TRANSLATE_NOOP(
            "StatusText",
            "The file was not finished by the program that recorded it; it was not changed.");
    case TagStatus::HardLinked:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The tags need more room than the file has, and the file has "
                                 "several hard links that a rewrite would separate; it was not "
                                 "changed.");
    case TagStatus::NoSpace:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "There is not enough free disk space to make room for the tags; "
                                 "the file was not changed.");
    case TagStatus::TooLarge:
        return QT_TRANSLATE_NOOP(
            "StatusText",
            "The file is too large to make room for the tags in it; it was not changed.");
    case TagStatus::ChangedMeanwhile:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "Another program changed the file while the tags were being "
                                 "saved; it was not changed.");
    case TagStatus::ChangedSinceRead:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file was changed by another program after its tags were "
                                 "read, so the new values may be based on tags it no longer has; "
                                 "it was not written. Read it again and repeat the edit.");
    case TagStatus::FolderReadOnly:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The tags need more room than the file has, and making room "
                                 "needs a new file in its folder, which may not be written to; "
                                 "the file was not changed.");
    case TagStatus::NameTooLong:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The tags need more room than the file has, and the name of the "
                                 "copy that makes room would be too long for the file system; the "
                                 "file was not changed.");
    case TagStatus::FileSizeLimit:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "Making room for the tags would pass the largest file size "
                                 "allowed here; the file was not changed.");
    case TagStatus::OwnerNotKept:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The tags need more room than the file has, and the copy that "
                                 "makes room could not keep the file's owner, group or extended "
                                 "attributes; the file was not changed.");
    case TagStatus::Declined:
        return QT_TRANSLATE_NOOP(
            "StatusText", "No new values could be worked out for this file; it was not changed.");
    case TagStatus::Stopped:
        return QT_TRANSLATE_NOOP(
            "StatusText", "Stopped while waiting for the file to be free; it was not changed.");
    case TagStatus::WriteFailed:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "Writing to the disk failed; the file was left as it was.");
    case TagStatus::WriteFailedPartly:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "Writing to the disk failed and the file could not be put back "
                                 "exactly as it was; the video is intact and each tag has its old "
                                 "or its new value.");
    }
    return QT_TRANSLATE_NOOP("StatusText", "Unknown error.");
}

// The words of each detail, marked for translation: a sentence of its own for the fixed
// details, what is wrong for the index problems (put into the frame below), none for those
// that take the status's sentence or the note.
const char *DetailSource(TagDetail detail)
{
    switch (detail) {
    case TagDetail::None:
    case TagDetail::SystemError:
    case TagDetail::OwnWords:
        return nullptr;
    case TagDetail::NoMediaList:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file has no media data list; it was not changed.");
    case TagDetail::TagListDamaged:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file's tag list is damaged; it was not changed.");
    case TagDetail::RewriteCheckFailed:
        return QT_TRANSLATE_NOOP(
            "StatusText",
            "The rewritten file did not pass its check; the file was left as it was.");
    case TagDetail::TagsTooLarge:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The new tags are too large to store: a file's tag list holds "
                                 "at most 16 MiB. The file was not changed.");
    case TagDetail::NestedTooDeep:
        return QT_TRANSLATE_NOOP(
            "StatusText",
            "The file's header lists are nested too deeply to be read; it was not changed.");
    case TagDetail::TooManyParts:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file has too many parts to read them all, so its tags "
                                 "cannot be shown; it was not changed.");
    case TagDetail::HeaderOverlapsMedia:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file's header list overlaps its media data, so tags cannot "
                                 "be saved in it safely; it was not changed.");
    case TagDetail::NotInEncoding:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "A new value has characters that the chosen text encoding "
                                 "(Windows-1252) cannot hold; the file was not changed.");
    case TagDetail::TrailingBytes:
        return QT_TRANSLATE_NOOP("StatusText",
                                 "The file has bytes after its end that belong to no part of it, "
                                 "so it cannot be given more room for tags; it was not changed.");
    case TagDetail::IndexOutsideFile:
        return QT_TRANSLATE_NOOP("StatusText", "an index lies outside the file");
    case TagDetail::IndexTooLarge:
        return QT_TRANSLATE_NOOP("StatusText", "the index is too large");
    case TagDetail::StreamIndexHeaderShort:
        return QT_TRANSLATE_NOOP("StatusText", "a stream index header is too short");
    case TagDetail::StreamIndexUnknownForm:
        return QT_TRANSLATE_NOOP("StatusText", "a stream index has an unknown form");
    case TagDetail::StreamIndexOverfull:
        return QT_TRANSLATE_NOOP("StatusText", "a stream index lists more entries than it holds");
    case TagDetail::StreamIndexOutsideFile:
        return QT_TRANSLATE_NOOP("StatusText", "a stream index points outside the file");
    case TagDetail::StreamIndexNotStandard:
        return QT_TRANSLATE_NOOP("StatusText", "a stream index does not point at a standard index");
    case TagDetail::StandardIndexShort:
        return QT_TRANSLATE_NOOP("StatusText", "a standard index is too short");
    case TagDetail::StandardIndexUnknownForm:
        return QT_TRANSLATE_NOOP("StatusText", "a standard index has an unknown form");
    case TagDetail::StandardIndexOverfull:
        return QT_TRANSLATE_NOOP("StatusText", "a standard index lists more entries than it holds");
    case TagDetail::StandardIndexEntryAstray:
        return QT_TRANSLATE_NOOP("StatusText", "a standard index entry does not point at its data");
    case TagDetail::StandardIndexSpansTags:
        return QT_TRANSLATE_NOOP("StatusText", "a standard index spans the tag region");
    case TagDetail::IndexWithoutMediaList:
        return QT_TRANSLATE_NOOP("StatusText", "the file has no media list");
    case TagDetail::LegacyIndexMissesMedia:
        return QT_TRANSLATE_NOOP("StatusText", "the legacy index does not point at the media data");
    case TagDetail::LegacyIndexEntryAstray:
        return QT_TRANSLATE_NOOP("StatusText", "a legacy index entry does not point at its data");
    }
    return nullptr;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString StatusText(TagStatus status)
{
    return QCoreApplication::translate("StatusText", StatusSource(status));
}

QString LastErrorText(const CReelcapctrl &tagCtrl)
{
    if (qm::tagstore::Succeeded(tagCtrl.LastStatus()))
        return {};
    return ReasonText(tagCtrl.LastStatus(), tagCtrl.LastDetail(), tagCtrl.LastNote());
}

QString ReasonText(TagStatus status, TagDetail detail, std::string_view note)
{
    // The note is the system's or the caller's text, shown as it comes.
    if (detail == TagDetail::OwnWords && !note.empty())
        return FromUtf8(note);
    if (detail == TagDetail::SystemError && !note.empty())
        return StatusText(status) + QStringLiteral(" (") + FromUtf8(note) + QLatin1Char(')');
    const char *source = DetailSource(detail);
    if (source == nullptr)
        return StatusText(status);
    const QString words = QCoreApplication::translate("StatusText", source);
    if (qm::tagstore::IsIndexProblem(detail)) {
        return QCoreApplication::translate("StatusText",
                                           "The file's index is damaged (%1); it was not changed.")
            .arg(words);
    }
    return words;
}
