// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/info_names.h"

#include "tagstore/info/info_list.h"
#include "tagstore/riff/bytes.h"
#include "tagstore/tag_set.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qm::tagstore {
namespace {

// Searched in both directions: InfoIdByName() goes from name to id and InfoItemLabel() from id to
// name, each taking the first match, so names and ids must stay unique.
constexpr std::array<InfoItemName, 20> kNames = {{
    {"Date", "ICRD"},
    {"Keywords", "IKEY"},
    {"Software", "ISFT"},
    {"Engineer", "IENG"},
    {"Technician", "ITCH"},
    {"Source", "ISRC"},
    {"Source Form", "ISRF"},
    {"Product", "IPRD"},
    {"Archival Location", "IARL"},
    {"Commissioned", "ICMS"},
    {"Cropped", "ICRP"},
    {"Dimensions", "IDIM"},
    {"Dots Per Inch", "IDPI"},
    {"Lightness", "ILGT"},
    {"Medium", "IMED"},
    {"Palette Setting", "IPLT"},
    {"Sharpness", "ISHP"},
    {"Language", "ILNG"},
    {"Part", "IPRT"},
    {"Track", "ITRK"},
}};

// The six fields' names, in TagSet order.
constexpr std::array<const char *, kFieldCount> kFieldNames = {"Title",   "Author",   "Copyright",
                                                               "Comment", "Category", "Genre"};

bool SameLetters(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    // The casts matter too: std::tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Needs at least four bytes in `text`. The first character lands in the lowest byte, so "ISFT"
// gives 0x54465349.
std::uint32_t IdOfText(std::string_view text)
{
    return GetLe32(text.data());
}

// Lowercase digits give -1, since InfoItemLabel() writes its escapes in uppercase only.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const InfoItemName> InfoItemNames()
{
    return kNames;
}

std::string IdText(std::uint32_t id)
{
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((id >> (8 * i)) & 0xFFU);
    return text;
}

bool PrintableId(std::uint32_t id)
{
    const std::string text = IdText(id);
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Names are tried before ids, so "Date" gives ICRD rather than the id spelled D, a, t, e.
std::optional<std::uint32_t> InfoIdByName(std::string_view name)
{
    for (const InfoItemName &entry : kNames) {
        if (SameLetters(name, entry.name))
            return IdOfText(entry.id);
    }
    for (int field = 0; field < kFieldCount; ++field) {
        if (SameLetters(name, kFieldNames[static_cast<std::size_t>(field)]))
            return FieldId(static_cast<Field>(field));
    }
    // The length test must come first, as IdOfText() reads four bytes.
    if (name.size() != 4 || !PrintableId(IdOfText(name)))
        return std::nullopt;
    for (const InfoItemName &entry : kNames) {
        if (SameLetters(name, entry.id))
            return IdOfText(entry.id);
    }
    for (const char *id : kInfoIds) {
        if (SameLetters(name, id))
            return IdOfText(id);
    }
    // An id in neither table keeps its case, while "isft" has already become ISFT above.
    return IdOfText(name);
}

std::string InfoItemLabel(std::uint32_t id)
{
    const std::string text = IdText(id);
    for (const InfoItemName &entry : kNames) {
        if (text == entry.id)
            return entry.name;
    }
    if (const int field = FieldOfId(id); field >= 0)
        return kFieldNames[static_cast<std::size_t>(field)];
    std::string label;
    for (const char c : text) {
        if (c >= 0x20 && c <= 0x7E) {
            label.push_back(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            label += "\\x";
            // `b` is unsigned so that a byte from 0x80 up cannot give a negative index; byte 0x0A
            // becomes \x0A.
            label.push_back(kHex[b >> 4]);
            label.push_back(kHex[b & 0xFU]);
        }
    }
    return label;
}

std::optional<std::uint32_t> InfoIdByLabel(std::string_view label)
{
    if (const std::optional<std::uint32_t> id = InfoIdByName(label))
        return id;
    std::string bytes;
    // Stops at a fifth byte, which is enough to know the label is too long for an id.
    for (std::size_t i = 0; i < label.size() && bytes.size() < 5;) {
        // The length test guards the two digit reads; a backslash that starts no full escape is
        // taken as a plain character.
        const bool escape = label.substr(i, 2) == "\\x" && label.size() - i >= 4 &&
                            HexDigit(label[i + 2]) >= 0 && HexDigit(label[i + 3]) >= 0;
        if (escape) {
            bytes.push_back(
                static_cast<char>(HexDigit(label[i + 2]) * 16 + HexDigit(label[i + 3])));
            i += 4;
        } else {
            bytes.push_back(label[i]);
            ++i;
        }
    }
    if (bytes.size() != 4)
        return std::nullopt;
    // Only the form a heading is written in: a label reads back as the id it was made from.
    const std::uint32_t id = IdOfText(bytes);
    // "ISF\x01" passes, but "\x49SFT" gives nothing: its bytes spell ISFT, whose label is
    // "Software".
    return InfoItemLabel(id) == label ? std::optional(id) : std::nullopt;
}

} // namespace qm::tagstore
