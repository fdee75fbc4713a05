// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/status_text.h"

#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>

#include <array>

namespace {

using qm::tagstore::TagStatus;

// The tag store words its outcomes in English (it has no Qt). These are its sentences, marked
// for translation here; a test holds StatusText() to DescribeStatus() under English.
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

// The tag store's other fixed reasons, which replace the sentence of their status.
constexpr std::array kDetailSources = {
    QT_TRANSLATE_NOOP("StatusText", "The file has no media data list; it was not changed."),
    QT_TRANSLATE_NOOP("StatusText", "The file's tag list is damaged; it was not changed."),
    QT_TRANSLATE_NOOP("StatusText",
                      "The rewritten file did not pass its check; the file was left as it was."),
    QT_TRANSLATE_NOOP("StatusText", "The new tags are too large to store: a file's tag list holds "
                                    "at most 16 MiB. The file was not changed."),
    QT_TRANSLATE_NOOP("StatusText",
                      "The file's header lists are nested too deeply to be read; it was not "
                      "changed."),
    QT_TRANSLATE_NOOP("StatusText", "The file has too many parts to read them all, so its tags "
                                    "cannot be shown; it was not changed."),
    QT_TRANSLATE_NOOP("StatusText", "The file's header list overlaps its media data, so tags "
                                    "cannot be saved in it safely; it was not changed."),
    QT_TRANSLATE_NOOP("StatusText", "A new value has characters that the chosen text encoding "
                                    "(Windows-1252) cannot hold; the file was not changed."),
    QT_TRANSLATE_NOOP("StatusText", "The file has bytes after its end that belong to no part of "
                                    "it, so it cannot be given more room for tags; it was not "
                                    "changed."),
};

// "The file's index is damaged (<what>); it was not changed.": the frame and each <what>.
constexpr std::string_view kIndexPrefix = "The file's index is damaged (";
constexpr std::string_view kIndexSuffix = "); it was not changed.";
constexpr std::array kIndexProblems = {
    QT_TRANSLATE_NOOP("StatusText", "an index lies outside the file"),
    QT_TRANSLATE_NOOP("StatusText", "the index is too large"),
    QT_TRANSLATE_NOOP("StatusText", "a stream index header is too short"),
    QT_TRANSLATE_NOOP("StatusText", "a stream index has an unknown form"),
    QT_TRANSLATE_NOOP("StatusText", "a stream index lists more entries than it holds"),
    QT_TRANSLATE_NOOP("StatusText", "a stream index points outside the file"),
    QT_TRANSLATE_NOOP("StatusText", "a stream index does not point at a standard index"),
    QT_TRANSLATE_NOOP("StatusText", "a standard index is too short"),
    QT_TRANSLATE_NOOP("StatusText", "a standard index has an unknown form"),
    QT_TRANSLATE_NOOP("StatusText", "a standard index lists more entries than it holds"),
    QT_TRANSLATE_NOOP("StatusText", "a standard index entry does not point at its data"),
    QT_TRANSLATE_NOOP("StatusText", "a standard index spans the tag region"),
    QT_TRANSLATE_NOOP("StatusText", "the file has no media list"),
    QT_TRANSLATE_NOOP("StatusText", "the legacy index does not point at the media data"),
    QT_TRANSLATE_NOOP("StatusText", "a legacy index entry does not point at its data"),
};

/// `text` translated when it is one of `sources`; otherwise as it is (a detail worded by our
/// own code, already in the user's language, or one the table does not know yet).
template <std::size_t N>
QString FromTable(std::string_view text, const std::array<const char *, N> &sources)
{
    for (const char *source : sources) {
        if (text == source) {
            return QCoreApplication::translate("StatusText", source);
        }
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString StatusText(TagStatus status)
{
    return QCoreApplication::translate("StatusText", StatusSource(status));
}

QString LastErrorText(const CReelcapctrl &tagCtrl)
{
    return ReasonText(tagCtrl.LastStatus(), tagCtrl.LastError());
}

QString ReasonText(TagStatus status, std::string_view reason)
{
    // The tag store words its reasons in UTF-8: its sentence for the status, that sentence
    // with a detail such as a system error after it, or a reason of its own.
    const std::string_view sentence = qm::tagstore::DescribeStatus(status);
    if (reason.starts_with(sentence)) {
        reason.remove_prefix(sentence.size());
        return StatusText(status) +
               QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
    }
    if (reason.starts_with(kIndexPrefix) && reason.ends_with(kIndexSuffix)) {
        reason.remove_prefix(kIndexPrefix.size());
        reason.remove_suffix(kIndexSuffix.size());
        return QCoreApplication::translate("StatusText",
                                           "The file's index is damaged (%1); it was not changed.")
            .arg(FromTable(reason, kIndexProblems));
    }
    return FromTable(reason, kDetailSources);
}
