// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/tag_status.h"

#include <cstddef>
#include <iterator>

// Marks a text for the translation tools: lupdate reads it as QT_TRANSLATE_NOOP, so that the
// program shows these very texts translated (common/core/status_text.cpp). The tag store has
// no Qt; here it is just the English text.
#define QM_TRANSLATE_NOOP(context, text) text

namespace qm::tagstore {

namespace {

/// The English words of one value of `Enum`.
template <typename Enum>
struct Words
{
    // The key of the row. The lookups never compare it: they index by number, and OneRowEach()
    // reads it at compile time to prove that the position of a row equals its value.
    Enum value;
    // A view of a string literal, which lives as long as the program, so a copy of this view can
    // be handed out freely. It is empty in the rows of details that have no words of their own.
    std::string_view text;
};

/// True when `rows` holds one row for each value of `Enum` up to `last`, in the enum's order,
/// so that a value finds its row by its number.
template <typename Enum, std::size_t N>
constexpr bool OneRowEach(const Words<Enum> (&rows)[N], Enum last)
{
    // Works in a constant expression, so the checks on both tables run while compiling and cost
    // nothing at run time. N is deduced from the array itself, which keeps the loop inside the
    // table whatever its length.
    for (std::size_t i = 0; i < N; ++i) {
        // A swapped, doubled or skipped row shows up here: with rows 0, 2, 1 the loop stops at i =
        // 1, because the value there is 2.
        if (static_cast<std::size_t>(rows[i].value) != i)
            return false;
    }
    // The loop alone would accept a table that ends too early, since the rows present could still
    // be in order. Values count from 0, so a `last` of 25 asks for 26 rows.
    return N == static_cast<std::size_t>(last) + 1;
}

// Rows stand in the order of TagStatus, because DescribeStatus() uses the value as the index. The
// English text is also the key under which a translation is found, so changing a sentence means
// its translations must follow. Each literal stays directly inside the macro, where the
// translation tool can collect it; adjacent pieces join into one text. WrittenInPlace and
// Rewritten share one sentence on purpose of the table: each still needs its own row.
constexpr Words<TagStatus> kStatusWords[] = {
    {TagStatus::Read, QM_TRANSLATE_NOOP("StatusText", "The tags were read.")},
    {TagStatus::ReadDamaged,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file is damaged or cut short after its tags; its tags were read whole.")},
    {TagStatus::TagListDamaged,
     QM_TRANSLATE_NOOP("StatusText",
                       "The file's tag list is damaged or cannot be reached, so its tags cannot be "
                       "shown.")},
    {TagStatus::WrittenInPlace, QM_TRANSLATE_NOOP("StatusText", "The tags were saved.")},
    {TagStatus::Rewritten, QM_TRANSLATE_NOOP("StatusText", "The tags were saved.")},
    {TagStatus::NothingToChange,
     QM_TRANSLATE_NOOP("StatusText", "The file already has these tags; it was not changed.")},
    {TagStatus::NotFound, QM_TRANSLATE_NOOP("StatusText", "The file does not exist.")},
    {TagStatus::NotAFile,
     QM_TRANSLATE_NOOP("StatusText", "This is a folder or device, not a video file.")},
    {TagStatus::NotAvi, QM_TRANSLATE_NOOP("StatusText", "This is not an AVI video file.")},
    {TagStatus::ReadFailed, QM_TRANSLATE_NOOP("StatusText", "The file could not be read.")},
    {TagStatus::ReadOnly,
     QM_TRANSLATE_NOOP("StatusText",
                       "The file is read-only or write-protected; it was not changed.")},
    {TagStatus::Damaged,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file's structure is damaged (a part runs past its end); it was not changed.")},
    {TagStatus::Streamed,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file was not finished by the program that recorded it; it was not changed.")},
    {TagStatus::HardLinked,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The tags need more room than the file has, and the file has several hard links "
         "that a rewrite would separate; it was not changed.")},
    {TagStatus::NoSpace,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "There is not enough free disk space to make room for the tags; the file was "
         "not changed.")},
    {TagStatus::TooLarge,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file is too large to make room for the tags in it; it was not changed.")},
    {TagStatus::ChangedMeanwhile,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "Another program changed the file while the tags were being saved; it was not "
         "changed.")},
    {TagStatus::ChangedSinceRead,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file was changed by another program after its tags were read, so the new "
         "values may be based on tags it no longer has; it was not written. Read it "
         "again and repeat the edit.")},
    {TagStatus::FolderReadOnly,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The tags need more room than the file has, and making room needs a new file in "
         "its folder, which may not be written to; the file was not changed.")},
    {TagStatus::NameTooLong,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The tags need more room than the file has, and the name of the copy that makes "
         "room would be too long for the file system; the file was not changed.")},
    {TagStatus::FileSizeLimit,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "Making room for the tags would pass the largest file size allowed here; the "
         "file was not changed.")},
    {TagStatus::OwnerNotKept,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The tags need more room than the file has, and the copy that makes room could "
         "not keep the file's owner, group or extended attributes; the file was not "
         "changed.")},
    {TagStatus::Declined,
     QM_TRANSLATE_NOOP("StatusText",
                       "No new values could be worked out for this file; it was not changed.")},
    {TagStatus::Stopped,
     QM_TRANSLATE_NOOP("StatusText",
                       "Stopped while waiting for the file to be free; it was not changed.")},
    {TagStatus::WriteFailed,
     QM_TRANSLATE_NOOP("StatusText", "Writing to the disk failed; the file was left as it was.")},
    {TagStatus::WriteFailedPartly,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "Writing to the disk failed and the file could not be put back exactly as it "
         "was; the video is intact and each tag has its old or its new value.")},
};
// A value inserted in the middle of TagStatus without a row here stops the build. One appended at
// the end is noticed only once kLastTagStatus is moved to it; until then the table still matches
// the old last value and the new one would get the fallback sentence.
static_assert(OneRowEach(kStatusWords, kLastTagStatus), "one row per TagStatus, in its order");

