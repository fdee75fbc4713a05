// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/path_text.h"
#include "tagstore/tag_set.h"

#include <QString>

#include <array>
#include <string>

// Conversions at the boundary between Qt text and the tag store's standard types.

inline QString FromTagText(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

inline std::u16string ToTagText(const QString &text)
{
    return text.toStdU16String();
}

/// The six tag values as Qt text, in TagSet order.
using TagTexts = std::array<QString, qm::tagstore::kFieldCount>;

/// One flag per tag field, in TagSet order: which fields something applies to.
using FieldMask = std::array<bool, qm::tagstore::kFieldCount>;

inline TagTexts FromTagSet(const qm::tagstore::TagSet &tags)
{
    TagTexts texts;
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        texts[static_cast<std::size_t>(k)] = FromTagText(tags[k]);
    }
    return texts;
}

inline qm::tagstore::TagSet ToTagSet(const TagTexts &texts)
{
    qm::tagstore::TagSet tags;
    for (int k = 0; k < qm::tagstore::kFieldCount; ++k) {
        tags[k] = ToTagText(texts[static_cast<std::size_t>(k)]);
    }
    return tags;
}
