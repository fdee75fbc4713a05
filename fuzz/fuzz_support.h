// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qm::fuzz {

/// Called when a fuzz check finds a broken promise. The fuzzers print and abort, so libFuzzer
/// keeps the input; the regression test replaces it to turn the failure into a test failure.
using FailureHandler = void (*)(const char *what, const char *file, int line);

/// The handler now in use (prints to stderr and aborts unless replaced).
FailureHandler &CurrentFailureHandler();

/// Reports a failed check through the current handler.
void Fail(const char *what, const char *file, int line);

/// Takes typed values from the front of a fuzz input. Once the bytes run out every value is
/// zero or empty, so a short input is still a complete case.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Remaining() const { return m_size - m_pos; }

    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    template <typename T>
    T Integer()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char &b : bytes)
            b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    bool Bool() { return (Byte() & 1U) != 0; }

    /// Bytes up to (not including) the next `separator`, or to the end.
    std::string_view Until(std::uint8_t separator)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != separator)
            ++m_pos;
        std::string_view piece(reinterpret_cast<const char *>(m_data) + start, m_pos - start);
        if (m_pos < m_size)
            ++m_pos; // the separator itself
        return piece;
    }

    /// Everything not taken yet.
    std::string_view Rest()
    {
        std::string_view piece(reinterpret_cast<const char *>(m_data) + m_pos, m_size - m_pos);
        m_pos = m_size;
        return piece;
    }

    /// The next `count` bytes (fewer at the end).
    std::string_view Take(std::size_t count)
    {
        const std::size_t n = count < Remaining() ? count : Remaining();
        std::string_view piece(reinterpret_cast<const char *>(m_data) + m_pos, n);
        m_pos += n;
        return piece;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

/// UTF-16 text from bytes: each byte is one code unit (Latin-1), except that 0xFF takes the
/// next two bytes as one arbitrary unit (little endian), so lone surrogates can appear too.
std::u16string WideText(std::string_view bytes);

/// True when a tag value can be stored and read back unchanged: UTF-8 has no form for a lone
/// surrogate, and a NUL ends the stored text.
bool StorableText(const std::u16string &value);

} // namespace qm::fuzz

#define QM_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::qm::fuzz::Fail(#condition, __FILE__, __LINE__);                                      \
    } while (false)
