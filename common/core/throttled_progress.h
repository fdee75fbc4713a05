// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/progress_sink.h"

#include <QElapsedTimer>

namespace qm::common {

/// Passes progress on to another sink at most once per interval, so that a loop over
/// thousands of small files does not spend its time painting. The range, the first item and
/// the last position always go through.
class ThrottledProgress : public ProgressSink
{
public:
    /// `target` must outlive this object; `intervalMs` is the least time between updates.
    explicit ThrottledProgress(ProgressSink &target, int intervalMs = 40);

    void SetRange(int count) override;
    void SetText(const QString &text) override;
    void SetPosition(int position) override;
    /// Asks the target at once: a request to stop is never held back.
    bool CancelRequested() const override { return m_target.CancelRequested(); }

private:
    bool Due();

    ProgressSink &m_target;
    int m_intervalMs;
    int m_count = 0;
    QElapsedTimer m_sinceUpdate;
    QString m_pendingText;
    bool m_textPending = false;
};

} // namespace qm::common
