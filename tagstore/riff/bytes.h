// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::tagstore {

/// A four-character code as stored in the file, read as a little-endian 32-bit number.
constexpr std::uint32_t FourCc(const char (&text)[5])
{
    // The array bound of 5 admits only four-character literals, and going through unsigned char
    // stops a negative char from smearing sign bits over its neighbours. "RIFF" gives 0x46464952.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

/// The four characters of a code, for messages and tests.
std::string FourCcText(std::uint32_t code);

// Needs four readable bytes at any alignment; the result doesn't depend on the host's byte order.
inline std::uint32_t GetLe32(const void *data)
{
    const auto *p = static_cast<const unsigned char *>(data);
    // Widened before shifting, because a byte of 0x80 or more shifted by 24 would overflow a
    // promoted int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint16_t GetLe16(const void *data)
{
    const auto *p = static_cast<const unsigned char *>(data);
    // No widening needed here: the largest result, 0xFFFF, fits an int.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint64_t GetLe64(const void *data)
{
    const auto *p = static_cast<const unsigned char *>(data);
    // The upper half must be 64 bits wide before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    return static_cast<std::uint64_t>(GetLe32(p)) | static_cast<std::uint64_t>(GetLe32(p + 4))
                                                        << 32;
}

inline void PutLe32(void *data, std::uint32_t value)
{
    auto *p = static_cast<unsigned char *>(data);
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void PutLe64(void *data, std::uint64_t value)
{
    PutLe32(data, static_cast<std::uint32_t>(value));
    PutLe32(static_cast<unsigned char *>(data) + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void AppendLe32(std::string &out, std::uint32_t value)
{
    char b[4];
    PutLe32(b, value);
    // The explicit length keeps zero bytes, so 8 appends 08 00 00 00.
    out.append(b, 4);
}

} // namespace qm::tagstore
