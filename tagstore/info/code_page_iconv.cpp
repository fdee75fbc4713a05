// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/info/code_page_system.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace qm::tagstore::detail {
namespace {

// iconv_open() says it failed with this value, a pointer made of -1.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

/// The iconv names of the pages the system converts for us. glibc's CP932, CP936, CP949 and
/// CP950 are Microsoft's tables (CP932 keeps 0x5C a backslash, unlike SJIS).
std::string IconvName(unsigned codePage)
{
    return "CP" + std::to_string(codePage);
}

/// The converters one thread has opened: an iconv handle keeps state between calls, so no two
/// threads may share one. Opening takes a module lookup, so each is opened once per thread.
class Converters
{
public:
    Converters() = default;
    Converters(const Converters &) = delete;
    Converters &operator=(const Converters &) = delete;
    ~Converters()
    {
        for (const Entry &entry : m_open) {
            if (entry.handle != kNoConverter)
                iconv_close(entry.handle);
        }
    }

    /// The handle from `codePage` to UTF-16LE (`toText`) or back, in its initial state;
    /// kNoConverter when the system has none.
    iconv_t Get(unsigned codePage, bool toText)
    {
        for (const Entry &entry : m_open) {
            if (entry.codePage == codePage && entry.toText == toText) {
                if (entry.handle != kNoConverter)
                    iconv(entry.handle, nullptr, nullptr, nullptr, nullptr);
                return entry.handle;
            }
        }
        const std::string name = IconvName(codePage);
        const iconv_t handle =
            toText ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
        m_open.push_back({codePage, toText, handle});
        return handle;
    }

private:
    struct Entry
    {
        unsigned codePage;
        bool toText;
        iconv_t handle;
    };
    std::vector<Entry> m_open;
};

Converters &ThreadConverters()
{
    thread_local Converters converters;
    return converters;
}

/// Runs `handle` over `input` and flushes it, appending to `out`. An invalid or cut-off
/// sequence fails the run, or, with a `replacement`, is skipped one byte at a time with the
/// replacement's bytes in its place.
bool Convert(iconv_t handle, std::string_view input, std::string &out,
             const std::string *replacement)
{
    // iconv's interface takes a non-const input pointer but does not write through it.
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    char buffer[1024];
    for (;;) {
        char *next = buffer;
        std::size_t room = sizeof buffer;
        const bool flushing = inLeft == 0;
        const std::size_t done = flushing ? iconv(handle, nullptr, nullptr, &next, &room)
                                          : iconv(handle, &in, &inLeft, &next, &room);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(next - buffer));
        if (done != kIconvFailed) {
            if (flushing)
                return true;
            continue;
        }
        if (error == E2BIG)
            continue;
        if ((error != EILSEQ && error != EINVAL) || replacement == nullptr || inLeft == 0)
            return false;
        out += *replacement;
        ++in;
        --inLeft;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace

bool SystemConverts(unsigned codePage)
{
    return ThreadConverters().Get(codePage, true) != kNoConverter &&
           ThreadConverters().Get(codePage, false) != kNoConverter;
}

std::optional<std::u16string> SystemDecode(std::string_view bytes, unsigned codePage,
                                           bool replaceInvalid)
{
    const iconv_t handle = ThreadConverters().Get(codePage, true);
    if (handle == kNoConverter)
        return std::nullopt;
    static const std::string kReplacement("\xFD\xFF", 2); // U+FFFD in UTF-16LE
    std::string utf16;
    utf16.reserve(bytes.size() * 2);
    if (!Convert(handle, bytes, utf16, replaceInvalid ? &kReplacement : nullptr))
        return std::nullopt;
    std::u16string text(utf16.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                        static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
    return text;
}

std::optional<std::string> SystemEncode(std::u16string_view text, unsigned codePage)
{
    const iconv_t handle = ThreadConverters().Get(codePage, false);
    if (handle == kNoConverter)
        return std::nullopt;
    std::string utf16;
    utf16.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    std::string bytes;
    bytes.reserve(text.size() * 2);
    if (!Convert(handle, utf16, bytes, nullptr))
        return std::nullopt;
    return bytes;
}

} // namespace qm::tagstore::detail
