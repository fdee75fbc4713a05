// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm::tagstore {

/// A standard INFO item besides the six fields, under the name it is shown and asked for by.
struct InfoItemName
{
    const char *name; ///< "Date", "Keywords", …
    const char *id;   ///< its four characters: "ICRD", "IKEY", …
};

/// The named items besides the six fields, in the order they are listed.
std::span<const InfoItemName> InfoItemNames();

/// The four characters of `id` as they stand in the file.
std::string IdText(std::uint32_t id);

/// True when the four bytes of `id` are printable ASCII.
bool PrintableId(std::uint32_t id);

/// The id `name` stands for: a name of the table above or of the six fields ("Title", …,
/// "Category" for ISBJ), case-insensitively, else four printable characters taken as an id
/// (one of the known ids in any letter case gives that id). Nothing otherwise.
std::optional<std::uint32_t> InfoIdByName(std::string_view name);

/// What item `id` is shown as: its name ("Date", "Title"), else its four characters, with
/// bytes that are not printable ASCII written as \xNN.
std::string InfoItemLabel(std::uint32_t id);

/// The id a label stands for, as a table's column heading names it: InfoIdByName(), else the
/// exact form InfoItemLabel() gives an id with bytes that are not printable ("IC\x00\x01").
std::optional<std::uint32_t> InfoIdByLabel(std::string_view label);

} // namespace qm::tagstore
