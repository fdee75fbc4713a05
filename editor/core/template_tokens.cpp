// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/core/template_tokens.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace qm::editor {

namespace {

using Text = std::u16string_view;

/// White space that "%d" skips before a number (the C locale's set).
bool IsScanSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

/// Reads one number the way "%d" does: blanks, an optional sign, at least one decimal digit.
/// A number too large for an int is held at the int's limit, so it lies beyond any text
/// instead of wrapping round into a wrong position.
std::optional<qint64> ScanNumber(Text text, std::size_t &pos)
{
    while (pos < text.size() && IsScanSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    const std::size_t digitsStart = pos;
    constexpr qint64 kCap = qint64(INT_MAX) + 1;
    qint64 value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = std::min(kCap, value * 10 + (text[pos] - u'0'));
        ++pos;
    }
    if (pos == digitsStart) {
        return std::nullopt;
    }
    return negative ? std::max<qint64>(-value, INT_MIN) : std::min<qint64>(value, INT_MAX);
}

} // namespace

std::optional<TokenRange> ScanRange(Text inner)
{
    std::size_t pos = 0;
    const std::optional<qint64> first = ScanNumber(inner, pos);
    if (!first || pos >= inner.size() || inner[pos] != u'-') {
        return std::nullopt;
    }
    ++pos;
    const std::optional<qint64> last = ScanNumber(inner, pos);
    if (!last) {
        return std::nullopt;
    }
    return TokenRange{*first, *last};
}

std::optional<Text> RangePiece(Text source, TokenRange range)
{
    const qint64 size = qint64(source.size());
    if (range.first > size) {
        return std::nullopt;
    }
    const qint64 first = range.first;
    const qint64 last = std::max(std::min(range.last, size), first);
    const qint64 start = std::max<qint64>(first - 1, 0);
    const qint64 length = std::min(last - first + 1, size - start);
    return source.substr(std::size_t(start), std::size_t(length));
}

void FormatCounter(int from, int step, int digits, int position,
                   QVarLengthArray<char16_t, 32> &text)
{
    const qint64 n = qint64(from) + qint64(step) * position;
    char16_t buffer[24];
    char16_t *const bufferEnd = std::end(buffer);
    char16_t *first = bufferEnd;
    // Counter and step are ints, so |n| stays far below the 64-bit limit.
    quint64 magnitude = n < 0 ? quint64(-n) : quint64(n);
    do {
        *--first = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const qsizetype digitCount = bufferEnd - first;
    const qsizetype zeros =
        std::max<qsizetype>(0, qsizetype(digits) - (n < 0 ? 1 : 0) - digitCount);
    text.clear();
    if (n < 0) {
        text.append(u'-');
    }
    for (qsizetype i = 0; i < zeros; ++i) {
        text.append(u'0');
    }
    text.append(first, digitCount);
}

} // namespace qm::editor
