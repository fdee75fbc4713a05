// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/tag_text.h"

#include <algorithm>
#include <iterator>

namespace qm::tagstore {
namespace {

// Windows-1252 characters 0x80..0x9F; the five unassigned bytes keep their C1 value, as
// Windows itself maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendCodePoint(std::u16string &out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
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
        return 0;
    }
    if (s.size() - pos < len)
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    for (std::size_t i = 2; bytes.size() - i >= 2; i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
        if (unit == 0)
            break;
        out.push_back(unit);
    }
    return out;
}

} // namespace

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

std::u16string DecodeTagText(std::string_view bytes, unsigned fallbackCodePage)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFF && b1 == 0xFE)
            return DecodeUtf16(bytes, false);
        if (b0 == 0xFE && b1 == 0xFF)
            return DecodeUtf16(bytes, true);
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);

    std::u16string out;
    out.reserve(bytes.size());
    if (IsStrictUtf8(bytes)) {
        for (std::size_t pos = 0; pos < bytes.size();) {
            char32_t cp = 0;
            pos += DecodeUtf8At(bytes, pos, cp);
            AppendCodePoint(out, cp);
        }
        return out;
    }
    const bool latin1 = fallbackCodePage == 28591;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && !latin1)
            out.push_back(kCp1252High[b - 0x80]);
        else
            out.push_back(static_cast<char16_t>(b));
    }
    return out;
}

// For now a marked code page is read as an unmarked one.
std::u16string DecodeItemText(std::string_view bytes, const TextPage &page)
{
    return DecodeTagText(bytes, page.codePage);
}

std::string EncodeTagText(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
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
    std::string out;
    out.reserve(text.size());
    bool high = false;
    for (const char16_t c : text) {
        if (c == 0)
            continue;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            high = high || c >= 0x80;
            continue;
        }
        const char16_t *found = std::find(std::begin(kCp1252High), std::end(kCp1252High), c);
        if (found == std::end(kCp1252High))
            return std::nullopt;
        out.push_back(static_cast<char>(0x80 + (found - std::begin(kCp1252High))));
        high = true;
    }
    // Bytes such as C3 A9 ("Ã©") read back as UTF-8 ("é"): not the value given.
    if (high && IsStrictUtf8(out))
        return std::nullopt;
    return out;
}

} // namespace qm::tagstore
