// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::tagstore {

/// The code page of UTF-8, as a CSET chunk names it.
inline constexpr unsigned kUtf8CodePage = 65001;

/// The code page `name` stands for, case-insensitively: its Windows number ("1251"), "cpNNNN",
/// "windows-NNNN", "utf-8" and "utf8", "iso-8859-1" and "latin1" (28591), "shift_jis" (932),
/// "gbk" (936), "euc-kr" (949), "big5" (950). 0 when it names none of the code pages tags are
/// read in: 874, 932, 936, 949, 950, 1250 to 1258, 28591 and 65001.
unsigned CodePageByName(std::string_view name);

/// The name scripts and messages use for `codePage`: "utf-8", "iso-8859-1", "shift_jis",
/// "gbk", "euc-kr", "big5", else "windows-NNNN".
std::string CodePageName(unsigned codePage);

/// True when `codePage` is one of ours and this system can convert it.
bool CodePageAvailable(unsigned codePage);

/// `bytes` read as text of `codePage` (no byte-order mark, no NUL handling); nothing when the
/// code page cannot be converted here or the bytes are not text in it.
std::optional<std::u16string> DecodeCodePage(std::string_view bytes, unsigned codePage);

/// `text` as bytes of `codePage`; nothing when a character has no exact form in it, or the
/// code page cannot be converted here. U+0000 is left out.
std::optional<std::string> EncodeCodePage(std::u16string_view text, unsigned codePage);

} // namespace qm::tagstore
