// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <string>
#include <string_view>

namespace qm::tagstore {

/// Code page used for tag bytes that are not valid UTF-8 when the file names none. Windows
/// builds pass the system ANSI code page; elsewhere and in tests it is Windows-1252.
inline constexpr unsigned kDefaultFallbackCodePage = 1252;

/// Decodes the bytes of one INFO item: UTF-16 when they start with a byte-order mark (cut at
/// the first U+0000), otherwise cut at the first NUL byte and read as strict UTF-8, or, when
/// that fails, as `fallbackCodePage` (1252 and 28591 are known; others read as 1252).
std::u16string DecodeTagText(std::string_view bytes, unsigned fallbackCodePage);

/// Encodes a value as the bytes stored in an item: UTF-8 without byte-order mark and without
/// the terminating NUL. An unpaired surrogate becomes U+FFFD; U+0000 is left out.
std::string EncodeTagText(std::u16string_view text);

/// True when `bytes` are UTF-8 without overlong forms, surrogates or values past U+10FFFF.
bool IsStrictUtf8(std::string_view bytes);

} // namespace qm::tagstore
