// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/console_sinks.h"

#include "app/cli/platform_terminal.h"
#include "common/core/path_text.h"

#include <algorithm>

namespace qm::cli {

namespace {
// Text is made fit for a terminal and then written as UTF-8. NeedsEscape judges one UTF-16 unit in
// its context, EscapeAt spells the replacement, and WithoutControls applies both to a whole string
// before the message sink or the progress bar passes it to Print. The bar draws nothing until
// SetRange has given it a count above zero, and Finish erases it.
constexpr int kBarCells = 30;
}

void Print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Flushed at once because the progress bar ends without a line break and could otherwise stay
    // in the buffer.
    std::fflush(stream);
}

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString HexEscape(QChar c)
{
    return QLatin1StringView("\\x") +
           QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
}

namespace {

bool IsDirectionControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

bool NeedsEscape(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    // A low surrogate counts as a raw byte only when no high surrogate precedes it. U+1F480 is
    // stored as D83D DC80, and its second unit must not be escaped as byte 80.
    return IsControl(text[i]) || IsDirectionControl(c) ||
           (HasRawBytes(QString(text[i])) &&
            (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode())));
}

QString EscapeAt(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (IsDirectionControl(c)) {
        return QLatin1StringView("\\u") + QString::number(c, 16).toUpper();
    }
    if (c >= 0xDC80 && c <= 0xDCFF) {
        return PathForDisplay(QString(text[i]));
    }
    return HexEscape(text[i]);
}

QString WithoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += NeedsEscape(text, i) ? EscapeAt(text, i) : QString(text[i]);
    }
    return out;
}

StderrMessageSink::StderrMessageSink(std::FILE *stream) : m_stream(stream)
{}

void StderrMessageSink::Show(const QString &text, const QString &caption, MessageIcon icon)
{
    if (icon != MessageIcon::Information) {
        ++m_problems;
    }
    // The final line break is added after escaping; inside the call it would come out as "\x0A".
    // Breaks within the message do, which keeps it on one line.
    Print(m_stream, WithoutControls(caption + QLatin1StringView(": ") + text) + u'\n');
}

bool StderrMessageSink::Ask(const QString &text, const QString &caption)
{
    Print(m_stream, WithoutControls(caption + QLatin1StringView(": ") + text) + u'\n');
    return false;
}

TerminalProgress::TerminalProgress(std::FILE *stream, bool enabled, int columns)
    : m_stream(stream), m_enabled(enabled), m_columns(columns)
{}

void TerminalProgress::SetRange(int count)
{
    m_count = std::max(count, 0);
    m_done = 0;
}

void TerminalProgress::SetText(const QString &text)
{
    // The text is "what is done\r\nitem"; the bar shows the item.
    const qsizetype lineBreak = text.lastIndexOf(u'\n');
    m_item = lineBreak < 0 ? text : text.mid(lineBreak + 1);
    Draw();
}

// With a count of 10, position 4 gives 5 done. The clamp keeps the filled part within the bar, so
// Draw never asks for a negative number of dashes.
void TerminalProgress::SetPosition(int position)
{
    // The position is the index of the item just finished.
    m_done = std::clamp(position + 1, 0, m_count);
    Draw();
}

bool TerminalProgress::CancelRequested() const
{
    return StopSignal() != 0;
}

void TerminalProgress::Finish()
{
    // Without a drawn bar nothing is written, so a disabled bar leaves no escape sequence in the
    // stream and a second call does nothing.
    if (m_drawn) {
        Print(m_stream, QStringLiteral("\r\x1b[K"));
        m_drawn = false;
    }
}

void TerminalProgress::Draw()
{
    if (!m_enabled || m_count == 0) {
        return;
    }
    // Multiplied in 64 bits, as 30 times a large count could overflow an int. For 42 of 100, 1260
    // / 100 gives 12 filled cells and 18 dashes.
    const int filled = int(qint64(kBarCells) * m_done / m_count);
    // The done count is padded to the digits of the total, as in "  7/100", so the item name does
    // not shift as the count grows.
    const QString counts =
        QStringLiteral("%1/%2").arg(m_done, int(QString::number(m_count).size())).arg(m_count);
    QString line = u'[' + QString(filled, u'#') + QString(kBarCells - filled, u'-') +
                   QLatin1StringView("] ") + counts + u' ' + WithoutControls(m_item);
    // Stay on one line: a wrapped bar could not be redrawn in place.
    const qsizetype room = std::max(m_columns - 1, 0);
    if (line.size() > room) {
        line.truncate(room);
    }
    // The carriage return goes back to the line's start, and the erase sequence after the text
    // removes what a longer earlier line left behind.
    Print(m_stream, u'\r' + line + QStringLiteral("\x1b[K"));
    m_drawn = true;
}

} // namespace qm::cli
