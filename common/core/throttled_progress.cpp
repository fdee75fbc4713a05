// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/core/throttled_progress.h"

namespace qm::common {

// Thins out progress calls with one timer: the first text starts it, later texts wait as pending,
// and a position that is let through first delivers the latest pending text.
ThrottledProgress::ThrottledProgress(ProgressSink &target, int intervalMs)
    : m_target(target), m_intervalMs(intervalMs)
{}

void ThrottledProgress::SetRange(int count)
{
    m_count = count;
    m_target.SetRange(count);
}

void ThrottledProgress::SetText(const QString &text)
{
    if (!m_sinceUpdate.isValid()) {
        // The first item is shown at once.
        m_target.SetText(text);
        m_sinceUpdate.start();
        return;
    }
    m_pendingText = text;
    m_textPending = true;
}

void ThrottledProgress::SetPosition(int position)
{
    // With 1000 items and 40 ms, position 10 arriving 15 ms after the last update is dropped, but
    // 1000 passes.
    if (position < m_count && !Due()) {
        return;
    }
    if (m_textPending) {
        m_target.SetText(m_pendingText);
        m_textPending = false;
    }
    m_target.SetPosition(position);
    m_sinceUpdate.start();
}

bool ThrottledProgress::Due()
{
    return !m_sinceUpdate.isValid() || m_sinceUpdate.elapsed() >= m_intervalMs;
}

} // namespace qm::common
