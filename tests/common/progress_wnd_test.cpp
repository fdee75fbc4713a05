// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/progress_wnd.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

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
