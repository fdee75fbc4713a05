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

private:
    QWidget *m_parent = nullptr;
};
