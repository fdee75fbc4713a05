// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QFontMetrics>
#include <QString>

#include <array>

/// A cheap text width for the preview's column fitting: the sum of the characters' own
/// advances, without kerning or shaping. It answers only for Latin text (U+0020 to U+024F),
/// where that sum stays within a few pixels of the exact width; for anything else it gives -1.
class QuickTextWidth
{
public:
    explicit QuickTextWidth(const QFontMetrics &metrics) : m_metrics(metrics)
    {
        m_advance.fill(-1);
    }

    int operator()(const QString &text)
    {
        int sum = 0;
        for (const QChar ch : text) {
            const char16_t code = ch.unicode();
            if (code < 0x20 || code >= m_advance.size()) {
                return -1;
            }
            int &advance = m_advance[code];
            if (advance < 0) {
                advance = m_metrics.horizontalAdvance(ch);
            }
            sum += advance;
        }
        return sum;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 0x250> m_advance{};
};
