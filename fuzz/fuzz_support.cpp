// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace qm::fuzz {

namespace {

void PrintAndAbort(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

} // namespace

FailureHandler &CurrentFailureHandler()
{
    // Shared by the whole process and returned by reference, so assigning to the result redirects
    // every later Fail.
    static FailureHandler handler = &PrintAndAbort;
    return handler;
}

void Fail(const char *what, const char *file, int line)
{
    // If a replacement handler returns, the calling check runs on past the failed condition.
    CurrentFailureHandler()(what, file, line);
}

std::u16string WideText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // FF 00 D8 gives the unit 0xD800; an FF with fewer than two bytes after it stands for
        // itself, U+00FF.
        if (b == 0xFF && i + 2 < bytes.size()) {
            const auto lo = static_cast<unsigned char>(bytes[i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[i + 2]);
            text.push_back(static_cast<char16_t>(lo | (hi << 8)));
            i += 2;
        } else {
            text.push_back(static_cast<char16_t>(b));
        }
    }
    return text;
}

bool StorableText(const std::u16string &value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c == 0)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= value.size() || value[i + 1] < 0xDC00 || value[i + 1] > 0xDFFF)
                return false;
            // Step over the low half of the pair, which the next branch would otherwise refuse as
            // lone: D83D DE00 passes, DE00 alone does not.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace qm::fuzz
