// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/tag_text.h"

#include "tagstore/info/code_page.h"
#include "tagstore/info/code_page_system.h"

#include <algorithm>
#include <iterator>

namespace qm::tagstore {
namespace {

// Expects a value up to U+10FFFF and checks nothing itself: detail::DecodeUtf8() passes only what
// DecodeUtf8At() accepted, or U+FFFD.
void AppendCodePoint(std::u16string &out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 less 0x10000 leaves 0xF600: its upper ten bits (0x3D) give D83D, its lower ten
        // (0x200) give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

/// Decodes one strict UTF-8 sequence at `pos`; returns its length, 0 when invalid.
std::size_t DecodeUtf8At(std::string_view s, std::size_t pos, char32_t &cp)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    std::size_t len;
    // The smallest value that needs `len` bytes; a smaller result is an overlong form.
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte (80 to BF) or F8 to FF cannot start a sequence.
        return 0;
    }
    // Both callers keep `pos` below the size, so the subtraction cannot wrap. A sequence cut off
    // by the end counts as invalid.
    if (s.size() - pos < len)
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // Each further byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, "é".
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses C0 80 (value 0, below 0x80), ED A0 80 (surrogate D800) and F4 90 80 80 (0x110000),
    // which all have well-formed lead and continuation bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    // Starts behind the two bytes of the mark, which the caller has found, so the unsigned
    // difference cannot wrap. An odd last byte is dropped: of five bytes, only those at 2 and 3
    // are read.
    for (std::size_t i = 2; bytes.size() - i >= 2; i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
        if (unit == 0)
            break;
        // Surrogates are passed on as they stand; whether they pair up is not checked here.
        out.push_back(unit);
    }
    return out;
}

/// The text of an item that starts with a UTF-16 byte-order mark; nothing without one.
std::optional<std::u16string> Utf16WithMark(std::string_view bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE)
        return DecodeUtf16(bytes, false);
    if (b0 == 0xFE && b1 == 0xFF)
        return DecodeUtf16(bytes, true);
    return std::nullopt;
}

/// `bytes` up to the first NUL, which ends the text for every reader.
std::string_view BeforeNul(std::string_view bytes)
{
    // Without a NUL find() gives npos, which min() turns into the whole length.
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

/// The page the bytes of `page` that are not UTF-8 are read in.
unsigned UnmarkedPage(const TextPage &page)
{
    // For a marked list this is reached only when the mark is UTF-8 and the bytes failed that
    // test; both callers handle other marked pages before.
    return page.marked ? page.fallbackCodePage : page.codePage;
}

} // namespace

// Empty input passes, and so does plain ASCII.
bool IsStrictUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8At(bytes, pos, cp);
        if (len == 0)
            return false;
        pos += len;
    }
    return true;
}

// With `replaceInvalid` each byte that starts no valid sequence becomes one U+FFFD; without it the
// text ends before the first such byte. Callers that have run IsStrictUtf8() first meet neither
// case.
std::u16string detail::DecodeUtf8(std::string_view bytes, bool replaceInvalid)
{
    std::u16string out;
    // No sequence gives more UTF-16 units than it has bytes (four bytes give two units), so the
    // string never has to grow.
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8At(bytes, pos, cp);
        if (len == 0) {
            if (!replaceInvalid)
                return out;
            cp = 0xFFFD;
        }
        AppendCodePoint(out, cp);
        // After a bad byte the scan moves on by one, so the loop ends and good text behind it is
        // kept: E2 82 41 reads as U+FFFD, U+FFFD, "A".
        pos += std::max<std::size_t>(len, 1);
    }
    return out;
}

std::u16string DecodeTagText(std::string_view bytes, unsigned fallbackCodePage)
{
    return DecodeItemText(bytes, TextPage{fallbackCodePage, false});
}

std::u16string DecodeItemText(std::string_view bytes, const TextPage &page)
{
    // Has to come before the cut at a NUL: UTF-16 text such as FF FE 41 00 contains zero bytes.
    if (std::optional<std::u16string> text = Utf16WithMark(bytes))
        return std::move(*text);
    bytes = BeforeNul(bytes);
    // Valid UTF-8 (ASCII too) is read without a converter: most tags are.
    if (page.marked && page.codePage != kUtf8CodePage)
        return detail::DecodeReplacing(bytes, page.codePage);
    // Reached by unmarked lists and those marked UTF-8. C3 A9 reads as "é" here; a lone E9 is not
    // UTF-8 and goes on to the fallback page, where 1252 makes it "é" as well.
    if (IsStrictUtf8(bytes))
        return detail::DecodeUtf8(bytes);
    return detail::DecodeReplacing(bytes, UnmarkedPage(page));
}

// Takes the same branches in the same order as DecodeItemText() and must change together with it,
// or the two would read one item differently. Only the converter differs: DecodeCodePage() can
// give nothing.
std::optional<std::u16string> DecodeItemTextExactly(std::string_view bytes, const TextPage &page)
{
    if (std::optional<std::u16string> text = Utf16WithMark(bytes))
        return text;
    bytes = BeforeNul(bytes);
    if (page.marked && page.codePage != kUtf8CodePage)
        return DecodeCodePage(bytes, page.codePage);
    if (IsStrictUtf8(bytes))
        return detail::DecodeUtf8(bytes);
    return DecodeCodePage(bytes, UnmarkedPage(page));
}

std::string EncodeTagText(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins the pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Skips the low half, which would otherwise be taken for an unpaired surrogate on the
            // next round.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A half without its partner, at the end of the text too; U+FFFD then takes the
            // three-byte branch below.
            cp = 0xFFFD;
        }
        if (cp == 0) {
            continue; // a NUL would end the value for every reader
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC: 4, 6 and 6 bits behind the marker bits.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

unsigned CodePageOf(TagEncoding encoding)
{
    return encoding == TagEncoding::Windows1252 ? 1252U : 65001U;
}

std::optional<std::string> EncodeTagText(std::u16string_view text, TagEncoding encoding)
{
    if (encoding == TagEncoding::Utf8)
        return EncodeTagText(text);
    // Pure ASCII is also valid UTF-8 but reads back unchanged, so the test below looks for a byte
    // from 0x80 up as well. "é" alone is E9, which is not UTF-8, and is kept.
    std::optional<std::string> out = EncodeCodePage(text, 1252);
    // Bytes such as C3 A9 ("Ã©") read back as UTF-8 ("é"): not the value given.
    if (out && IsStrictUtf8(*out) &&
        std::any_of(out->begin(), out->end(), [](char c) { return (c & 0x80) != 0; }))
        return std::nullopt;
    return out;
}

} // namespace qm::tagstore
