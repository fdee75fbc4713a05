// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "about/about_dlg.h"

#include "tagstore/reelcap_ctrl.h"

#include <QLabel>
#include <QTest>

// Exercises the About dialog through its child widgets, which are found by object name, and
// through a real mouse click on the donate button. A lambda takes the place of the page opener, so
// a click records its URL and no browser starts. Each slot builds the objects it needs, so the
// slots share no state and depend on no order.
class AboutDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void showsBothVersionsAfterTheirCaptions()
    {
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quillmark"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("1052"))->text(),
                 QStringLiteral("Bluefern's Quillmark ver.1.0.1.0"));
        const std::string_view module = CReelcapctrl::Version();
        // With an empty version the text expected below would shrink to the bare caption and prove
        // nothing about the module.
        QVERIFY(!module.empty());
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("1054"))->text(),
                 QStringLiteral("Using Reelcap Module ver.") +
                     QString::fromUtf8(module.data(), static_cast<qsizetype>(module.size())));
    }

    void fallsBackWhenAVersionIsMissing()
    {
        QCOMPARE(VersionOrFallback(QString(), QStringLiteral("?.?.?")), QStringLiteral("?.?.?"));
        QCOMPARE(VersionOrFallback(QStringLiteral("2.0"), QStringLiteral("1.0.0")),
                 QStringLiteral("2.0"));
    }

    void donateIsAPictureButtonThatOpensThePageAndStaysOpen()
    {
        CAboutDlg about;
        QList<QUrl> opened;
        about.SetUrlOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        about.show();
        // show() only asks for the window, while the click needs one that the platform has put on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto *donate = about.findChild<QAbstractButton *>(QStringLiteral("1053"));
        QVERIFY(donate != nullptr);
        QCOMPARE(donate->size(), QSize(74, 21));
        QTest::mouseClick(donate, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>({CAboutDlg::DonationPageUrl()}));
        QCOMPARE(opened.first().scheme(), QStringLiteral("https"));
        QVERIFY(about.isVisible());

        // The picture is drawn: the button is not blank.
        const QImage image = donate->grab().toImage();
        // In a button of 74 by 21 pixels, (37, 10) is the centre and (0, 0) a corner.
        QVERIFY(image.pixelColor(37, 10) != image.pixelColor(0, 0));
    }
};

QTEST_MAIN(AboutDlgTest)
#include "about_dlg_test.moc"