// None, SystemError and OwnWords take their words from the status and the note.
constexpr Words<TagDetail> kDetailWords[] = {
    {TagDetail::None, {}},
    {TagDetail::SystemError, {}},
    {TagDetail::OwnWords, {}},
    {TagDetail::NoMediaList,
     QM_TRANSLATE_NOOP("StatusText", "The file has no media data list; it was not changed.")},
    {TagDetail::TagListDamaged,
     QM_TRANSLATE_NOOP("StatusText", "The file's tag list is damaged; it was not changed.")},
    {TagDetail::RewriteCheckFailed,
     QM_TRANSLATE_NOOP("StatusText",
                       "The rewritten file did not pass its check; the file was left as it was.")},
    {TagDetail::TagsTooLarge,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The new tags are too large to store: a file's tag list holds at most 16 MiB. The "
         "file was not changed.")},
    {TagDetail::NestedTooDeep,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file's header lists are nested too deeply to be read; it was not changed.")},
    {TagDetail::TooManyParts,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file has too many parts to read them all, so its tags cannot be shown; it "
         "was not changed.")},
    {TagDetail::HeaderOverlapsMedia,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file's header list overlaps its media data, so tags cannot be saved in it "
         "safely; it was not changed.")},
    {TagDetail::NotInEncoding,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "A new value has characters that the chosen text encoding (Windows-1252) cannot "
         "hold; the file was not changed.")},
    {TagDetail::TrailingBytes,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file has bytes after its end that belong to no part of it, so it cannot be "
         "given more room for tags; it was not changed.")},
    {TagDetail::ItemIsAField,
     QM_TRANSLATE_NOOP("StatusText",
                       "One of the six tags was given as another item, which is not allowed; "
                       "the file was not changed.")},
    {TagDetail::KeptItemNotInEncoding,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "An item the file keeps (%1) cannot be written in the chosen text encoding without "
         "loss; the file was not changed.")},
    {TagDetail::KeptItemUnreadable,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "An item the file keeps (%1) is not valid text in the code page it is read with, so it "
         "cannot be written again without loss; the file was not changed.")},
    {TagDetail::CodePageUnavailable,
     QM_TRANSLATE_NOOP(
         "StatusText",
         "The file's tags are in a code page that this system cannot convert (%1); the file "
         "was not changed.")},
    {TagDetail::IndexOutsideFile,
     QM_TRANSLATE_NOOP("StatusText", "an index lies outside the file")},
    {TagDetail::IndexTooLarge, QM_TRANSLATE_NOOP("StatusText", "the index is too large")},
    {TagDetail::StreamIndexHeaderShort,
     QM_TRANSLATE_NOOP("StatusText", "a stream index header is too short")},
    {TagDetail::StreamIndexUnknownForm,
     QM_TRANSLATE_NOOP("StatusText", "a stream index has an unknown form")},
    {TagDetail::StreamIndexOverfull,
     QM_TRANSLATE_NOOP("StatusText", "a stream index lists more entries than it holds")},
    {TagDetail::StreamIndexOutsideFile,
     QM_TRANSLATE_NOOP("StatusText", "a stream index points outside the file")},
    {TagDetail::StreamIndexNotStandard,
     QM_TRANSLATE_NOOP("StatusText", "a stream index does not point at a standard index")},
    {TagDetail::StandardIndexShort,
     QM_TRANSLATE_NOOP("StatusText", "a standard index is too short")},
    {TagDetail::StandardIndexUnknownForm,
     QM_TRANSLATE_NOOP("StatusText", "a standard index has an unknown form")},
    {TagDetail::StandardIndexOverfull,
     QM_TRANSLATE_NOOP("StatusText", "a standard index lists more entries than it holds")},
    {TagDetail::StandardIndexEntryAstray,
     QM_TRANSLATE_NOOP("StatusText", "a standard index entry does not point at its data")},
    {TagDetail::StandardIndexSpansTags,
     QM_TRANSLATE_NOOP("StatusText", "a standard index spans the tag region")},
    {TagDetail::IndexWithoutMediaList,
     QM_TRANSLATE_NOOP("StatusText", "the file has no media list")},
    {TagDetail::LegacyIndexMissesMedia,
     QM_TRANSLATE_NOOP("StatusText", "the legacy index does not point at the media data")},
    {TagDetail::LegacyIndexEntryAstray,
     QM_TRANSLATE_NOOP("StatusText", "a legacy index entry does not point at its data")},
};
// Same check for the details: LegacyIndexEntryAstray is 30, so 31 rows are required. The empty
// rows of None, SystemError and OwnWords count too; leaving them out would shift every later text
// by three.
static_assert(OneRowEach(kDetailWords, kLastTagDetail), "one row per TagDetail, in its order");

} // namespace

