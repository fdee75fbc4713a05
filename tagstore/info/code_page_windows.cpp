// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/code_page_system.h"

#include <climits>

#include <windows.h>

namespace qm::tagstore::detail {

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
    // Without MB_ERR_INVALID_CHARS Windows puts its own default character in place of an
    // invalid byte: the replacing read.
    const DWORD flags = replaceInvalid ? 0 : MB_ERR_INVALID_CHARS;
    const int size = static_cast<int>(bytes.size());
    const int count = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (count <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    if (MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), count) != count)
        return std::nullopt;
    return std::u16string(wide.begin(), wide.end());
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
