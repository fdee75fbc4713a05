// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/code_page.h"

#include "tagstore/info/tag_text.h"

#include <algorithm>
#include <cctype>

namespace qm::tagstore {
namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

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
    for (const std::string_view prefix : {std::string_view("windows-"), std::string_view("cp")}) {
        if (digits.starts_with(prefix)) {
            digits.remove_prefix(prefix.size());
            break;
        }
    }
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

// Until the system's converters are used, only the pages with tables of our own convert.
bool CodePageAvailable(unsigned codePage)
{
    return codePage == 1252 || codePage == 28591 || codePage == kUtf8CodePage;
}

std::optional<std::u16string> DecodeCodePage(std::string_view bytes, unsigned codePage)
{
    if (!CodePageAvailable(codePage))
        return std::nullopt;
    if (codePage == kUtf8CodePage && !IsStrictUtf8(bytes))
        return std::nullopt;
    return DecodeTagText(bytes, codePage);
}

std::optional<std::string> EncodeCodePage(std::u16string_view text, unsigned codePage)
{
    if (codePage == kUtf8CodePage)
        return EncodeTagText(text);
    if (codePage == 1252)
        return EncodeTagText(text, TagEncoding::Windows1252);
    return std::nullopt;
}

} // namespace qm::tagstore
