// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"

#include <QString>

#include <array>
#include <functional>

namespace qm::editor {

/// Letter-case rule, numbered as the items of the Change Case list. Any other number means no
/// change.
enum class CaseMode
{
    Unchanged = 0,
    AllLowercase = 1,
    AllUppercase = 2,
    FirstLetterUppercase = 3,
    FirstOfEachWordUppercase = 4,
};

/// Everything an expansion reads besides the file: one template per tag field (TagSet order),
/// the fields that case change and search/replace act on, the counter and the text rules.
struct ExpansionSettings
{
    TagTexts templates;
    FieldMask applyCaseAndReplace{};
    int counterFrom = 1;
    int counterStep = 1;
    /// Minimum number of counter digits (1 to 10); 0 means no leading zeros.
    int counterDigits = 1;
    CaseMode caseMode = CaseMode::Unchanged;
    QString searchText;
    QString replaceText;

    bool operator==(const ExpansionSettings &) const = default;
};

/// Gives the old value of a tag field (0 to 5) of the file being expanded.
using OldValueSource = std::function<QString(int field)>;

/// The new value of tag `field` (0 to 5) of one file: its template with "{N}", "{N#-#}",
/// "{F}", "{F#-#}" and "{C}" replaced, then case change and search/replace when the field's
/// flag is set. `baseName` is the file's name without extension; `position` its 0-based row.
/// `oldValue` is called at most once, with `field`, and only when the template contains "{N".
/// Text that is not a usable token stays as typed. Lengths and range positions count UTF-16
/// code units. `nameRefused`, when given, is set to whether the value takes (a piece of) a
/// base name that is not UTF-8 (it holds raw bytes, see HasRawBytes()): no tag can hold those
/// bytes, so the file must not be written (FileNameRefusal() says why); the value is still
/// given, with the raw bytes in it.
QString ExpandTemplate(const ExpansionSettings &settings, int field, const QString &baseName,
                       int position, const OldValueSource &oldValue, bool *nameRefused = nullptr);

/// The new values of one file, the `position`-th of the batch: every field through
/// ExpandTemplate when `which` is 0, otherwise field `which` - 1 alone, the others keeping
/// their value in `current`. The one loop behind the preview and quillmark-cli.
/// `nameRefused`, when given, gets ExpandTemplate's flag of each field worked out.
TagTexts ExpandTags(const ExpansionSettings &settings, int which, const QString &baseName,
                    int position, const OldValueSource &oldValue, TagTexts current = {},
                    FieldMask *nameRefused = nullptr);

/// Why a file is not written when a template puts in its name and that name is not UTF-8;
/// translated.
QString FileNameRefusal();

/// The base name of a listed file: the name without the extension that begins at its last ".";
/// a name without "." is its own base name. `listedName` may be a bare name or a full path
/// (separator "/"; on Windows also "\\"): folders never count.
QString BaseName(const QString &listedName);

} // namespace qm::editor
