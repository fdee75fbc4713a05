// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/message_sink.h"

#include <QList>

/// One message that would have been shown.
struct ShownMessage
{
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Information;

    bool operator==(const ShownMessage &) const = default;
};

/// MessageSink that records every message instead of showing it.
class RecordingMessageSink : public MessageSink
{
public:
    void Show(const QString &text, const QString &caption, MessageIcon icon) override
    {
        m_shown.append(ShownMessage{text, caption, icon});
    }

    /// Records the question (icon Information) and gives the answer set by SetAnswer().
    bool Ask(const QString &text, const QString &caption) override
    {
        m_asked.append(ShownMessage{text, caption, MessageIcon::Information});
        return m_answer;
    }

    const QList<ShownMessage> &Shown() const { return m_shown; }
    const QList<ShownMessage> &Asked() const { return m_asked; }
    void SetAnswer(bool yes) { m_answer = yes; }
    void Clear()
    {
        m_shown.clear();
        m_asked.clear();
    }

private:
    QList<ShownMessage> m_shown;
    QList<ShownMessage> m_asked;
    bool m_answer = false;
};
