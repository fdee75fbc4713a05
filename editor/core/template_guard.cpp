// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/template_guard.h"

#include "common/core/field_table.h"
#include "tagstore/avi_reader.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

namespace qm::editor {

namespace {

double Count(const QString &in, const char *token)
{
    // The count is a double so that the products of counts and lengths in ExpansionBound() cannot
    // wrap round as integers would.
    return double(in.count(QLatin1StringView(token)));
}

/// More than the length (UTF-16 units) of what ExpandTemplate makes of `field`, worked out
/// without expanding: "{N}" goes in first and each old value may bring tokens of its own, and
/// each seam may make one more; a counter is at most 11 characters.
double ExpansionBound(const ExpansionSettings &settings, int field, const QString &baseName,
                      const OldValueSource &oldValue)
{
    const QString &text = settings.templates[static_cast<std::size_t>(field)];
    // The brace is left open so that "{N}" and "{N#-#}" both count; text that turns out to be no
    // token only raises the bound.
    const double olds = Count(text, "{N");
    const QString old = olds > 0 ? oldValue(field) : QString();
    double length = double(text.size()) + olds * double(old.size());
    // The 2 allows for the seams before and after each inserted text. Take the template "{N} {F}"
    // (7 units), an old value of 10 units and a base name of 20, neither holding tokens: the
    // length starts at 17, names are 1 + 1 × 2 = 3 and add 60, counters are 2 + 3 × 2 = 8 and add
    // 88, so the bound is 165.
    const double names = Count(text, "{F") + olds * (Count(old, "{F") + 2);
    length += names * double(baseName.size());
    const double counters =
        Count(text, "{C}") + olds * (Count(old, "{C}") + 2) + names * (Count(baseName, "{C}") + 2);
    length += counters * 11;
    // Replacing lengthens a value only when the new text is longer than the searched one. The
    // check for an empty search text also keeps the division below from dividing by zero.
    if (settings.applyCaseAndReplace[static_cast<std::size_t>(field)] &&
        !settings.searchText.isEmpty() &&
        settings.replaceText.size() > settings.searchText.size()) {
        // The worst case is matches lying end to end: a length of 100 with 1 unit replaced by 3
        // gives 100 + 100 × 2 = 300.
        length += length / double(settings.searchText.size()) *
                  double(settings.replaceText.size() - settings.searchText.size());
    }
    return length;
}

} // namespace

QString OversizeTemplateRefusal(const ExpansionSettings &settings, int field,
                                const QString &baseName, const OldValueSource &oldValue)
{
    // Every unit takes at least one byte in the file.
    if (ExpansionBound(settings, field, baseName, oldValue) <=
        double(qm::tagstore::kMaxInfoListBytes)) {
        return {};
    }
    return QCoreApplication::translate("TemplateEngine",
                                       "The template of %1 could make a value longer than a tag "
                                       "can hold (16 MiB); the file was not changed.")
        .arg(qm::common::DisplayName(field));
}

QString OutOfMemoryRefusal()
{
    return QCoreApplication::translate("TemplateEngine",
                                       "There was not enough memory to work out the new values; "
                                       "the file was not changed.");
}

std::optional<TagTexts> ExpandForWrite(const ExpansionSettings &settings, const QString &path,
                                       int position, const OldValueSource &oldValue,
                                       QString &reason)
{
    try {
        const QString baseName = BaseName(path);
        // A template with "{N" has its old value asked for here and again in ExpandTags(), so
        // `oldValue` must answer the same both times, or the bound was worked out for another
        // text. `reason` is overwritten on each pass and is empty once all fields have passed.
        for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
            reason = OversizeTemplateRefusal(settings, field, baseName, oldValue);
            if (!reason.isEmpty()) {
                return std::nullopt;
            }
        }
        FieldMask nameRefused{};
        TagTexts values = ExpandTags(settings, 0, baseName, position, oldValue, {}, &nameRefused);
        // One flagged field is enough to refuse the whole file, even if the other values could be
        // written.
        if (std::find(nameRefused.begin(), nameRefused.end(), true) != nameRefused.end()) {
            reason = FileNameRefusal();
            return std::nullopt;
        }
        return values;
    } catch (const std::bad_alloc &) {
        reason = OutOfMemoryRefusal();
        return std::nullopt;
    }
}

std::optional<QString> ExpandFieldForPreview(const ExpansionSettings &settings, int field,
                                             const QString &baseName, int position,
                                             const OldValueSource &oldValue, bool *nameRefused,
                                             QString &reason)
{
    try {
        // On a refusal `nameRefused` is left untouched, so the caller must look at the returned
        // optional first. Unlike in ExpandForWrite(), a flagged name still gives a value here.
        reason = OversizeTemplateRefusal(settings, field, baseName, oldValue);
        if (!reason.isEmpty()) {
            return std::nullopt;
        }
        return ExpandTemplate(settings, field, baseName, position, oldValue, nameRefused);
    } catch (const std::bad_alloc &) {
        reason = OutOfMemoryRefusal();
        return std::nullopt;
    }
}

} // namespace qm::editor
