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
    static FailureHandler handler = &PrintAndAbort;
    return handler;
}

void Fail(const char *what, const char *file, int line)
{
    CurrentFailureHandler()(what, file, line);
}

std::u16string WideText(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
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

} // namespace qm::fuzz
