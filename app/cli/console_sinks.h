// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/message_sink.h"
#include "common/core/progress_sink.h"

#include <QString>

#include <cstdio>

namespace qm::cli {

/// Writes `text` to `stream` as UTF-8.
void Print(std::FILE *stream, const QString &text);

/// Whether `c` is a C0 or C1 control character or DEL.
bool IsControl(QChar c);

/// `c` as the escape "\xHH" (for characters up to U+00FF).
QString HexEscape(QChar c);

/// Whether text[i] must not reach a terminal as it is: a control character (IsControl), a
/// direction control (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069), which would
/// turn the text around it, or a raw byte of a name that is not UTF-8 (see PathFromBytes()).
bool NeedsEscape(const QString &text, qsizetype i);

/// The escape of text[i], which NeedsEscape(): "\xHH" for a control character or a raw
/// byte (the byte), "\uHHHH" for a direction control.
QString EscapeAt(const QString &text, qsizetype i);

/// `text` with every character that NeedsEscape() escaped, so that names and reasons taken
/// from files cannot drive the terminal or hide what they are.
QString WithoutControls(const QString &text);

/// Prints each message as one line on stderr, "caption: text" (control characters escaped),
/// and counts the warnings and
/// errors (a missing file, an unreadable list): they make the run fail.
class StderrMessageSink : public MessageSink
{
public:
    explicit StderrMessageSink(std::FILE *stream);

    void Show(const QString &text, const QString &caption, MessageIcon icon) override;
    /// Prints the question and answers No: the tool never waits for a reply.
    bool Ask(const QString &text, const QString &caption) override;

    /// Number of warnings and errors shown so far.
    int ProblemCount() const { return m_problems; }

private:
    std::FILE *m_stream;
    int m_problems = 0;
};

/// A progress bar on one terminal line, redrawn in place: "[#####-----]  42/100 name".
/// Draws nothing when disabled (not a terminal, or a short batch). Finish() clears the line.
class TerminalProgress : public ProgressSink
{
public:
    TerminalProgress(std::FILE *stream, bool enabled, int columns);

    void SetRange(int count) override;
    void SetText(const QString &text) override;
    void SetPosition(int position) override;
    /// True once a stop signal was caught (see CatchStopSignals()).
    bool CancelRequested() const override;

    /// Removes the bar so that later output starts on a clean line.
    void Finish();

private:
    void Draw();

    std::FILE *m_stream;
    bool m_enabled;
    int m_columns;
    int m_count = 0;
    int m_done = 0;
    QString m_item;
    bool m_drawn = false;
};

} // namespace qm::cli
