// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/code_page_system.h"

#include <climits>

#include <windows.h>

namespace qm::tagstore::detail {
namespace {

/// `bytes` (not empty, at most INT_MAX) of `codePage` as text; nothing when a byte is not text
/// in it.
std::optional<std::u16string> DecodeStrictly(std::string_view bytes, unsigned codePage)
{
    const int size = static_cast<int>(bytes.size());
    const int count =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (count <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(),
                            count) != count)
        return std::nullopt;
    return std::u16string(wide.begin(), wide.end());
}

} // namespace

bool SystemConverts(unsigned codePage)
{
    CPINFO info;
    return IsValidCodePage(codePage) && GetCPInfo(codePage, &info);
}

std::optional<std::u16string> SystemDecode(std::string_view bytes, unsigned codePage,
                                           bool replaceInvalid)
{
    if (bytes.empty())
        return std::u16string();
    if (bytes.size() > INT_MAX || !SystemConverts(codePage))
        return std::nullopt;
    if (std::optional<std::u16string> text = DecodeStrictly(bytes, codePage))
        return text;
    if (!replaceInvalid)
        return std::nullopt;
    // Windows' own replacement differs by page ('?', U+30FB); read each character alone so
    // that a byte that is no text reads as U+FFFD, as with the other systems' converters.
    std::u16string text;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length =
            IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[pos])) && bytes.size() - pos >= 2
                ? 2
                : 1;
        if (std::optional<std::u16string> one =
                DecodeStrictly(bytes.substr(pos, length), codePage)) {
            text += *one;
            pos += length;
        } else {
            text.push_back(u'\xFFFD');
            ++pos;
        }
    }
    return text;
}

std::optional<std::string> SystemEncode(std::u16string_view text, unsigned codePage)
{
    if (text.empty())
        return std::string();
    if (text.size() > INT_MAX / 4 || !SystemConverts(codePage))
        return std::nullopt;
    const std::wstring wide(text.begin(), text.end());
    const int size = static_cast<int>(wide.size());
    // No best fit: a character without a form of its own must fail, not become a near one.
    BOOL usedDefault = FALSE;
    const int count = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                          nullptr, 0, nullptr, &usedDefault);
    if (count <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), count,
                            nullptr, &usedDefault) != count ||
        usedDefault)
        return std::nullopt;
    return bytes;
}

} // namespace qm::tagstore::detail
