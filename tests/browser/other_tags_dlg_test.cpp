// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/other_tags_dlg.h"

#include "common/core/path_text.h"
#include "editor/core/template_engine.h"
#include "tagstore/reelcap_ctrl.h"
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

#include <cstring>

using qm::test::L;

namespace {

using qm::test::Column;

// Gives the number under which an item is stored and compared. The text must be at least four
// characters long, since four bytes are copied whatever it holds.
std::uint32_t Id(const char *text)
{
    std::uint32_t id = 0;
    std::memcpy(&id, text, 4); // little-endian, as the file stores it
    return id;
}

/// A sound read of a file with INFO items (id, bytes as stored) besides a title.
qm::common::FileRead ReadOf(const std::vector<std::pair<const char *, std::string>> &items)
{
    auto result = std::make_shared<qm::tagstore::ReadResult>();
    result->status = qm::tagstore::TagStatus::Read;
    result->tags[0] = u"T";
    result->items.push_back({Id("INAM"), "T"});
    for (const auto &[id, bytes] : items) {
        result->items.push_back({Id(id), bytes});
    }
    qm::common::FileRead read;
    // The decoded title matches the INAM item above. The save test compares with this value to see
    // that a change of Date leaves the title alone.
    read.tags = TagTexts{QStringLiteral("T")};
    read.result = result;
    return read;
}

} // namespace

// Each test builds its own Window over reads made in memory, works the dialog through its controls
// and compares the texts they show. No test here lets a save begin: they stop at the batch the
// dialog would hand over, at a refusal, or at a question answered No.
class OtherTagsDlgTest : public QObject
{
    Q_OBJECT

private:
    /// The dialog over a.avi (Date 2024, Keywords k), b.avi (Date 2025) and a file whose name
    /// is not UTF-8 (no Date).
    struct Window
    {
        // The dialog is built from the members above it, so it has to stay the last one declared;
        // that also destroys it before the services it was given.
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folderPath = QStringLiteral("/v/");
        const QStringList paths = {QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi"),
                                   PathFromBytes("/v/\xe9t\xe9.avi")};
        COtherTagsDlg dialog{
            AppServices{settings, messages, tagCtrl, folderPath, nullptr},
            paths,
            {ReadOf({{"ICRD", "2024"}, {"IKEY", "k"}}), ReadOf({{"ICRD", "2025"}}), ReadOf({})}};

        // Controls are found by object name, and findChild returns null for a name it does not
        // find, so a name changed in the dialog has to be changed here too.
        template <typename T>
        T *Find(const char *name) const
        {
            return dialog.findChild<T *>(QString::fromLatin1(name));
        }
        QComboBox *ItemBox() const { return Find<QComboBox>("itemBox"); }
        QLineEdit *Template() const { return Find<QLineEdit>("templateEdit"); }
        QTableWidget *Preview() const { return Find<QTableWidget>("preview"); }
        QTableWidget *ItemList() const { return Find<QTableWidget>("itemList"); }
        QString Status() const { return Find<QLabel>("status")->text(); }
        // The template is set last, because choosing an item can seed the template and the text
        // set last is the one that must stand.
        void Set(const QString &item, const QString &templ) const
        {
            ItemBox()->setEditText(item);
            Template()->setText(templ);
        }
    };

private slots:
    void listsTheMergedItemsAndAPickSeedsTheTemplate()
    {
        Window w;
        w.dialog.show();
        // Date differs between a.avi and b.avi and is missing in the third file. Keywords is in
        // a.avi alone, so it is missing in two.
        QCOMPARE(Column(w.ItemList(), 0), L({"Date", "Keywords"}));
        QCOMPARE(Column(w.ItemList(), 1),
                 L({"(differs: missing in 1 file)", "(differs: missing in 2 files)"}));
        // The first item is picked on opening: its template keeps every file's value.
        QCOMPARE(w.ItemBox()->currentText(), QStringLiteral("Date"));
        QCOMPARE(w.Template()->text(), QStringLiteral("{N}"));
        // {N} gives each file back the value it has, and a file without the item stays without it,
        // so there is nothing to save.
        QVERIFY(w.dialog.BatchItems().isEmpty());
    }

