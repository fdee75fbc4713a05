// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_set.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qm::tagstore {

/// One INFO item as text: its id and its value decoded with the code page it was read in.
struct ItemText
{
    std::uint32_t id = 0;
    std::u16string text;

    bool operator==(const ItemText &) const = default;
};

/// What a write gives a file's INFO list.
struct InfoEdit
{
    /// The six fields; an empty value removes its item.
    TagSet tags;
    /// Items besides the six fields that the write sets: each replaces every item with its id
    /// (an empty text removes them). Ids of the six fields are not allowed here.
    std::vector<ItemText> items;
    /// Every item of the file (and every value above) is written again in the write encoding,
    /// after reading it with the code page it was read in; items with a UTF-16 byte-order mark
    /// keep their bytes.
    bool recode = false;

    bool operator==(const InfoEdit &) const = default;
};

/// A file's INFO as a write finds it under its lock.
struct InfoView
{
    /// The six fields, merged over every list as a read shows them.
    TagSet tags;
    /// Every item of every list, in file order, the six fields' included.
    std::vector<ItemText> items;
};

} // namespace qm::tagstore
