// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_set.h"

#include <QString>

#include <array>

namespace qm::common {

/// How much of its row a tag field's caption and box take in the edit dialog.
enum class EditSpan
{
    /// Caption on the left, box to the right edge.
    Whole,
    /// Caption on the left, box to the middle; a RightHalf field shares the row.
    LeftHalf,
    /// Caption and box in the right half, beside the LeftHalf field of the same row.
    RightHalf,
};

/// Everything the program keeps about one of the six tag fields. Every list of the fields
/// (dialog controls, labels, history sections, preview columns, command-line names) reads this
/// table, so the fields are named and numbered in one place.
struct FieldInfo
{
    qm::tagstore::Field id;
    /// "Title": the history list's settings section, never translated; DisplayName() gives
    /// the name shown to the user.
    const char *name;
    /// "title": the command-line tool's option (without "--") and JSON key.
    const char *key;
    /// "Title :": the caption beside the field in the main window and the edit dialog, in
    /// English; DisplayLabel() gives it in the user's language.
    const char *label;
    /// The INFO id that stores the field in the file.
    const char *infoId;
    /// The field's control number, the same in the main window and the edit dialog.
    int controlId;
    /// The control number of its caption (main window) and check box (edit dialog).
    int labelId;
    /// The most entries its history list keeps.
    int historyMaximum;
    /// Its column in the preview list (column 0 is the file name).
    int previewColumn;
    /// The fixed template the editor starts from ("%1": the current year); empty where the
    /// field has none.
    const char *fixedTemplate;
    /// The field's row in the edit dialog, 0 at the top.
    int editRow;
    EditSpan editSpan;
    /// The main window shortens the field to leave room for the "Edit Tag(s)" button.
    bool besideEditButton;
};

inline constexpr std::array<FieldInfo, qm::tagstore::kFieldCount> kFields = {{
    {qm::tagstore::Field::Title, QT_TRANSLATE_NOOP("FieldTable", "Title"), "title",
     QT_TRANSLATE_NOOP("FieldTable", "Title :"), qm::tagstore::kInfoIds[0], 1021, 1005, 20, 1,
     "{F}", 0, EditSpan::Whole, false},
    {qm::tagstore::Field::Author, QT_TRANSLATE_NOOP("FieldTable", "Author"), "author",
     QT_TRANSLATE_NOOP("FieldTable", "Author :"), qm::tagstore::kInfoIds[1], 1039, 1006, 20, 2, "",
     1, EditSpan::Whole, false},
    {qm::tagstore::Field::Copyright, QT_TRANSLATE_NOOP("FieldTable", "Copyright"), "copyright",
     QT_TRANSLATE_NOOP("FieldTable", "Copyright :"), qm::tagstore::kInfoIds[2], 1041, 1007, 20, 3,
     "\xC2\xA9 %1", 2, EditSpan::Whole, false},
    {qm::tagstore::Field::Comment, QT_TRANSLATE_NOOP("FieldTable", "Comment"), "comment",
     QT_TRANSLATE_NOOP("FieldTable", "Comment :"), qm::tagstore::kInfoIds[3], 1042, 1008, 20, 4, "",
     3, EditSpan::Whole, false},
    {qm::tagstore::Field::Category, QT_TRANSLATE_NOOP("FieldTable", "Category"), "category",
     QT_TRANSLATE_NOOP("FieldTable", "Category :"), qm::tagstore::kInfoIds[4], 1043, 1009, 100, 5,
     "Movie", 4, EditSpan::LeftHalf, true},
    {qm::tagstore::Field::Genre, QT_TRANSLATE_NOOP("FieldTable", "Genre"), "genre",
     QT_TRANSLATE_NOOP("FieldTable", "Genre :"), qm::tagstore::kInfoIds[5], 1044, 1010, 100, 6, "",
     4, EditSpan::RightHalf, true},
}};

/// The row of field `index` (0 Title ... 5 Genre); `index` must be in range.
inline const FieldInfo &FieldAt(int index)
{
    return kFields[static_cast<std::size_t>(index)];
}

/// The name of field `index` as the user reads it ("Title", translated): the preview column's
/// heading and the command-line tool's table heading.
QString DisplayName(int index);

/// The caption of field `index` ("Title :", translated) beside its control.
QString DisplayLabel(int index);

/// The field's fixed template for `year` ("{F}", "© 2026", "Movie"); empty where it has none.
QString FixedTemplate(int index, int year);

/// The template the edit dialog shows for a field before anything else is known: the fixed
/// template, or "{N}" (keep the old value) where there is none.
QString DefaultTemplate(int index, int year);

} // namespace qm::common
