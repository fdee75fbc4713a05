// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/message_sink.h"

class QWidget;

/// Shows messages in real message boxes, owned by `parent` (none: no owner window).
class QtMessageSink : public MessageSink
{
public:
    void Show(const QString &text, const QString &caption, MessageIcon icon) override;
    bool Ask(const QString &text, const QString &caption) override;
    void SetParent(QWidget *parent) { m_parent = parent; }
    /// While on, an information message (the usage text) is also written to standard output
    /// when that is a terminal, where a user who typed the command looks for it.
    void SetTerminalEcho(bool on) { m_terminalEcho = on; }

private:
    QWidget *m_parent = nullptr;
    bool m_terminalEcho = false;
};
