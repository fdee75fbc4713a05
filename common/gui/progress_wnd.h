// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/progress_sink.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

/// The small modeless progress window (dialog 114) shown while many files are read or written:
/// a centred two-line text (control 1047) above a progress bar (control 1046). It has no title
/// bar and takes no input. Every change is painted at once, since the loops that drive it run
/// without returning to the event loop. Destroying the object closes the window.
class CProgressWnd : public QDialog, public ProgressSink
{
    Q_OBJECT

public:
    /// `parent`: the window it is centred on and owned by (none: centred on the screen).
    explicit CProgressWnd(QWidget *parent);

    /// Shows the window modeless, centred on its parent, and paints it at once. Where the
    /// window system answers a new window asynchronously (X11), events other than user input
    /// are handled for up to a quarter second until it is on screen, so queued calls may run
    /// inside. Returns true when the window is shown.
    bool Create();

    /// Range 0..count.
    void SetRange(int count) override;
    /// "\r\n" (or "\n") starts the second line.
    void SetText(const QString &text) override;
    void SetPosition(int position) override;

    /// Adds a "Cancel" button (control 2) under the bar; it and Esc ask the loop to stop
    /// (CancelRequested(), Cancelled()). Call before Create().
    void EnableCancel();
    /// EnableCancel() for a loop that runs without returning to the event loop (a save): the
    /// window becomes application-modal, so no other window takes input, and CancelRequested()
    /// handles the events waiting (at most every 50 ms), so that Cancel and Esc are answered
    /// while the loop runs. Queued calls of other objects may run inside. Call before Create().
    void EnableCancelInLoop();
    /// True once Cancel or Esc was pressed; see EnableCancelInLoop() for its side effect.
    bool CancelRequested() const override;
    /// The Cancel button or Esc: asks the loop to stop, when EnableCancel() was called.
    void reject() override;

    /// The text as shown (lines joined by "\n"), the range's count and the position.
    QString Text() const { return m_text; }
    int Maximum() const { return m_count; }
    int Position() const;

signals:
    /// The user asked to stop (once per window).
    void Cancelled();

private:
    void DoDataExchange();
    void PaintNow();

    QProgressBar *m_progress = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
    bool m_answerInLoop = false;
    mutable QElapsedTimer m_sinceAnswered;
    QString m_text;
    int m_count = 0;
    QWidget *m_parent = nullptr;
};
