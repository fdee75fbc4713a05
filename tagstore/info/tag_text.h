// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::tagstore {

/// Code page used for tag bytes that are not valid UTF-8 when the file names none. Windows
/// builds pass the system ANSI code page; elsewhere and in tests it is Windows-1252.
inline constexpr unsigned kDefaultFallbackCodePage = 1252;

/// Decodes the bytes of one item of a list no CSET chunk marks (DecodeItemText() with an
/// unmarked page of `fallbackCodePage`).
std::u16string DecodeTagText(std::string_view bytes, unsigned fallbackCodePage);

/// The code page the items of one INFO list are read with.
struct TextPage
{
    unsigned codePage = kDefaultFallbackCodePage;
    /// A CSET chunk names `codePage`; otherwise it is the reader's fallback (the read
    /// encoding), used for bytes that are not UTF-8.
    bool marked = false;
    /// For a list marked UTF-8: the page its bytes that are not UTF-8 are read in, as if
    /// unmarked. Our UTF-8 writes show their CSET chunk a moment before they hide the old
    /// list, which may hold such bytes: its values must still read as they did.
    unsigned fallbackCodePage = kDefaultFallbackCodePage;

    bool operator==(const TextPage &) const = default;
};

/// Decodes the bytes of one item of a list read with `page`: UTF-16 when they start with a
/// byte-order mark (cut at the first U+0000); otherwise cut at the first NUL byte and read in
/// the marked code page (bytes of a list marked UTF-8 that are not UTF-8 as unmarked), or,
/// unmarked, as strict UTF-8 when they are, else in the fallback code page. A byte that is not text
/// in that page reads as U+FFFD; a page that cannot be converted here reads as Windows-1252. ASCII
/// and UTF-8 read without a system converter.
std::u16string DecodeItemText(std::string_view bytes, const TextPage &page);

/// DecodeItemText() when it loses nothing; nothing when a byte is not text in the page (which
/// DecodeItemText() shows as U+FFFD) or the page cannot be converted here: whether the item
/// can be written again in another code page with the same text.
std::optional<std::u16string> DecodeItemTextExactly(std::string_view bytes, const TextPage &page);

/// Encodes a value as the bytes stored in an item: UTF-8 without byte-order mark and without
/// the terminating NUL. An unpaired surrogate becomes U+FFFD; U+0000 is left out.
std::string EncodeTagText(std::u16string_view text);

/// The encoding tags are written in. Readers that ignore CSET chunks read UTF-8 (ffmpeg,
/// GStreamer) or Latin-1 (MediaInfo); exiftool honours a CSET of 65001 and reads unmarked
/// text as Windows-1252.
enum class TagEncoding
{
    Utf8,        ///< every value; marked with a CSET chunk of code page 65001
    Windows1252, ///< for readers that know only the Windows code page; unmarked
};

/// The code page of `encoding`.
unsigned CodePageOf(TagEncoding encoding);

/// `text` as the bytes stored in an item in `encoding`, without the terminating NUL (U+0000
/// is left out). Nothing when Windows-1252 cannot hold a character, or when its bytes would
/// read back as other text (they form valid UTF-8, which readers take first).
std::optional<std::string> EncodeTagText(std::u16string_view text, TagEncoding encoding);

/// True when `bytes` are UTF-8 without overlong forms, surrogates or values past U+10FFFF.
bool IsStrictUtf8(std::string_view bytes);

} // namespace qm::tagstore
