// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QSize>
#include <QWidget>

/// Holds a top-level window to an outer size (frame included) and an outer minimum size.
///
/// Qt sizes a window's client area, but the sizes the program stores are outer sizes, and the
/// frame is known only once the window manager has framed the window: some time after it is
/// shown, or never where no window manager runs. Until then the client area is given the
/// whole outer size; when the frame becomes known it is taken off, once, so a stored size
/// reopens as exactly that size.
class FrameKeeper
{
public:
    explicit FrameKeeper(QSize minimumOuter) : m_minimumOuter(minimumOuter) {}

    /// Gives `window` the outer size `outer` as far as its frame is known yet, and keeps it
    /// until the frame is known. Leaves a maximized or minimized window's size alone.
    void Restore(QWidget &window, QSize outer)
    {
        Check(window);
        m_outer = outer;
        Apply(window);
    }

    /// To be called on every show, move and resize of `window`: when its frame differs from
    /// the one last seen, the minimum size is set anew and a restored size is reached.
    /// Returns true then: the window's outer place may have changed without a move.
    bool Check(QWidget &window)
    {
        const QSize extra = window.frameGeometry().size() - window.size();
        if ((m_seen && extra == m_extra) || extra.width() < 0 || extra.height() < 0) {
            return false;
        }
        m_seen = true;
        m_extra = extra;
        Apply(window);
        if (!extra.isNull()) {
            // The frame is known: from now on the window's size is the user's business.
            m_outer = QSize();
        }
        return true;
    }

    /// The frame's share of the outer size, as far as it is known: (0, 0) before that.
    QSize Extra() const { return m_extra; }

private:
    void Apply(QWidget &window) const
    {
        window.setMinimumSize(m_minimumOuter - m_extra);
        const bool normal = !(window.windowState() &
                              (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        if (m_outer.isValid() && normal) {
            window.resize(m_outer - m_extra);
        }
    }

    QSize m_minimumOuter;
    QSize m_extra{0, 0};
    QSize m_outer;
    bool m_seen = false;
};
