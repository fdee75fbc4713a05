// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/tags_from_name_dlg.h"

#include "common/core/path_text.h"
#include "editor/core/history_list.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/string_list.h"
#include "tests/support/table_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using qm::test::L;

namespace {

using qm::test::Column;

/// A folder of AVI files, each holding the title "old" and the genre "Jazz".
struct Folder
{
    qm::test::TempFolder temp;
    QString Path(const char *name) const
    {
        return FromStdPath(temp.Path()) + u'/' + QString::fromUtf8(name);
    }
    QString Make(const char *name) const
    {
        qm::test::AviRecipe recipe;
        // The length is given because a string made from the literal alone would stop before the
        // NUL. "old" and its terminator make 4 bytes, "Jazz" makes 5.
        recipe.info = {{"INAM", std::string("old\0", 4)}, {"IGNR", std::string("Jazz\0", 5)}};
        qm::test::WriteFileBytes(ToStdPath(Path(name)), qm::test::BuildAvi(recipe));
        return Path(name);
    }
};

// Collects the titles of the columns from left to right, so a test compares which columns there
// are and their order in one step.
QStringList Headers(const QTableWidget *table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) {
        texts.append(table->horizontalHeaderItem(c)->text());
    }
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Because `Q_OBJECT` stands in a source file,
// the generated moc file has to be included at its end.
class TagsFromNameDlgTest : public QObject
{
    Q_OBJECT

private:
    /// The dialog over "Ann - Sea.avi", "Bo - Hill - 2.avi" and "odd.avi", each read as the
    /// main window reads them.
    struct Window
    {
        // The order of the members matters: `paths` writes its files through `folder` while it is
        // initialized, and `dialog` comes last so that it is destroyed before the settings,
        // messages and tag control it was given.
        Folder folder;
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folderPath;
        QStringList paths = {folder.Make("Ann - Sea.avi"), folder.Make("Bo - Hill - 2.avi"),
                             folder.Make("odd.avi")};
        std::unique_ptr<CTagsFromNameDlg> dialog;

        explicit Window(const QStringList &history = {})
        {
            // The history is stored before the dialog is made, because the dialog fills its
            // pattern box from it. With an empty history the box starts with {Author} - {Title},
            // as the first test shows.
            qm::editor::StoreHistory(settings, QStringLiteral("Name Pattern"), history);
            QList<qm::common::FileRead> reads;
            for (const QString &path : paths) {
                reads.append(qm::common::ReadFile(tagCtrl, path));
            }
            dialog = std::make_unique<CTagsFromNameDlg>(
                AppServices{settings, messages, tagCtrl, folderPath, nullptr}, paths, reads);
        }

        // Finds a control by its object name, which ties the tests to the names set in the dialog;
        // renaming a control there needs the same change here.
        template <typename T>
        T *Find(const char *name) const
        {
            return dialog->findChild<T *>(QString::fromLatin1(name));
        }
        QComboBox *PatternBox() const { return Find<QComboBox>("patternBox"); }
        QTableWidget *Preview() const { return Find<QTableWidget>("preview"); }
        QPushButton *Start() const { return Find<QPushButton>("startButton"); }
        QString Status() const { return Find<QLabel>("status")->text(); }
        // Reads the file from disk again instead of asking the dialog, so it shows what was really
        // written. A failed read gives empty texts, which then fail the comparison.
        TagTexts TagsOf(int file)
        {
            QString error;
            return qm::common::ReadTagTexts(tagCtrl, paths[file], error).value_or(TagTexts{});
        }
    };

private slots:
    void previewShowsTheValuesOfEachMatchingName()
    {
        Window w;
        w.dialog->show();
        QCOMPARE(w.PatternBox()->currentText(), QStringLiteral("{Author} - {Title}"));
        // The fields' columns stand in the editor's order.
        QCOMPARE(Headers(w.Preview()), L({"File", "Title", "Author"}));
        QCOMPARE(Column(w.Preview(), 0), L({"Ann - Sea.avi", "Bo - Hill - 2.avi", "odd.avi"}));
        // "Bo - Hill - 2" has two separators. The author ends at the first one and the title, as
        // the last token, takes the rest, "Hill - 2". The third row is cut off here because it
        // holds a refusal instead of a value.
        QCOMPARE(Column(w.Preview(), 1).mid(0, 2), L({"Sea", "Hill - 2"}));
        QCOMPARE(Column(w.Preview(), 2).mid(0, 2), L({"Ann", "Bo"}));
        const QString refusal = Column(w.Preview(), 1).last();
        QVERIFY2(refusal.startsWith(QStringLiteral("Not written: ")) &&
                     refusal.contains(QStringLiteral("\"odd\" does not match")),
                 qPrintable(refusal));
        // The count is of files that would change: the two matching names against odd.avi, which
        // stays as it is.
        QCOMPARE(w.Status(), QStringLiteral("\"Start!\" changes 2 files. 1 file is left alone."));

        // The preview follows the pattern as it is typed.
        w.PatternBox()->setEditText(QStringLiteral("{Genre} - {*} - {Comment}"));
        QCOMPARE(Headers(w.Preview()), L({"File", "Comment", "Genre"}));
        QCOMPARE(Column(w.Preview(), 1)[1], QStringLiteral("2"));
        QCOMPARE(Column(w.Preview(), 2)[1], QStringLiteral("Bo"));
        QCOMPARE(w.dialog->BatchItems().size(), 1);
    }

