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

    const QList<ShownMessage> &Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    QList<ShownMessage> m_shown;
};
