// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Captions wider than their place get a smaller font, and no window cuts a German caption.
#include "about/about_dlg.h"
#include "browser/gui/quillmark_dlg.h"
#include "common/core/app_translators.h"
#include "common/gui/text_fit.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

// Tests the fitting of captions to their controls, first on single controls with set widths, then
// on three of the program's windows in German. FitCaptionFonts adjusts the fonts below a window
// and returns whether the captions fit, and CaptionFits judges one control. The table-driven tests
// pair a _data slot, which fills the rows, with a slot that Qt Test runs once per row.
class TextFitTest : public QObject
{
    Q_OBJECT

private slots:
    void captionsShrinkOnlyAsFarAsNeeded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("fits");
        for (const char *kind : {"label", "check box", "button", "group box"}) {
            QTest::addRow("%s with room", kind)
                << QString::fromLatin1(kind) << 400 << false << true;
            QTest::addRow("%s a little narrow", kind)
                << QString::fromLatin1(kind) << -12 << true << true;
            // At 12 pixels the caption overflows even at the smallest font allowed, so the font
            // shrinks and the fit still fails.
            QTest::addRow("%s far too narrow", kind)
                << QString::fromLatin1(kind) << 12 << true << false;
        }
    }

    // `width` below 0: that many pixels narrower than the control needs at the window's font.
    void captionsShrinkOnlyAsFarAsNeeded()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(bool, shrunk);
        QFETCH(bool, fits);
        QWidget window;
        QFont font = window.font();
        // A fixed size gives the shrinking a known start of 10 points, which the control created
        // below inherits from the window.
        font.setPointSizeF(10);
        window.setFont(font);
        const QString text = QStringLiteral("Kommentar der Aufnahme:");
        QWidget *control = nullptr;
        if (kind == u"label") {
            control = new QLabel(text, &window);
        } else if (kind == u"check box") {
            control = new QCheckBox(text, &window);
        } else if (kind == u"button") {
            control = new QPushButton(text, &window);
        } else {
            control = new QGroupBox(text, &window);
        }
        // A negative width is taken off the size hint: a hint of 150 with -12 gives 138 pixels.
        control->resize(width > 0 ? width : control->sizeHint().width() + width, 30);
        // For a group box the shortfall is measured from the width of its title text instead of
        // the size hint.
        if (kind == u"group box") {
            control->resize(width > 0 ? width : QFontMetrics(font).horizontalAdvance(text) + width,
                            30);
        }
        QCOMPARE(qm::common::FitCaptionFonts(window), fits);
        // Qt sets WA_SetFont on a widget given a font of its own, so this tells a shrunk caption
        // from one that merely inherits the window's font.
        QCOMPARE(control->testAttribute(Qt::WA_SetFont), shrunk);
        QVERIFY(control->font().pointSizeF() <= font.pointSizeF());
        // The lower limit holds even in the rows where the caption still does not fit.
        QVERIFY(control->font().pointSizeF() >= qm::common::kSmallestCaptionPoints);
        QCOMPARE(qm::common::CaptionFits(*control), fits);
        if (shrunk && fits) {
            // The largest size that fits: half a point more would not.
            QFont larger = control->font();
            // If fitting settled on 8.5 points, for example, 9 points must already be too wide.
            larger.setPointSizeF(larger.pointSizeF() + 0.5);
            control->setFont(larger);
            QVERIFY(!qm::common::CaptionFits(*control));
        }
        // Given room again, the caption takes the window's font back.
        control->resize(600, 30);
        QVERIFY(qm::common::FitCaptionFonts(window));
        // The attribute must be cleared even where the font was last set by the test itself, just
        // above.
        QVERIFY(!control->testAttribute(Qt::WA_SetFont));
    }

    void wrappedLabelsAreLeftAlone()
    {
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Ein langer Satz, der umbrochen wird."), &window);
        // At 40 pixels the sentence could not fit on one line, but a wrapping label must neither
        // shrink nor count as a failure.
        label->setWordWrap(true);
        label->resize(40, 200);
        QVERIFY(qm::common::FitCaptionFonts(window));
        QVERIFY(!label->testAttribute(Qt::WA_SetFont));
    }

    void noGermanCaptionIsCut_data()
    {
        // The rows hold factories, not windows, so that each window is constructed inside the
        // test, after the German translators exist.
        QTest::addColumn<std::function<QWidget *(AppServices)>>("make");
        QTest::newRow("main window") << std::function<QWidget *(AppServices)>(
            [](AppServices services) { return new CQuillmarkDlg(services); });
        QTest::newRow("edit dialog") << std::function<QWidget *(AppServices)>(
            [](AppServices services) { return new CEditTagsDlg(services); });
        QTest::newRow("about box")
            << std::function<QWidget *(AppServices)>([](AppServices) { return new CAboutDlg; });
    }

    void noGermanCaptionIsCut()
    {
        QFETCH(std::function<QWidget *(AppServices)>, make);
        const AppTranslators german(QLocale(QLocale::German));
        // Without this check, untranslated captions could pass and prove nothing about the German
        // ones.
        QVERIFY(german.ProgramTranslated());
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folder = QStringLiteral("/nowhere/");
        // Declared last, the window is destroyed first, before the services it was given.
        const std::unique_ptr<QWidget> window(make({settings, messages, tagCtrl, folder}));
        window->show();
        // Captions are measured only once the window is on screen, when its layouts have given the
        // controls their sizes.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (const QWidget *control : window->findChildren<QWidget *>()) {
            QVERIFY2(qm::common::CaptionFits(*control),
                     qPrintable(QString::fromLatin1(control->metaObject()->className()) + u' ' +
                                control->objectName() + QStringLiteral(" is cut")));
        }
    }
};

// Widgets need an application object, which this macro's main function creates.
QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
