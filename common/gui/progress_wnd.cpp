// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/progress_wnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kTextId = 1047;
constexpr int kProgressId = 1046;
constexpr int kCancelId = 2;
// How often a loop that asks CancelRequested() hands the window its events.
constexpr int kAnswerEveryMs = 50;

} // namespace

CProgressWnd::CProgressWnd(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_parent(parent)
{
    setObjectName(QStringLiteral("114"));
    setModal(false);
    // A frameless window still needs an edge, or it melts into what lies below it.
    setStyleSheet(QStringLiteral("CProgressWnd { border: 1px solid palette(dark); }"));

    m_label = new QLabel(this);
    m_label->setObjectName(QString::number(kTextId));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumHeight(2 * m_label->fontMetrics().lineSpacing() + 4);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QString::number(kProgressId));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    // An empty range would make the bar run its busy animation; a still empty bar it is.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    setFixedSize(405, 72);
}

bool CProgressWnd::Create()
{
    QRect area;
    if (m_parent != nullptr) {
        area = m_parent->window()->frameGeometry();
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    show();
    raise();
    // The loops that drive this window do not return to the event loop, and some window
    // systems show a window only after answering it; wait briefly for that answer.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && waited.elapsed() < 250) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    if (m_answerInLoop) {
        // Esc reaches the window that has the focus.
        activateWindow();
    }
    PaintNow();
    return isVisible();
}

void CProgressWnd::SetRange(int count)
{
    m_count = count;
    // A count of 0 gives the range 0..0, which QProgressBar would animate as "busy".
    m_progress->setRange(0, count > 0 ? count : 1);
    m_progress->setValue(0);
    PaintNow();
}

void CProgressWnd::SetText(const QString &text)
{
    m_text = text;
    m_text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    DoDataExchange();
    PaintNow();
}

void CProgressWnd::SetPosition(int position)
{
    m_progress->setValue(position);
    PaintNow();
}

void CProgressWnd::EnableCancel()
{
    if (m_cancel != nullptr) {
        return;
    }
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QString::number(kCancelId));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressWnd::reject);
    layout()->addWidget(m_cancel);
    layout()->setAlignment(m_cancel, Qt::AlignHCenter);
    setFixedSize(width(), height() + m_cancel->sizeHint().height() + layout()->spacing());
}

void CProgressWnd::EnableCancelInLoop()
{
    EnableCancel();
    setWindowModality(Qt::ApplicationModal);
    m_answerInLoop = true;
}

bool CProgressWnd::CancelRequested() const
{
    // The loop asks often, from between its files and while it waits for a write; the
    // events are handled only now and then, which is often enough for a click or a key.
    if (m_answerInLoop && !m_cancelled && isVisible() &&
        (!m_sinceAnswered.isValid() || m_sinceAnswered.elapsed() >= kAnswerEveryMs)) {
        m_sinceAnswered.start();
        QCoreApplication::processEvents();
    }
    return m_cancelled;
}

void CProgressWnd::reject()
{
    // The window stays until its loop has stopped; it only passes the wish on.
    if (m_cancel == nullptr || m_cancelled) {
        return;
    }
    m_cancelled = true;
    m_cancel->setEnabled(false);
    emit Cancelled();
}

int CProgressWnd::Position() const
{
    return m_progress->value();
}

void CProgressWnd::DoDataExchange()
{
    m_label->setText(m_text);
}

void CProgressWnd::PaintNow()
{
    if (isVisible()) {
        repaint();
    }
}
