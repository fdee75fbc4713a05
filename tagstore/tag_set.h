// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <array>
#include <string>

namespace qm::tagstore {

/// Number of tag fields in a TagSet.
inline constexpr int kFieldCount = 6;

/// Field indexes of a TagSet, in its fixed order.
enum class Field
{
    Title = 0,
    Author = 1,
    Copyright = 2,
    Comment = 3,
    Category = 4,
    Genre = 5,
};

/// The four-character INFO id that stores each field, in field order (Category is ISBJ).
inline constexpr std::array<const char *, kFieldCount> kInfoIds = {"INAM", "IART", "ICOP",
                                                                   "ICMT", "ISBJ", "IGNR"};

/// The six tag values of one file, UTF-16, always in the order Title, Author, Copyright,
/// Comment, Category, Genre (field index 0 to 5). An empty value means the tag is absent.
struct TagSet
{
    std::array<std::u16string, kFieldCount> values;

    std::u16string &operator[](Field f) { return values[static_cast<int>(f)]; }
    const std::u16string &operator[](Field f) const { return values[static_cast<int>(f)]; }
    std::u16string &operator[](int index) { return values[index]; }
    const std::u16string &operator[](int index) const { return values[index]; }

    bool operator==(const TagSet &) const = default;
};

} // namespace qm::tagstore