// Returns a view of a literal, so the caller may keep it without copying.
std::string_view DescribeStatus(TagStatus status)
{
    // A negative value turns into a very large unsigned number here, so the single upper bound
    // below rejects it as well.
    const auto row = static_cast<std::size_t>(status);
    // Guards against a number outside the enum, for example one cast from an integer; reading the
    // table with it would be undefined behaviour.
    if (row < std::size(kStatusWords))
        return kStatusWords[row].text;
    // Keeps the result non-empty for every input, which DescribeReason() relies on when it falls
    // back to the status.
    return QM_TRANSLATE_NOOP("StatusText", "Unknown error.");
}

// Gives the raw words: a "%1" in them is still unfilled, and those of an index problem are only a
// fragment to be put into IndexDamagedFrame(). DescribeReason() does both steps.
std::string_view DescribeDetail(TagDetail detail)
{
    // The same index rule and unsigned bound as in DescribeStatus().
    const auto row = static_cast<std::size_t>(detail);
    // A number outside the table gives an empty view instead of a fallback sentence, the same
    // result as a detail without words. The default view has a null data(), so callers should go
    // by its size and not treat it as a C string.
    return row < std::size(kDetailWords) ? kDetailWords[row].text : std::string_view();
}

// Kept apart from the detail words so that a translating caller can translate frame and fragment
// separately and then join them.
std::string_view IndexDamagedFrame()
{
    // The text must keep its "%1": DescribeReason() searches for it without checking that it was
    // found.
    return QM_TRANSLATE_NOOP("StatusText", "The file's index is damaged (%1); it was not changed.");
}

// Tries the cases from the most special to the general one: the caller's own words, the system's
// error text, an index problem, then the detail's sentence with the status as last resort. The
// result is an owned string, because most paths join several pieces.
std::string DescribeReason(TagStatus status, TagDetail detail, std::string_view note)
{
    // The note replaces the status sentence entirely. With an empty note the call runs on to the
    // end, where the empty words of OwnWords give way to the status sentence.
    if (detail == TagDetail::OwnWords && !note.empty())
        return std::string(note);
    // ReadFailed with the note "Input/output error" gives "The file could not be read.
    // (Input/output error)". An empty note is let through to the end, which avoids a bare pair of
    // brackets.
    if (detail == TagDetail::SystemError && !note.empty())
        return std::string(DescribeStatus(status)) + " (" + std::string(note) + ")";
    // Must come before the general case, which would return the fragment alone, without the
    // sentence around it. A note is not used for these details.
    if (IsIndexProblem(detail)) {
        std::string text(IndexDamagedFrame());
        // IndexTooLarge gives "The file's index is damaged (the index is too large); it was not
        // changed." The 2 is the length of "%1".
        text.replace(text.find("%1"), 2, DescribeDetail(detail));
        return text;
    }
    // Copied into a string because the placeholder may be replaced in it; the table itself is
    // constant.
    std::string words(DescribeDetail(detail));
    // Each detail named by TakesNote() needs a "%1" in its row: without one, find() returns npos
    // and replace() throws std::out_of_range. Only the first "%1" is replaced, and a "%1" inside
    // the note stays as it is. An empty note leaves empty brackets in the sentence.
    if (TakesNote(detail))
        words.replace(words.find("%1"), 2, note);
    // Words are empty for None, and for SystemError or OwnWords that came without a note; the
    // status sentence then stands alone.
    return words.empty() ? std::string(DescribeStatus(status)) : words;
}

} // namespace qm::tagstore
