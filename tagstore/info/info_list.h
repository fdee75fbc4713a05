// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/info/tag_text.h"
#include "tagstore/tag_set.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tagstore {

/// One item of an INFO list: its id and its declared payload bytes (pad byte not included).
struct InfoItem
{
    std::uint32_t id = 0;
    std::string data;

    bool operator==(const InfoItem &) const = default;
};

/// The payload of the CSET chunk that marks the code page of a file's INFO list, byte for
/// byte; none when the file has no such chunk.
using CsetPayload = std::optional<std::string>;

/// The INFO id that stores `field`: INAM, IART, ICOP, ICMT, ISBJ (Category), IGNR.
std::uint32_t FieldId(Field field);
/// The field stored under `id`, or -1 when `id` is not one of the six.
int FieldOfId(std::uint32_t id);

/// Parses the items of an INFO list; `bytes` is the list payload after the `INFO` type.
/// Tolerates a missing pad byte after an odd item; an item that runs past the list is dropped
/// together with the rest of the list, and `damaged` is set.
std::vector<InfoItem> ParseInfoItems(std::string_view bytes, bool &damaged);

/// Size in bytes of the whole `LIST INFO` chunk that RenderInfoList() makes of `items`.
std::uint64_t InfoListSize(const std::vector<InfoItem> &items);
/// The whole `LIST INFO` chunk: header, type, each item with its pad byte.
std::string RenderInfoList(const std::vector<InfoItem> &items);

/// Lays the values found in `items` over `tags`: an item of one of the six ids replaces
/// that field, so a later list wins over an earlier one.
void MergeTags(const std::vector<InfoItem> &items, unsigned fallbackCodePage, TagSet &tags);

/// The items of the single INFO list to write in place of `lists`: the old items in order,
/// each of the six ids once with its new value (kept byte for byte when it already reads as
/// that value, dropped when the new value is empty), then the missing ones in the order
/// INAM, IART, ICOP, ICMT, ISBJ, IGNR. Other items of later lists follow unless already present.
/// New values are written in `encoding`, and old bytes are kept only when they are ASCII or
/// already in it. When `encoding` cannot hold a value, the result is empty and `unencodable`
/// (when given) receives that field.
std::vector<InfoItem> ApplyTags(const std::vector<std::vector<InfoItem>> &lists, const TagSet &tags,
                                unsigned fallbackCodePage, TagEncoding encoding = TagEncoding::Utf8,
                                int *unencodable = nullptr);

} // namespace qm::tagstore
