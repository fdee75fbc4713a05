// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/info/info_edit.h"
#include "tagstore/info/tag_text.h"
#include "tagstore/tag_set.h"
#include "tagstore/tag_status.h"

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

/// MergeTags() for a list read with `page`, as the reader reads it.
void MergeTags(const std::vector<InfoItem> &items, const TextPage &page, TagSet &tags);

/// Why BuildInfoList() made no list.
struct ListRefusal
{
    TagDetail detail = TagDetail::None; ///< NotInEncoding, KeptItemNotInEncoding, …
    std::uint32_t id = 0;               ///< the item it is about
    /// What the detail's words name (UTF-8): the item ("Software (ISFT)") or, for
    /// CodePageUnavailable, the code page ("windows-1251").
    std::string note;
};

/// The items of the single INFO list that `edit` makes of `lists`, each read with its page in
/// `pages` (a missing page is the unmarked `fallbackCodePage`); nothing, with `refusal` set,
/// when it cannot be written without loss.
/// Order: the six fields where they first stand (each once, with the value `edit` gives; an
/// empty one removed), the missing ones after them in the order INAM, IART, ICOP, ICMT, ISBJ,
/// IGNR; then the other items in their order (those of a later list unless the same item is
/// already there); items whose id is not four printable characters last. A new value is
/// written in `encoding` as its text, a NUL, and one more NUL when that makes the size odd.
/// A kept item (or an unchanged value) keeps its bytes when they are ASCII, UTF-16 with a
/// byte-order mark, or already in `encoding` as the new list reads them; otherwise it is
/// written again in `encoding` when its text survives exactly, else refused. An edit that
/// changes no text (and does not `recode`) gives back a single list as it is.
std::optional<std::vector<InfoItem>> BuildInfoList(const std::vector<std::vector<InfoItem>> &lists,
                                                   const std::vector<TextPage> &pages,
                                                   const InfoEdit &edit, TagEncoding encoding,
                                                   unsigned fallbackCodePage, ListRefusal &refusal);

/// True when a list of `items` written in UTF-8 needs a CSET chunk to say so: some item holds
/// bytes that are not ASCII and not UTF-16 with a byte-order mark.
bool NeedsUtf8Mark(const std::vector<InfoItem> &items);

/// True when `bytes` start with a UTF-16 byte-order mark (read the same under every code page).
bool HasUtf16Bom(std::string_view bytes);

/// BuildInfoList() for the six fields of `tags` over lists read with the unmarked
/// `fallbackCodePage`. When `encoding` cannot hold a value, the result is empty and
/// `unencodable` (when given) receives that field.
std::vector<InfoItem> ApplyTags(const std::vector<std::vector<InfoItem>> &lists, const TagSet &tags,
                                unsigned fallbackCodePage, TagEncoding encoding = TagEncoding::Utf8,
                                int *unencodable = nullptr);

} // namespace qm::tagstore