    // Qt Test calls the function whose name ends in _data first and then runs the test of the same
    // name once for each row added here.
    void previewShowsOldAndNewValues_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("news");
        QTest::addColumn<QString>("status");
        QTest::newRow("{N}") << QStringLiteral("date") << QStringLiteral("{N}/x")
                             << L({"2024/x", "2025/x", "/x"})
                             << QStringLiteral("\"Start!\" changes 3 files.");
        QTest::newRow("{F} of a name that is not UTF-8")
            << QStringLiteral("ICRD") << QStringLiteral("{F}")
            << QStringList({QStringLiteral("a"), QStringLiteral("b"),
                            QStringLiteral("Not written: ") + qm::editor::FileNameRefusal()})
            << QStringLiteral("\"Start!\" changes 2 files.");
        // a.avi already holds 2024, so the new value shows in three rows while the status counts
        // two changes.
        QTest::newRow("a value one file holds")
            << QStringLiteral("Date") << QStringLiteral("2024") << L({"2024", "2024", "2024"})
            << QStringLiteral("\"Start!\" changes 2 files.");
        // An empty template removes the item from the two files that have it. The third has none
        // to lose, so its cell stays blank and it is not counted.
        QTest::newRow("empty removes")
            << QStringLiteral("Date") << QString() << L({"(removed)", "(removed)", ""})
            << QStringLiteral("\"Start!\" changes 2 files. 2 files lose the item.");
    }

    void previewShowsOldAndNewValues()
    {
        QFETCH(QString, item);
        QFETCH(QString, templ);
        QFETCH(QStringList, news);
        QFETCH(QString, status);
        Window w;
        w.dialog.show();
        w.Set(item, templ);
        QCOMPARE(Column(w.Preview(), 0),
                 QStringList({QStringLiteral("a.avi"), QStringLiteral("b.avi"),
                              PathFromBytes("\xe9t\xe9.avi")}));
        QCOMPARE(Column(w.Preview(), 1), L({"2024", "2025", "(none)"}));
        QCOMPARE(Column(w.Preview(), 2), news);
        QCOMPARE(w.Status(), status);
    }

    void aFieldNameIsSentToEditTags_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("name") << QStringLiteral("Title");
        QTest::newRow("id") << QStringLiteral("icmt");
    }

    void aFieldNameIsSentToEditTags()
    {
        QFETCH(QString, typed);
        Window w;
        w.dialog.show();
        w.Set(typed, QStringLiteral("x"));
        QVERIFY2(w.Status().contains(QStringLiteral("\"Edit Tag(s)\"")), qPrintable(w.Status()));
        QCOMPARE(w.Preview()->rowCount(), 0);
        QVERIFY(w.dialog.BatchItems().isEmpty());
        // Enter in either box starts, which names the refusal and writes nothing.
        QTest::keyClick(w.Template(), Qt::Key_Return);
        QTest::keyClick(w.ItemBox()->lineEdit(), Qt::Key_Return);
        // One message for each Enter, the first from the template box and the second from the line
        // edit inside the combo box.
        QCOMPARE(w.messages.Shown().size(), 2);
        QCOMPARE(w.messages.Shown().first().text, w.Status());
        QVERIFY(w.dialog.isVisible());
        QVERIFY(!w.dialog.SaveRan());
    }

    void startHandsOnlyTheChangedFilesToTheSave()
    {
        Window w;
        w.dialog.show();
        w.Set(QStringLiteral("Date"), QStringLiteral("2024"));
        const QList<qm::common::BatchItem> items = w.dialog.BatchItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].path, w.paths[1]);
        QCOMPARE(items[1].path, w.paths[2]);
        // a.avi has the value already and is left out. The others carry the new Date, their
        // unchanged title and the read they were planned from.
        for (const qm::common::BatchItem &item : items) {
            QVERIFY(item.newItems == std::vector<qm::tagstore::ItemText>({{Id("ICRD"), u"2024"}}));
            QCOMPARE(item.newTags, TagTexts{QStringLiteral("T")});
            QVERIFY(item.read != nullptr);
        }
    }

    void aRemovalAsksAndNoWritesNothing()
    {
        Window w;
        w.dialog.show();
        w.Set(QStringLiteral("Keywords"), QString());
        // False is the answer No. The question counts one file, since Keywords is in a.avi alone.
        w.messages.SetAnswer(false);
        w.Find<QPushButton>("startButton")->click();
        QCOMPARE(w.messages.Asked().size(), 1);
        QCOMPARE(w.messages.Asked().first().text,
                 QStringLiteral("Keywords is removed from 1 file. Save anyway?"));
        QVERIFY(!w.dialog.SaveRan());
        QVERIFY(w.dialog.isVisible());
    }

    void escClosesAndTheGeometryIsKept()
    {
        {
            // The inner block destroys this window before the next one is opened.
            Window w;
            w.dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
            w.dialog.resize(700, 520);
            QTest::keyClick(w.Template(), Qt::Key_Escape);
            QVERIFY(!w.dialog.isVisible());
            QCOMPARE(w.settings.GetInt(QStringLiteral("Settings"), QStringLiteral("Size X2"), 0),
                     w.dialog.frameGeometry().width());
        }
        Window again;
        // This window has its own settings, filled by hand, so restoring is tested apart from
        // saving. The stored size is that of the whole frame, and a window manager may add the
        // frame late, hence the retrying comparison below.
        again.settings.WriteInt(QStringLiteral("Settings"), QStringLiteral("Size X2"), 650);
        again.settings.WriteInt(QStringLiteral("Settings"), QStringLiteral("Size Y2"), 500);
        again.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again.dialog));
        QTRY_COMPARE(again.dialog.frameGeometry().size(), QSize(650, 500));
    }

    void tabReachesEveryControlInOrder()
    {
        Window w;
        w.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.dialog));
        // Without an active window QApplication has no focus widget, and the key presses below
        // would have no target.
        w.dialog.activateWindow();
        w.ItemList()->setFocus();
        QStringList order;
        // The list is where the walk starts, so five steps name the five controls after it.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // An editable combo box hands its focus to its line edit.
            while (focus != nullptr && focus->objectName().isEmpty()) {
                focus = focus->parentWidget();
            }
            order.append(focus != nullptr ? focus->objectName() : QString());
        }
        QCOMPARE(order, L({"itemBox", "templateEdit", "preview", "startButton", "closeButton"}));
    }
};

// Supplies main() for this test class. The moc output is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(OtherTagsDlgTest)
#include "other_tags_dlg_test.moc"
