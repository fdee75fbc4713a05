// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/info_list.h"

#include "tagstore/info/tag_text.h"
#include "tagstore/riff/bytes.h"

#include <algorithm>
#include <array>

namespace qm::tagstore {
namespace {

constexpr std::uint32_t IdOf(const char *text)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

constexpr std::array<std::uint32_t, kFieldCount> kFieldIds = [] {
    std::array<std::uint32_t, kFieldCount> ids{};
    for (int k = 0; k < kFieldCount; ++k) {
        ids[static_cast<std::size_t>(k)] = IdOf(kInfoIds[static_cast<std::size_t>(k)]);
    }
    return ids;
}();
static_assert(kFieldIds[0] == FourCc("INAM"));

// Order in which missing fields are appended: Title, Author, Copyright, Comment, Category, Genre.
constexpr std::array<Field, kFieldCount> kAppendOrder = {
    Field::Title, Field::Author, Field::Copyright, Field::Comment, Field::Category, Field::Genre,
};
// A field left out of the list above would never be written (the array's last places would
// repeat Title): every field must stand in it once.
static_assert(
    [] {
        std::array<bool, kFieldCount> seen{};
        for (const Field f : kAppendOrder) {
            if (seen[static_cast<std::size_t>(f)])
                return false;
            seen[static_cast<std::size_t>(f)] = true;
        }
        return true;
    }(),
    "kAppendOrder must name every field once");

bool PrintableIdAt(std::string_view bytes, std::size_t pos)
{
    if (pos > bytes.size() || bytes.size() - pos < 4)
        return false;
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                       [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

std::uint32_t FieldId(Field field)
{
    return kFieldIds[static_cast<std::size_t>(field)];
}

int FieldOfId(std::uint32_t id)
{
    const auto it = std::find(kFieldIds.begin(), kFieldIds.end(), id);
    return it == kFieldIds.end() ? -1 : static_cast<int>(it - kFieldIds.begin());
}

std::vector<InfoItem> ParseInfoItems(std::string_view bytes, bool &damaged)
{
    std::vector<InfoItem> items;
    std::size_t pos = 0;
    while (bytes.size() - pos >= 8) {
        const std::uint32_t id = GetLe32(bytes.data() + pos);
        const std::uint32_t size = GetLe32(bytes.data() + pos + 4);
        if (size > bytes.size() - pos - 8) {
            damaged = true; // the item runs past its list: drop it and the rest
            break;
        }
        items.push_back(InfoItem{id, std::string(bytes.substr(pos + 8, size))});
        pos += 8 + static_cast<std::size_t>(size);
        if (size & 1U) {
            // Some writers leave out the pad byte; trust the id that is actually there.
            if (!(PrintableIdAt(bytes, pos) && !PrintableIdAt(bytes, pos + 1)))
                pos = std::min(pos + 1, bytes.size());
        }
    }
    return items;
}

std::uint64_t InfoListSize(const std::vector<InfoItem> &items)
{
    std::uint64_t size = 12;
    for (const InfoItem &item : items)
        size += 8 + item.data.size() + (item.data.size() & 1U);
    return size;
}

std::string RenderInfoList(const std::vector<InfoItem> &items)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(InfoListSize(items)));
    out += "LIST";
    AppendLe32(out, static_cast<std::uint32_t>(InfoListSize(items) - 8));
    out += "INFO";
    for (const InfoItem &item : items) {
        AppendLe32(out, item.id);
        AppendLe32(out, static_cast<std::uint32_t>(item.data.size()));
        out += item.data;
        if (item.data.size() & 1U)
            out.push_back('\0');
    }
    return out;
}

namespace {

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void MergeTags(const std::vector<InfoItem> &items, unsigned fallbackCodePage, TagSet &tags)
{
    for (const InfoItem &item : items) {
        const int field = FieldOfId(item.id);
        if (field >= 0)
            tags[field] = DecodeTagText(item.data, fallbackCodePage);
    }
}

std::vector<InfoItem> ApplyTags(const std::vector<std::vector<InfoItem>> &lists, const TagSet &tags,
                                unsigned fallbackCodePage, TagEncoding encoding, int *unencodable)
{
    // Every value in the encoding the list is marked with, or none at all.
    std::array<std::string, kFieldCount> encoded;
    for (int field = 0; field < kFieldCount; ++field) {
        std::optional<std::string> bytes = EncodeTagText(tags[field], encoding);
        if (!bytes) {
            if (unencodable != nullptr)
                *unencodable = field;
            return {};
        }
        encoded[static_cast<std::size_t>(field)] = std::move(*bytes);
    }
    // The bytes each field shows now: the last occurrence wins, as when reading.
    std::array<const std::string *, kFieldCount> current{};
    for (const auto &list : lists) {
        for (const InfoItem &item : list) {
            if (const int field = FieldOfId(item.id); field >= 0)
                current[static_cast<std::size_t>(field)] = &item.data;
        }
    }
    auto newBytes = [&](int field) {
        const std::string *old = current[static_cast<std::size_t>(field)];
        std::string bytes = encoded[static_cast<std::size_t>(field)];
        // An unchanged value keeps its bytes as they are (extra NULs included), unless they
        // are in another encoding than the one the list is now marked with.
        if (old != nullptr && DecodeTagText(*old, fallbackCodePage) == tags[field] &&
            (IsAscii(*old) || old->starts_with(bytes + '\0')))
            return *old;
        bytes.push_back('\0');
        return bytes;
    };

    std::vector<InfoItem> out;
    std::array<bool, kFieldCount> done{};
    for (std::size_t li = 0; li < lists.size(); ++li) {
        for (const InfoItem &item : lists[li]) {
            const int field = FieldOfId(item.id);
            if (field < 0) {
                if (li == 0 || std::find(out.begin(), out.end(), item) == out.end())
                    out.push_back(item);
                continue;
            }
            if (done[static_cast<std::size_t>(field)])
                continue;
            done[static_cast<std::size_t>(field)] = true;
            if (!encoded[static_cast<std::size_t>(field)].empty())
                out.push_back(InfoItem{item.id, newBytes(field)});
        }
    }
    for (const Field f : kAppendOrder) {
        const int field = static_cast<int>(f);
        if (!done[static_cast<std::size_t>(field)] &&
            !encoded[static_cast<std::size_t>(field)].empty())
            out.push_back(InfoItem{FieldId(f), newBytes(field)});
    }
    return out;
}

} // namespace qm::tagstore
