// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/code_page.h"

#include "tagstore/info/code_page_system.h"
#include "tagstore/info/tag_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace qm::tagstore {
namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 0x7F can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Windows-1252 characters 0x80..0x9F; the five unassigned bytes keep their C1 value, as
// Windows itself maps them (iconv refuses them), so that every byte reads as a character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::u16string DecodeWindows1252(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only 0x80..0x9F goes through the table: 0x80 reads entry 0 and gives U+20AC, while 0xE9
        // lies outside the range and becomes U+00E9 unchanged.
        out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

// Inverts DecodeWindows1252() and gives up on the first character without a byte, so no partial
// result gets out.
std::optional<std::string> EncodeWindows1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // The index found is the byte's offset from 0x80: U+201C sits at index 19 and becomes
        // 0x93. U+0081 is in the table and survives, but U+0080 is not and fails the whole text.
        const char16_t *found = std::find(std::begin(kCp1252High), std::end(kCp1252High), c);
        if (found == std::end(kCp1252High))
            return std::nullopt;
        out.push_back(static_cast<char>(0x80 + (found - std::begin(kCp1252High))));
    }
    return out;
}

// Gates both name lookup and CodePageAvailable(), so a number outside this list never reaches the
// system converter. A page added here also needs a case in CodePageName() unless "windows-NNNN"
// suits it.
bool OneOfOurs(unsigned page)
{
    return page == 874 || page == 932 || page == 936 || page == 949 || page == 950 ||
           (page >= 1250 && page <= 1258) || page == 28591 || page == kUtf8CodePage;
}

} // namespace

unsigned CodePageByName(std::string_view name)
{
    const std::string lower = Lower(name);
    static constexpr struct
    {
        const char *name;
        unsigned page;
    } kNames[] = {{"utf-8", kUtf8CodePage}, {"utf8", kUtf8CodePage},
                  {"iso-8859-1", 28591},    {"latin1", 28591},
                  {"shift_jis", 932},       {"gbk", 936},
                  {"euc-kr", 949},          {"big5", 950}};
    for (const auto &entry : kNames) {
        if (lower == entry.name)
            return entry.page;
    }
    std::string_view digits = lower;
    // At most one prefix comes off: "cp1251" leaves "1251", but "windows-cp1251" leaves "cp1251",
    // which the digit test below turns down.
    for (const std::string_view prefix : {std::string_view("windows-"), std::string_view("cp")}) {
        if (digits.starts_with(prefix)) {
            digits.remove_prefix(prefix.size());
            break;
        }
    }
    // The limit of five digits keeps the value at 99999 or less, so std::stoul can neither throw
    // nor exceed unsigned. An empty name, or a prefix alone, ends here as 0.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const auto page = static_cast<unsigned>(std::stoul(std::string(digits)));
    return OneOfOurs(page) ? page : 0;
}

std::string CodePageName(unsigned codePage)
{
    switch (codePage) {
    case kUtf8CodePage:
        return "utf-8";
    case 28591:
        return "iso-8859-1";
    case 932:
        return "shift_jis";
    case 936:
        return "gbk";
    case 949:
        return "euc-kr";
    case 950:
        return "big5";
    default:
        return "windows-" + std::to_string(codePage);
    }
}

bool CodePageAvailable(unsigned codePage)
{
    // These three are converted without SystemDecode() or SystemEncode(), so they stay available
    // even where the system has no converters.
    if (codePage == 1252 || codePage == 28591 || codePage == kUtf8CodePage)
        return true;
    return OneOfOurs(codePage) && detail::SystemConverts(codePage);
}

std::optional<std::u16string> DecodeCodePage(std::string_view bytes, unsigned codePage)
{
    // Tested before the ASCII shortcut, so an unavailable page yields nothing even for empty or
    // plain ASCII bytes.
    if (!CodePageAvailable(codePage))
        return std::nullopt;
    // Every page of ours keeps ASCII as it is: no converter for the common case.
    if (IsAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    switch (codePage) {
    case kUtf8CodePage:
        if (!IsStrictUtf8(bytes))
            return std::nullopt;
        return detail::DecodeUtf8(bytes);
    case 1252:
        return DecodeWindows1252(bytes);
    case 28591: {
        std::u16string text(bytes.size(), u'\0');
        // Going through unsigned char stops sign extension: where char is signed, 0xE9 would
        // otherwise widen to 0xFFE9 instead of U+00E9.
        std::transform(bytes.begin(), bytes.end(), text.begin(),
                       [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
        return text;
    }
    default:
        // With false, one invalid sequence fails the whole text; DecodeReplacing() passes true for
        // a second, lenient try.
        return detail::SystemDecode(bytes, codePage, false);
    }
}

std::optional<std::string> EncodeCodePage(std::u16string_view text, unsigned codePage)
{
    if (!CodePageAvailable(codePage))
        return std::nullopt;
    // The read-back check at the end compares against this copy, not `text`; otherwise any text
    // holding U+0000 would be refused.
    std::u16string kept;
    kept.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char16_t c) { return c != 0; });
    if (std::all_of(kept.begin(), kept.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(kept.begin(), kept.end());
    std::optional<std::string> bytes;
    switch (codePage) {
    case kUtf8CodePage:
        // An unpaired surrogate has no exact form in UTF-8 either.
        bytes = EncodeTagText(kept);
        break;
    case 1252:
        // Returns without the read-back check, since the table maps each character to one byte
        // exactly; 28591 does the same by range.
        return EncodeWindows1252(kept);
    case 28591:
        if (std::any_of(kept.begin(), kept.end(), [](char16_t c) { return c > 0xFF; }))
            return std::nullopt;
        return std::string(kept.begin(), kept.end());
    default:
        bytes = detail::SystemEncode(kept, codePage);
        break;
    }
    // A converter may map a character to a near one; only bytes that read back as the text
    // are its exact form.
    if (bytes && DecodeCodePage(*bytes, codePage) != kept)
        return std::nullopt;
    // Either the exact bytes or the encoder's own failure; bytes that do not decode at all compare
    // unequal above and are refused too.
    return bytes;
}

// Always yields text by trying ever looser readings: strict first, then the same page with
// replacements, then Windows-1252. Pages 1252 and 28591 never get past the first, as their
// decoding accepts every byte.
std::u16string detail::DecodeReplacing(std::string_view bytes, unsigned codePage)
{
    if (std::optional<std::u16string> text = DecodeCodePage(bytes, codePage))
        return std::move(*text);
    if (codePage == kUtf8CodePage)
        return DecodeUtf8(bytes, true);
    if (CodePageAvailable(codePage)) {
        if (std::optional<std::u16string> text = SystemDecode(bytes, codePage, true))
            return std::move(*text);
    }
    // Reached for unknown or unavailable pages, including the 0 that CodePageByName() returns, and
    // when the lenient system conversion fails.
    return DecodeWindows1252(bytes);
}

} // namespace qm::tagstore
