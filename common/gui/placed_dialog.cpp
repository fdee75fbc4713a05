// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/placed_dialog.h"

#include <QGuiApplication>
#include <QScreen>

// Restores a dialog's outer place just before it is first shown and records it on later changes.
// Every show, move and resize goes through the FrameKeeper first, because the frame's size may
// become known only then and alter the outer size. `m_opened` separates the two phases.
CPlacedDialog::CPlacedDialog(SettingsStore &settings, const qm::common::PlacementKeys &keys,
                             QSize minimumOuter, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_keys(keys), m_minimumOuter(minimumOuter),
      m_frameKeeper(minimumOuter)
{}

void CPlacedDialog::setVisible(bool visible)
{
    // The flag is set only after restoring, so move and resize events raised by RestoreGeometry()
    // itself are not recorded as the user's choice.
    if (visible && !m_opened) {
        RestoreGeometry();
        m_opened = true;
        FirstShown();
    }
    QDialog::setVisible(visible);
}

void CPlacedDialog::RestoreGeometry()
{
    const QSize start = sizeHint().expandedTo(m_minimumOuter);
    QRect centred(QPoint(0, 0), start);
    const QWidget *owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // With neither an owner nor a screen, `centred` stays at (0, 0).
    if (owner != nullptr) {
        centred.moveCenter(owner->frameGeometry().center());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        centred.moveCenter(screen->availableGeometry().center());
    }
    const qm::common::WindowPlacement restored =
        qm::common::RestoreWindowPlacement(m_settings, m_keys, m_minimumOuter, centred);
    // Sets the minimum size before the maximized case returns, which never reaches Restore().
    m_frameKeeper.Check(*this);
    if (restored.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    move(restored.frame.topLeft());
    m_frameKeeper.Restore(*this, restored.frame.size());
}

void CPlacedDialog::RecordPlace()
{
    if (!m_opened) {
        return;
    }
    // A maximized window is recorded at a negative position, which reopens it maximized.
    if (isMaximized()) {
        qm::common::StoreWindowPosition(m_settings, m_keys, QPoint(-1, -1));
        return;
    }
    qm::common::StoreWindowPosition(m_settings, m_keys, frameGeometry().topLeft());
    qm::common::StoreWindowSize(m_settings, m_keys, frameGeometry().size());
}

void CPlacedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A newly known frame can shift the outer place without a move event, so it is recorded here.
    if (m_frameKeeper.Check(*this)) {
        RecordPlace();
    }
}

void CPlacedDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_frameKeeper.Check(*this);
    RecordPlace();
}

void CPlacedDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    m_frameKeeper.Check(*this);
    RecordPlace();
}

void CPlacedDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Other changes, such as font or language, say nothing about the place.
    if (event->type() == QEvent::WindowStateChange) {
        RecordPlace();
    }
}
