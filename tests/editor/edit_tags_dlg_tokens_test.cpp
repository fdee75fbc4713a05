// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "editor/gui/edit_tags_dlg.h"
#include "editor/gui/select_range.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The geometry tests read and write the dialog's stored position and size under this section, so
// it must match the section the dialog itself uses.
const QString kSettings = QStringLiteral("Settings");

// Holds the dialog with the services it works on. Members are destroyed in reverse order, so dlg
// must stay last: the dialog then goes before the settings, messages and tag control handed to it.
// The tests look into settings to see what the dialog recorded.
struct Editor
{
    MemorySettingsStore settings;
    RecordingMessageSink messages;
    CReelcapctrl tagCtrl;
    QString folder = QStringLiteral("/nowhere/");
    std::unique_ptr<CEditTagsDlg> dlg;

    // Files are added after construction, so an empty list gives a dialog with no files. A parent
    // must outlive the Editor, because Qt deletes a parent's children and the unique_ptr would
    // then delete the dialog a second time.
    explicit Editor(const QStringList &files = {}, QWidget *parent = nullptr)
    {
        dlg = std::make_unique<CEditTagsDlg>(AppServices{settings, messages, tagCtrl, folder},
                                             parent);
        for (const QString &file : files) {
            dlg->AddFile(file);
        }
    }

    // Shows the dialog and waits until it can take focus. Stored geometry has to be written to
    // settings before this call, as it is applied on opening. QVERIFY returns from the enclosing
    // function, hence the void result.
    void Open()
    {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // Keyboard focus works only in the active window, and the label clicks depend on which
        // field has it.
        dlg->activateWindow();
        QApplication::processEvents();
    }

    // Controls carry their numeric id as object name, so 1018 is looked up as "1018". An unknown
    // id or a different widget type gives null, which the callers do not expect.
    QLabel *Label(int id) const { return dlg->findChild<QLabel *>(QString::number(id)); }
    QComboBox *Combo(int id) const { return dlg->findChild<QComboBox *>(QString::number(id)); }
    QWidget *Control(int id) const { return dlg->findChild<QWidget *>(QString::number(id)); }

    // Puts the focus in a field holding `text` with the selection [start, end).
    QLineEdit *Field(int comboId, const QString &text, int start, int end)
    {
        // Needs an editable combo box, since lineEdit() is null for others.
        QLineEdit *edit = Combo(comboId)->lineEdit();
        edit->setFocus();
        edit->setText(text);
        // Comes after setText, which moves the caret and drops the selection. The third argument
        // is an end, but Qt wants a length: 1 and 2 select one character, 3 and 3 just place the
        // caret at 3.
        edit->setSelection(start, end - start);
        return edit;
    }

    // When the label opens the range dialog, its modal loop runs inside processEvents, so this
    // returns only after that dialog closes. OnRangeDialog must therefore be called before Click.
    void Click(int labelId)
    {
        QTest::mouseClick(Label(labelId), Qt::LeftButton);
        // The insertion is queued, and the refresh it posts is queued behind it.
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

// Acts on the range dialog as soon as it is shown.
void OnRangeDialog(const std::function<void(CSelectRange *, QLineEdit *)> &act)
{
    // Polls, since the dialog opens from a queued call after the click.
    auto *timer = new QTimer;
    timer->setInterval(5);
    // The callback is copied into the connection, but what it captures by reference must live
    // until the range dialog has been handled. Ticks that find no active CSelectRange do nothing
    // and polling goes on.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *range = qobject_cast<CSelectRange *>(QApplication::activeModalWidget())) {
            // Stopping first keeps a later tick from running the callback twice. The timer is
            // inside its own signal here, so it is released with deleteLater instead of delete.
            timer->stop();
            timer->deleteLater();
            act(range, range->findChild<QLineEdit *>(QStringLiteral("1050")));
        }
    });
    timer->start();
}

} // namespace

class EditTagsDlgTokensTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a selection in "abc" and the result of inserting {C}. In the last row the "b"
    // between 1 and 2 is replaced, and the caret lands behind the three inserted characters, at 1
    // + 3 = 4.
    void labelClickInsertsAtTheCaretOrOverTheSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("caret at end") << 3 << 3 << QStringLiteral("abc{C}") << 6;
        QTest::newRow("caret in middle") << 2 << 2 << QStringLiteral("ab{C}c") << 5;
        QTest::newRow("selection") << 1 << 2 << QStringLiteral("a{C}c") << 4;
    }

    void labelClickInsertsAtTheCaretOrOverTheSelection()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        // With a single file the counter shows 1 in the preview, so "ab{C}c" has to appear there
        // as "ab1c".
        Editor e({QStringLiteral("/d/a.avi")});
        e.Open();
        QLineEdit *field = e.Field(1021, QStringLiteral("abc"), start, end);
        e.Click(1018);
        QCOMPARE(field->text(), expected);
        QCOMPARE(field->cursorPosition(), caret);
        QVERIFY(!field->hasSelectedText());
        QVERIFY(field->hasFocus()); // the click did not take the focus away
        // The inserted token reached the preview at once.
        QCOMPARE(e.dlg->findChild<QAbstractItemView *>(QStringLiteral("1030"))
                     ->model()
                     ->index(0, 1)
                     .data()
                     .toString(),
                 QString(expected).replace(QStringLiteral("{C}"), QStringLiteral("1")));
    }

    // The three labels insert {F}, {N} and {C} when a tag field has the focus. Here the focus is
    // in 1027, so neither that field nor the title may change.
    void labelClickWithTheFocusOutsideTheTagFieldsDoesNothing()
    {
        Editor e({QStringLiteral("/d/a.avi")});
        e.Open();
        QLineEdit *search = e.Field(1027, QStringLiteral("abc"), 3, 3);
        // The title's starting text comes from the dialog, so it is noted before the clicks
        // instead of being assumed.
        const QString title = e.Combo(1021)->currentText();
        for (int id : {1036, 1016, 1018}) {
            e.Click(id);
        }
        QCOMPARE(search->text(), QStringLiteral("abc"));
        QCOMPARE(e.Combo(1021)->currentText(), title);
    }

    // Covers the parts of a click separately: pressing sinks the label, moving changes which label
    // is sunken, and the release decides what is inserted. The move events are built by hand so
    // that they report the left button as held and go to the dialog.
    void pressSlideAndRelease()
    {
        Editor e({QStringLiteral("/d/a.avi")});
        e.Open();
        QLineEdit *field = e.Field(1039, QString(), 0, 0);
        QLabel *counter = e.Label(1018);
        // geometry() is relative to the parent widget, and the result is used as a point in the
        // dialog. The offset has to miss the labels, or the release below would insert a token.
        const QPoint background = e.Control(1032)->geometry().topLeft() + QPoint(4, 20);

        // Off the label with the button held: raised again; released there: nothing.
        QTest::mousePress(counter, Qt::LeftButton);
        QCOMPARE(counter->frameShadow(), QFrame::Sunken);
        QMouseEvent off(QEvent::MouseMove, QPointF(background), QPointF(background),
                        e.dlg->mapToGlobal(QPointF(background)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(e.dlg.get(), &off);
        QCOMPARE(counter->frameShadow(), QFrame::Raised);
        // The release goes to the dialog at the same point as the move, not to the label that was
        // pressed.
        QTest::mouseRelease(e.dlg.get(), Qt::LeftButton, {}, background);
        QApplication::processEvents();
        QCOMPARE(field->text(), QString());

        // Press on {F}, slide onto {N}, release there: {N} is inserted.
        QLabel *name = e.Label(1036);
        QLabel *old = e.Label(1016);
        const QPoint onOld = old->geometry().center();
        QTest::mousePress(name, Qt::LeftButton);
        QMouseEvent slide(QEvent::MouseMove, QPointF(onOld), QPointF(onOld),
                          e.dlg->mapToGlobal(QPointF(onOld)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(e.dlg.get(), &slide);
        QCOMPARE(name->frameShadow(), QFrame::Raised);
        QCOMPARE(old->frameShadow(), QFrame::Sunken);
        QTest::mouseRelease(e.dlg.get(), Qt::LeftButton, {}, onOld);
        // One pass is enough here, unlike in Click, because only the field's text is checked and
        // not the preview refresh queued behind it.
        QApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("{N}"));
        QCOMPARE(old->frameShadow(), QFrame::Raised);
    }

    // The sample is "longer_name", 11 characters. Selection starts count from 0 but the token
    // counts from 1 with both ends included, so start 7 and length 4 ("name") give {F8-11}. A
    // start of -1 keeps the initial full selection.
    void fileRangeDialogGivesTheSelectedCharacters_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << 7 << 4 << QStringLiteral("{F8-11}");
        QTest::newRow("whole sample") << -1 << -1 << QStringLiteral("{F1-11}");
        QTest::newRow("nothing selected") << 3 << 0 << QString();
    }

    void fileRangeDialogGivesTheSelectedCharacters()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        // The sample is expected to be the second file's name without folder or extension, not the
        // "a" of the file added first.
        Editor e({QStringLiteral("/d/a.avi"), QStringLiteral("/e/longer_name.avi")});
        e.Open();
        QLineEdit *field = e.Field(1042, QString(), 0, 0);
        QString sample;
        OnRangeDialog([&](CSelectRange *range, QLineEdit *edit) {
            sample = edit->text();
            QCOMPARE(edit->selectedText(), sample); // wholly selected at first
            QVERIFY(edit->isReadOnly());
            QCOMPARE(range->windowTitle(), QStringLiteral("Range characters from title"));
            if (start >= 0) {
                edit->setSelection(start, length);
            }
            // Return accepts the range and ends the modal loop, which lets the pending Click
            // return.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        e.Click(1037);
        // Also shows that the callback ran, since sample would otherwise still be empty.
        QCOMPARE(sample, QStringLiteral("longer_name"));
        QCOMPARE(field->text(), expected);
    }

    // Two ways to get no token: accepting an empty sample when there are no files, and pressing
    // Escape while the whole sample is selected.
    void rangeWithoutFilesOrCancelledInsertsNothing()
    {
        Editor none;
        none.Open();
        QLineEdit *field = none.Field(1021, QStringLiteral("x"), 1, 1);
        OnRangeDialog([](CSelectRange *, QLineEdit *edit) {
            QVERIFY(edit->text().isEmpty());
            QTest::keyClick(edit, Qt::Key_Return);
        });
        none.Click(1037);
        QCOMPARE(field->text(), QStringLiteral("x"));

        Editor e({QStringLiteral("/d/clip.avi")});
        e.Open();
        // From here field points into the second dialog. The first one is still open, so the
        // activation in Open is what brings the focus over.
        field = e.Field(1021, QStringLiteral("x"), 1, 1);
        OnRangeDialog(
            [](CSelectRange *, QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Escape); });
        e.Click(1037);
        QCOMPARE(field->text(), QStringLiteral("x"));
    }

    // The expected figures fit a client area of 900 by 700: the genre field ends at 550 + 340 =
    // 890 and the list at 10 + 880 = 890, both 10 short of the right edge, and the button at 400
    // with width 100 is centred.
    void layoutAtClientWidthNineHundredAndTheMinimumSize()
    {
        Editor e({QStringLiteral("/d/a.avi")});
        e.Open();
        e.dlg->resize(900, 700);
        QApplication::processEvents();
        const QRect category = e.Control(1043)->geometry();
        const QRect genre = e.Control(1044)->geometry();
        QCOMPARE(category.x(), 115);
        QCOMPARE(category.width(), 325);
        QCOMPARE(genre.x(), 550);
        QCOMPARE(genre.width(), 340);
        QCOMPARE(e.Control(1030)->geometry(), QRect(10, 300, 880, 355));
        QCOMPARE(e.Control(1)->geometry(), QRect(400, 663, 100, 30));
        // The stored width is that of the frame, not the client width of 900 set above.
        QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Size X1"), 0),
                 e.dlg->frameGeometry().width());

        // Asks for less than the minimum, which is measured on the frame: 600 by 500 including the
        // borders.
        e.dlg->resize(300, 200);
        QApplication::processEvents();
        QVERIFY(e.dlg->frameGeometry().width() >= 600);
        QVERIFY(e.dlg->frameGeometry().height() >= 500);
    }

    // Each block has its own Editor and so its own empty store, which keeps one block's recorded
    // geometry out of the next.
    void geometryIsRestoredAndRecorded()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 1000, 800);
        parent.show();
        {
            Editor e({}, &parent);
            // Centred on the parent at its first size, one pixel added to each figure, and
            // at least 600 by 500.
            QRect centred(QPoint(0, 0), e.dlg->size());
            // Worked out before Open, because opening changes the size and position this is based
            // on.
            centred.moveCenter(parent.frameGeometry().center());
            e.Open();
            const QRect frame = e.dlg->frameGeometry();
            QCOMPARE(frame.topLeft(), centred.topLeft() + QPoint(1, 1));
            // A first width of 650 would give 651, while 590 would give 600 because the minimum
            // wins.
            QCOMPARE(frame.width(), std::max(600, centred.width() + 1));
            QCOMPARE(frame.height(), std::max(500, centred.height() + 1));
            // The default of -99 makes an unwritten key fail the comparison.
            QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Position X1"), -99), frame.x());

            e.dlg->move(40, 50);
            QApplication::processEvents();
            QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Position X1"), -99), 40);
            QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Position Y1"), -99), 50);

            e.dlg->showMaximized();
            QApplication::processEvents();
            // A maximized dialog is recorded as a negative Position X1, the same mark that the
            // last block uses to open one maximized.
            QVERIFY(e.settings.GetInt(kSettings, QStringLiteral("Position X1"), 0) < 0);
        }
        {
            Editor e;
            // Written after construction but before Open. The position is taken as stored, while
            // 300 by 200 is raised to the minimum.
            e.settings.WriteInt(kSettings, QStringLiteral("Position X1"), 30);
            e.settings.WriteInt(kSettings, QStringLiteral("Position Y1"), 40);
            e.settings.WriteInt(kSettings, QStringLiteral("Size X1"), 300);
            e.settings.WriteInt(kSettings, QStringLiteral("Size Y1"), 200);
            e.Open();
            QCOMPARE(e.dlg->frameGeometry().topLeft(), QPoint(30, 40));
            QCOMPARE(e.dlg->frameGeometry().size(), QSize(600, 500));
        }
        {
            Editor e;
            e.settings.WriteInt(kSettings, QStringLiteral("Position X1"), -1);
            e.Open();
            QVERIFY(e.dlg->isMaximized());
        }
    }

    // Opens the dialog again and again on the same settings, as a user would, resizing and
    // moving it once: every opening must find the place and size the last one left.
    void geometryRoundTripsOverManyOpenings()
    {
        // The services are declared outside the loop so that five successive dialogs share one
        // store. An Editor would bring a fresh store with each dialog.
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folder = QStringLiteral("/nowhere/");
        const auto stored = [&settings] {
            return QRect(settings.GetInt(kSettings, QStringLiteral("Position X1"), -99),
                         settings.GetInt(kSettings, QStringLiteral("Position Y1"), -99),
                         settings.GetInt(kSettings, QStringLiteral("Size X1"), -99),
                         settings.GetInt(kSettings, QStringLiteral("Size Y1"), -99));
        };
        for (int opening = 0; opening < 5; ++opening) {
            // Read before the dialog exists, since showing it may write new values.
            const QRect before = stored();
            CEditTagsDlg dlg(AppServices{settings, messages, tagCtrl, folder});
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QTest::qWait(100); // a window manager frames the window after it is shown
            if (opening > 0) {
                // The first opening has nothing stored to compare with. The third must find the
                // change made in the second, and the later ones would expose a drift of even one
                // pixel per opening.
                QCOMPARE(dlg.frameGeometry(), before);
            }
            if (opening == 1) {
                dlg.resize(dlg.size() + QSize(37, 23));
                // move() places the frame, so the offset is added to the frame's corner. Using the
                // client position would shift the window by its border as well.
                dlg.move(dlg.frameGeometry().topLeft() + QPoint(11, 13));
                QTest::qWait(100);
            }
            QCOMPARE(stored(), dlg.frameGeometry());
            // Leaves by cancelling, so the next opening also shows that the geometry survives a
            // cancelled dialog.
            dlg.reject();
        }
    }
};

// Supplies a main() that creates the QApplication and runs the private slots. The .moc include
// after it is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(EditTagsDlgTokensTest)
#include "edit_tags_dlg_tokens_test.moc"
