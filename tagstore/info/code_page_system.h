// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The operating system's converters behind code_page.h, for the pages without a table of our
/// own (874, 932, 936, 949, 950, 1250, 1251, 1253 to 1258): iconv, or the Windows code page
/// functions. Only code_page.cpp and tag_text.cpp use them.
namespace qm::tagstore::detail {

/// True when this system converts `codePage` both ways.
bool SystemConverts(unsigned codePage);

/// `bytes` of `codePage` as text. A byte that is not text in the page (or a character cut off
/// at the end) makes the result nothing, or, with `replaceInvalid`, reads as U+FFFD. Nothing
/// when the page cannot be converted here.
std::optional<std::u16string> SystemDecode(std::string_view bytes, unsigned codePage,
                                           bool replaceInvalid);

/// `text` as bytes of `codePage`; nothing when a character (an unpaired surrogate too) has no
/// form in it. The caller checks that the bytes read back as `text`: converters map some
/// characters to a near one.
std::optional<std::string> SystemEncode(std::u16string_view text, unsigned codePage);

/// `bytes` of `codePage` as text, each byte that is not text in it read as U+FFFD; a page
/// that cannot be converted here reads as Windows-1252, which gives every byte a character.
std::u16string DecodeReplacing(std::string_view bytes, unsigned codePage);

/// Strict UTF-8 `bytes` (IsStrictUtf8()) as text; with `replaceInvalid` any bytes, each byte
/// that starts no valid sequence read as U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes, bool replaceInvalid = false);

} // namespace qm::tagstore::detail