    void startHandsTheMatchingFilesToTheSaveAndKeepsOtherFields()
    {
        Window w;
        w.dialog->show();
        const QList<qm::common::BatchItem> items = w.dialog->BatchItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].path, w.paths[0]);
        QCOMPARE(items[1].path, w.paths[1]);
        // An item carries a whole set of tags and not just the changed ones: title and author come
        // from the name, and "Jazz" is taken over from what was read, or the save would lose it.
        QCOMPARE(items[1].newTags,
                 (TagTexts{QStringLiteral("Hill - 2"), QStringLiteral("Bo"), QString(), QString(),
                           QString(), QStringLiteral("Jazz")}));
        // Each item brings along the stamp and the read it was planned from; the stamp ties the
        // item to the file as it was then.
        for (const qm::common::BatchItem &item : items) {
            QVERIFY(item.stamp.has_value());
            QVERIFY(item.read != nullptr);
        }

        // Enter starts: the matching files are written, the other is left as it was.
        QTest::keyClick(w.PatternBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(w.dialog->SaveRan());
        QVERIFY(!w.dialog->isVisible());
        QCOMPARE(w.TagsOf(0)[1], QStringLiteral("Ann"));
        // `items` was fetched before the start, so this compares the plan with the file as read
        // back from disk.
        QCOMPARE(w.TagsOf(1), items[1].newTags);
        QCOMPARE(w.TagsOf(2)[0], QStringLiteral("old"));
        // A start puts the pattern into the stored history, where the next dialog finds it,
        // although nobody had typed it.
        QCOMPARE(qm::editor::LoadHistory(w.settings, QStringLiteral("Name Pattern")),
                 L({"{Author} - {Title}"}));
    }

    void aFileChangedSinceItWasReadIsNotWritten()
    {
        Window w;
        w.dialog->show();
        qm::test::AviRecipe other;
        other.info = {{"INAM", std::string("new\0", 4)}};
        // The file is rewritten after the dialog was given its read, which makes that read out of
        // date before the start.
        qm::test::WriteFileBytes(ToStdPath(w.paths[0]), qm::test::BuildAvi(other));
        w.Start()->click();
        QCOMPARE(w.messages.Shown().size(), 1);
        QVERIFY2(w.messages.Shown().first().text.contains(QStringLiteral("Ann - Sea.avi")),
                 qPrintable(w.messages.Shown().first().text));
        // After a problem the dialog stays open, whereas a start without one hides it. The other
        // file is written all the same, as its new author shows.
        QVERIFY(w.dialog->isVisible());
        QCOMPARE(w.TagsOf(0)[0], QStringLiteral("new"));
        QCOMPARE(w.TagsOf(1)[1], QStringLiteral("Bo"));
        // Read again, the file is offered once more; the one written is not.
        QCOMPARE(w.dialog->BatchItems().size(), 1);
        QCOMPARE(w.dialog->BatchItems().first().path, w.paths[0]);
    }

    void aPatternErrorIsShownAndNothingStarts()
    {
        // The first history entry is the one shown at the start. It has no text between its two
        // tokens, so there is no place to split a name, and the dialog opens with an error.
        Window w({QStringLiteral("{Title}{Author}"), QStringLiteral("{Author} - {Title}")});
        w.dialog->show();
        QCOMPARE(w.PatternBox()->count(), 2);
        QVERIFY2(w.Status().contains(QStringLiteral("{Author} follows another token")),
                 qPrintable(w.Status()));
        QCOMPARE(w.Preview()->rowCount(), 0);
        QVERIFY(!w.Start()->isEnabled());
        QVERIFY(w.dialog->BatchItems().isEmpty());
        // Enter in the pattern box is a second way to start besides the button, so it is tried on
        // its own: disabling the button alone would not prove it.
        QTest::keyClick(w.PatternBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(!w.dialog->SaveRan());
        QVERIFY(w.dialog->isVisible());

        // Choosing the second, valid pattern must clear the error without any other step: the
        // button works again and the preview gets its three rows back.
        w.PatternBox()->setCurrentIndex(1);
        QVERIFY(w.Start()->isEnabled());
        QCOMPARE(w.Preview()->rowCount(), 3);
    }

    void tabReachesEveryControlAndEscCloses()
    {
        Window w;
        w.dialog->show();
        // Keyboard focus needs a window that is shown, so the test waits for it before it sets the
        // focus and sends Tab.
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.dialog->activateWindow();
        w.PatternBox()->setFocus();
        QStringList order;
        // Four Tabs go once round the dialog: three controls after the pattern box, then the box
        // itself again, which proves that the chain is closed.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // An editable combo box hands its focus to its line edit.
            while (focus != nullptr && focus->objectName().isEmpty()) {
                focus = focus->parentWidget();
            }
            order.append(focus != nullptr ? focus->objectName() : QString());
        }
        QCOMPARE(order, L({"preview", "startButton", "closeButton", "patternBox"}));
        // Escape goes to the control that has the focus, as from a real keyboard. It closes the
        // dialog without counting as a save.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.dialog->isVisible());
        QVERIFY(!w.dialog->SaveRan());
    }
};

QTEST_MAIN(TagsFromNameDlgTest)
#include "tags_from_name_dlg_test.moc"
