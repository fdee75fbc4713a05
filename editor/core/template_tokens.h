// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QVarLengthArray>
#include <QtGlobal>

#include <optional>
#include <string_view>

// The pieces of token syntax that the tag templates and the rename templates share, so that a
// range or a counter counts the same in both.

namespace qm::editor {

/// The two numbers of a range token ("{X#-#}"), as typed: 1-based, inclusive.
struct TokenRange
{
    qint64 first;
    qint64 last;
};

/// The inner text of a range token after its letter or name, read by the pattern "%d-%d":
/// the hyphen must follow the first number directly; whatever follows the second number is
/// ignored. None when it does not give both numbers (then it is no range).
std::optional<TokenRange> ScanRange(std::u16string_view inner);

/// The piece of `source` that `range` names (UTF-16 code units), or none when its start lies
/// beyond the text. An end beyond the text is cut to it, an end before the start gives the
/// one character at the start, a start below 1 reads from the first one.
std::optional<std::u16string_view> RangePiece(std::u16string_view source, TokenRange range);

/// The counter of the `position`-th file (from 0) as "%0*d": `from` + `step` × `position`,
/// at least `digits` characters (a minus sign counts), a longer number never cut. Worked out
/// in 64 bits, so a long batch cannot wrap round into negative numbers.
void FormatCounter(int from, int step, int digits, int position,
                   QVarLengthArray<char16_t, 32> &text);

} // namespace qm::editor
