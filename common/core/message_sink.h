// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

/// The icon a message is shown with.
enum class MessageIcon
{
    Information,
    Warning,
    Error,
};

/// The one road by which the program shows a message box (OK button only) or asks a yes-or-no
/// question. The desktop program shows a real box; tests record what would be shown; the
/// command-line tool prints to stderr.
class MessageSink
{
public:
    virtual ~MessageSink() = default;

    /// Shows the message and returns when the user has dismissed it.
    virtual void Show(const QString &text, const QString &caption, MessageIcon icon) = 0;
    /// Asks the question with Yes and No buttons (No is the default) and returns true when the
    /// user answered Yes. A sink that cannot ask answers No.
    virtual bool Ask(const QString &text, const QString &caption) = 0;
};
