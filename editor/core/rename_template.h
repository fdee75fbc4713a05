// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"

#include <QString>

namespace qm::editor {

/// A template for new file names and its counter.
struct RenameTemplate
{
    /// Literal text and tokens: "{Title}" "{Author}" "{Copyright}" "{Comment}" "{Category}"
    /// "{Genre}" (the file's value), each also with a range ("{Title1-20}"), "{F}", "{F#-#}"
    /// and "{C}" as in the tag templates.
    QString text;
    int counterFrom = 1;
    int counterStep = 1;
    /// Minimum number of counter digits (1 to 10); 0 means no leading zeros.
    int counterDigits = 1;

    bool operator==(const RenameTemplate &) const = default;
};

/// Why `text` cannot be a rename template (its own text holds "/" or "\\": no rename leaves
/// its folder; or it is empty); translated. Empty when it can.
QString RenameTemplateError(const QString &text);

/// The fields whose values the template reads (field tokens, with or without a range).
FieldMask RenameTemplateFields(const QString &text);

/// Whether the template puts in (a piece of) the file's own name ("{F}", "{F#-#}").
bool RenameTemplateUsesName(const QString &text);

/// The new base name (without extension) of a file: tokens replaced left to right, text from
/// tags and from the name put in literally (never read for tokens) and made safe
/// (SafeNamePart()), then the whole trimmed (TrimName()). Field names may be written in any
/// letter case; a range that starts beyond its value puts in nothing. Text that is not a usable
/// token stays as typed (made safe). `baseName` is the file's name
/// without extension, `position` its place in the batch from 0, `tags` its six values.
/// `nameRefused`, when given, says whether the result takes a piece of a base name that is
/// not UTF-8 (see FileNameRefusal()).
QString ExpandRenameTemplate(const RenameTemplate &tmpl, const QString &baseName, int position,
                             const TagTexts &tags, bool *nameRefused = nullptr);

/// `text` with "/ \\ : * ? \" < > |" and control characters each made "_" (so that the name
/// also survives a copy to a Windows share).
QString SafeNamePart(const QString &text);

/// `name` without leading and trailing spaces and dots (a leading dot would hide the file).
QString TrimName(const QString &name);

} // namespace qm::editor
