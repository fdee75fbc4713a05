// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

/// Receives the progress of a long loop (reading or writing many files). The desktop program
/// shows it in the progress window, the command-line tool as a line on the terminal.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;

    /// The loop runs over `count` items; the position starts at 0.
    virtual void SetRange(int count) = 0;
    /// Two-line text: what is done, then the item (for example "Saving tags...\r\n" + name).
    virtual void SetText(const QString &text) = 0;
    virtual void SetPosition(int position) = 0;
    /// True once the user has asked to stop; a loop then ends after the item in hand and
    /// reports what it did. Sinks without a way to ask never stop a loop.
    virtual bool CancelRequested() const { return false; }
};

/// A sink for loops whose progress is not shown: quick checks, tests and benchmarks.
class NoProgress final : public ProgressSink
{
public:
    void SetRange(int) override {}
    void SetText(const QString &) override {}
    void SetPosition(int) override {}
};
