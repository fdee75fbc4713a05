// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/progress_wnd.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

class ProgressWndTest : public QObject
{
    Q_OBJECT

private slots:
    void showsCentredOnParentWithTwoLines()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 800, 600);
        parent.show();
        CProgressWnd wnd(&parent);
        QVERIFY(wnd.Create());
        QVERIFY(wnd.isVisible());
        QVERIFY(!wnd.isModal());
        QCOMPARE(wnd.frameGeometry().center(), parent.frameGeometry().center());

        wnd.SetRange(3);
        wnd.SetText(QStringLiteral("Reading tags...\r\nclip.avi"));
        wnd.SetPosition(2);
        auto *label = wnd.findChild<QLabel *>(QStringLiteral("1047"));
        auto *bar = wnd.findChild<QProgressBar *>(QStringLiteral("1046"));
        QVERIFY(label != nullptr && bar != nullptr);
        QCOMPARE(label->text(), QStringLiteral("Reading tags...\nclip.avi"));
        QCOMPARE(bar->maximum(), 3);
        QCOMPARE(bar->value(), 2);
        QCOMPARE(wnd.Maximum(), 3);
    }

    void cancelAndEscStopALoopThatNeverReturnsToTheEventLoop_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc") << true;
    }

    void cancelAndEscStopALoopThatNeverReturnsToTheEventLoop()
    {
        QFETCH(bool, escape);
        QWidget parent;
        parent.show();
        CProgressWnd wnd(&parent);
        wnd.EnableCancelInLoop();
        QVERIFY(wnd.Create());
        auto *cancel = wnd.findChild<QPushButton *>(QStringLiteral("2"));
        QVERIFY(cancel != nullptr);
        // The other windows take no input while the loop runs.
        QCOMPARE(wnd.windowModality(), Qt::ApplicationModal);
        QSignalSpy cancelled(&wnd, &CProgressWnd::Cancelled);
        QTimer::singleShot(100, &wnd, [&] {
            if (escape) {
                QTest::keyClick(&wnd, Qt::Key_Escape);
            } else {
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        // A loop like a save's: it asks between its steps and never returns to the event loop.
        QElapsedTimer looped;
        looped.start();
        int steps = 0;
        while (!wnd.CancelRequested() && looped.elapsed() < 5000) {
            ++steps;
            QThread::msleep(2);
        }
        QVERIFY(wnd.CancelRequested());
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!cancel->isEnabled());
        // Asked every 2 ms, the window took its events far less often.
        QVERIFY2(steps > 20, qPrintable(QString::number(steps)));
        QVERIFY(wnd.isVisible()); // until its loop has stopped and the window is destroyed
    }

    void withoutALoopToAnswerInTheWindowTakesNoEventsWhenAsked()
    {
        // The folder browser's read returns to the event loop between its slices: asking
        // there must not run its queued slices inside one another.
        CProgressWnd wnd(nullptr);
        wnd.EnableCancel();
        QVERIFY(wnd.Create());
        bool ran = false;
        QMetaObject::invokeMethod(
            &wnd, [&ran] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(!wnd.CancelRequested());
        QVERIFY(!ran);
        QCOMPARE(wnd.windowModality(), Qt::NonModal);
        QCoreApplication::processEvents();
        QVERIFY(ran);
    }

    void emptyRangeIsAStillBarNotABusyOne()
    {
        CProgressWnd wnd(nullptr);
        QVERIFY(wnd.Create());
        wnd.SetRange(0);
        auto *bar = wnd.findChild<QProgressBar *>(QStringLiteral("1046"));
        QVERIFY(bar->maximum() > bar->minimum());
        QCOMPARE(bar->value(), 0);
        QCOMPARE(wnd.Maximum(), 0);
    }
};

QTEST_MAIN(ProgressWndTest)
#include "progress_wnd_test.moc"
