// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/rename_files_dlg.h"

#include "editor/core/rename_template.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/string_list.h"
#include "tests/support/table_texts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using qm::test::L;

namespace {

using qm::test::Column;

/// An AVI file whose INFO list holds the title `title` (none when empty), written to `path`.
void WriteAvi(const QString &path, const std::string &title)
{
    // An empty title leaves out the INAM entry altogether instead of writing a blank one; c.AVI is
    // built this way, so that "{Title}" has nothing to insert for it.
    qm::test::AviRecipe recipe;
    if (!title.empty()) {
        // The zero byte is appended as part of the string, because RIFF INFO texts end in a null
        // that belongs to the chunk's data.
        recipe.info.emplace_back("INAM", title + std::string(1, '\0'));
    }
    qm::test::WriteFileBytes(std::filesystem::path(path.toStdString()), qm::test::BuildAvi(recipe));
}

} // namespace

// Each test builds its own Window, so it has its own folder, settings and recorded messages. It
// then calls Open(), enters a template with Set(), and checks the widgets, BatchItems(), the
// messages or the files on disk. Qt Test runs the private slots as tests, except the one ending in
// "_data", which supplies the rows for the slot of the same name.
class RenameFilesDlgTest : public QObject
{
    Q_OBJECT

private:
    /// The dialog over a.avi (Title "Holiday"), b.avi (Title "Work") and c.AVI (no title), in
    /// a folder that also holds Trip.avi, which is not selected.
    struct Window
    {
        // Member order matters: folderPath is initialised from temp, and dialog comes last so that
        // it is destroyed first, while the settings, message sink and tag control handed to it
        // still exist.
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        qm::test::TempFolder temp;
        // The trailing slash lets the tests append a bare file name to get a full path.
        QString folderPath = QString::fromStdString(temp.Path().string()) + u'/';
        QStringList paths;
        std::unique_ptr<CRenameFilesDlg> dialog;

        // Only writes the files. The dialog waits for Open(), so a test can fill the settings
        // before the dialog is built.
        Window()
        {
            WriteAvi(folderPath + QStringLiteral("a.avi"), "Holiday");
            WriteAvi(folderPath + QStringLiteral("b.avi"), "Work");
            WriteAvi(folderPath + QStringLiteral("c.AVI"), "");
            WriteAvi(folderPath + QStringLiteral("Trip.avi"), "Trip");
        }
        // Call once per Window: paths is appended to, not reset. paths and reads run in parallel,
        // so index 0 is a.avi in both, and each read holds the file as it was at this moment.
        void Open()
        {
            QList<qm::common::FileRead> reads;
            for (const char *name : {"a.avi", "b.avi", "c.AVI"}) {
                paths.append(folderPath + QLatin1StringView(name));
                reads.append(qm::common::ReadFile(tagCtrl, paths.last()));
            }
            dialog = std::make_unique<CRenameFilesDlg>(
                AppServices{settings, messages, tagCtrl, folderPath, nullptr}, paths, reads);
            dialog->show();
        }
        // Gives null when no child has both this object name and type T. The callers use the
        // result directly, so the names here must match those the dialog sets.
        template <typename T>
        T *Find(const char *name) const
        {
            return dialog->findChild<T *>(QString::fromLatin1(name));
        }
        QComboBox *TemplateBox() const { return Find<QComboBox>("templateBox"); }
        QTableWidget *Preview() const { return Find<QTableWidget>("preview"); }
        QString Status() const { return Find<QLabel>("status")->text(); }
        // Fills in the counter before the template text. The tests read the preview and status
        // straight afterwards without running an event loop, so the dialog has to refresh within
        // these calls.
        void Set(const QString &text, int from = 1, int step = 1, int digits = 1) const
        {
            Find<QSpinBox>("counterFrom")->setValue(from);
            Find<QSpinBox>("counterStep")->setValue(step);
            Find<QSpinBox>("counterDigits")->setValue(digits);
            TemplateBox()->setEditText(text);
        }
    };

private slots:
    void previewShowsEachFilesNewName_data()
    {
        QTest::addColumn<QString>("text");
        // Holds start, step and digits, in the order Set() takes them. For example 9, 2, 2 counts
        // 09, 11, 13 over the three files.
        QTest::addColumn<QList<int>>("counter");
        // An entry ending in ": " stands for a refusal and is matched as a prefix; any other entry
        // must match the whole cell.
        QTest::addColumn<QStringList>("names");
        // The third word must be the number of renames, since the test also reads its expected
        // batch size from there.
        QTest::addColumn<QString>("status");
        // c.AVI has no title: its name comes out empty and it keeps it.
        QTest::newRow("{Title}") << QStringLiteral("{Title}") << QList<int>{1, 1, 1}
                                 << L({"Holiday.avi", "Work.avi", "Not renamed: "})
                                 << QStringLiteral("\"Start!\" renames 2 files. 1 file keeps its "
                                                   "name: see why below.");
        // Each file keeps its own extension, as it is spelt.
        QTest::newRow("{F} and {C}") << QStringLiteral("{F} {C}") << QList<int>{9, 2, 2}
                                     << L({"a 09.avi", "b 11.avi", "c 13.AVI"})
                                     << QStringLiteral("\"Start!\" renames 3 files.");
        // A file whose new name equals its old one is not a refusal: the preview shows the plain
        // name, and the status has no sentence about files keeping their names.
        QTest::newRow("a name that stays")
            << QStringLiteral("{F}") << QList<int>{1, 1, 1} << L({"a.avi", "b.avi", "c.AVI"})
            << QStringLiteral("\"Start!\" renames 0 files.");
        // Trip.avi is not selected: it is never replaced, and the file is named.
        QTest::newRow("onto a file there") << QStringLiteral("Trip") << QList<int>{1, 1, 1}
                                           << L({"Not renamed: ", "Not renamed: ", "Not renamed: "})
                                           << QStringLiteral("\"Start!\" renames 0 files. 3 "
                                                             "files keep their names: see why "
                                                             "below.");
    }

    void previewShowsEachFilesNewName()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, counter);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        Window w;
        w.Open();
        w.Set(text, counter[0], counter[1], counter[2]);
        QCOMPARE(Column(w.Preview(), 0), L({"a.avi", "b.avi", "c.AVI"}));
        const QStringList shown = Column(w.Preview(), 1);
        // A failed QCOMPARE leaves the test here, so the loop below can index both lists with the
        // same i.
        QCOMPARE(shown.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A refusal's reason is the plan's: only its mark is checked here.
            QVERIFY2(names[i].endsWith(QStringLiteral(": ")) ? shown[i].startsWith(names[i])
                                                             : shown[i] == names[i],
                     qPrintable(shown[i]));
        }
        QCOMPARE(w.Status(), status);
        // Only the files whose name changes go to the batch.
        QCOMPARE(w.dialog->BatchItems().size(), qsizetype(status.section(u' ', 2, 2).toInt()));
    }

    void startHandsTheBatchEachRenameWithTheReadBehindIt()
    {
        Window w;
        w.Open();
        w.Set(QStringLiteral("{Title}"));
        const QList<qm::common::BatchItem> items = w.dialog->BatchItems();
        // c.AVI has no title and is left out, which leaves a.avi and b.avi. The size is checked
        // before the items are indexed.
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].path, w.paths[0]);
        QCOMPARE(items[0].renameTo, w.folderPath + QStringLiteral("Holiday.avi"));
        QCOMPARE(items[1].renameTo, w.folderPath + QStringLiteral("Work.avi"));
        for (const qm::common::BatchItem &item : items) {
            // The rename checks that the file is still the one read, and changes no tag.
            QVERIFY(item.stamp.has_value());
            QVERIFY(item.read != nullptr);
            QVERIFY(item.refusal.isEmpty());
            QVERIFY(item.newItems.empty());
            QCOMPARE(item.renameVia, QString());
        }
        // Positions count from zero, so the second file has 1.
        QCOMPARE(items[1].position, 1);
    }

    // A file another program changed after the read keeps its name, and so does one the plan
    // refused: the run names both and is never called a success; the others are renamed.
    void startRenamesAndNamesEveryFileThatKeepsItsName()
    {
        Window w;
        w.Open();
        w.Set(QStringLiteral("{Title}"));
        // Has to come after Open(), which took the read, and before the click: the plan still says
        // "Holiday.avi", and only the run can notice that the file has changed.
        WriteAvi(w.paths[0], "Changed meanwhile");
        w.Find<QPushButton>("startButton")->click();
        QVERIFY(!w.dialog->isVisible());
        QVERIFY(w.dialog->RenameRan());
        // Maps old full path to new full path, for renamed files only. The extra parentheses keep
        // the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(
            w.dialog->Renamed(),
            (QHash<QString, QString>{{w.paths[1], w.folderPath + QStringLiteral("Work.avi")}}));
        QVERIFY(QFile::exists(w.folderPath + QStringLiteral("Work.avi")));
        QVERIFY(QFile::exists(w.paths[0]));
        QVERIFY(!QFile::exists(w.folderPath + QStringLiteral("Holiday.avi")));
        QCOMPARE(w.messages.Shown().size(), 1);
        QCOMPARE(w.messages.Shown()[0].icon, MessageIcon::Warning);
        const QStringList lines = w.messages.Shown()[0].text.split(u'\n');
        // One heading plus one line for each of the two files, all in a single message.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("These files keep their old names:"));
        // c.AVI comes before a.avi although it was selected later: the plan's refusals are listed
        // ahead of the file that failed during the run.
        QVERIFY2(lines[1].startsWith(QStringLiteral("c.AVI: ")), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("a.avi: ")), qPrintable(lines[2]));
        // The template is kept for the next time.
        QCOMPARE(w.settings.GetString(QStringLiteral("Rename"), QStringLiteral("01"), QString()),
                 QStringLiteral("{Title}"));
    }

    void aTemplateThatLeavesTheFolderIsShownAndCannotStart()
    {
        Window w;
        w.Open();
        w.Set(QStringLiteral("old/{Title}"));
        QCOMPARE(w.Status(), qm::editor::RenameTemplateError(QStringLiteral("old/{Title}")));
        // Without this check, the comparison above would also pass if both texts were empty.
        QVERIFY(!w.Status().isEmpty());
        QVERIFY(!w.Find<QPushButton>("startButton")->isEnabled());
        // A faulty template clears the preview completely, instead of showing three refused rows.
        QCOMPARE(w.Preview()->rowCount(), 0);
        QVERIFY(w.dialog->BatchItems().isEmpty());
        // Enter does not start either: nothing is renamed and the dialog stays.
        QTest::keyClick(w.TemplateBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(w.dialog->isVisible());
        QVERIFY(!w.dialog->RenameRan());
        QVERIFY(QFile::exists(w.paths[0]));
    }

    void nothingToRenameIsSaidAndTheDialogStays()
    {
        Window w;
        w.Open();
        w.Set(QStringLiteral("{F}"));
        // Enter does reach the start here, unlike with a faulty template: a plan with no renames
        // is answered with a message.
        QTest::keyClick(w.TemplateBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.messages.Shown().size(), 1);
        QCOMPARE(w.messages.Shown()[0].text,
                 QStringLiteral("Every file already has this name; nothing was renamed."));
        QVERIFY(w.dialog->isVisible());
        QVERIFY(!w.dialog->RenameRan());
    }

    void theTokenMenuPutsItsTokenAtTheCaret()
    {
        Window w;
        w.Open();
        w.Set(QStringLiteral("Trip  2024"));
        // Position 5 lies between the two spaces. Inserting the three characters of "{C}" there
        // gives "Trip {C} 2024" and moves the caret to 8.
        w.TemplateBox()->lineEdit()->setCursorPosition(5);
        QMenu *menu = w.Find<QToolButton>("tokenButton")->menu();
        QStringList tokens;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator()) {
                // Each entry's text begins with its token, so the part before the first space is
                // enough.
                tokens.append(action->text().section(u' ', 0, 0));
            }
        }
        QCOMPARE(tokens, L({"{Title}", "{Author}", "{Copyright}", "{Comment}", "{Category}",
                            "{Genre}", "{F}", "{F#-#}", "{C}"}));
        // The last entry is "{C}", as the list above has just confirmed.
        menu->actions().constLast()->trigger();
        QCOMPARE(w.TemplateBox()->currentText(), QStringLiteral("Trip {C} 2024"));
        QCOMPARE(w.TemplateBox()->lineEdit()->cursorPosition(), 8);
    }

    void historyKeepsTheTemplatesStarted()
    {
        Window w;
        // The history must be in the settings before Open(), because the dialog is expected to
        // show it as soon as it is built.
        w.settings.WriteString(QStringLiteral("Rename"), QStringLiteral("01"),
                               QStringLiteral("{Title} {C}"));
        w.settings.WriteString(QStringLiteral("Rename"), QStringLiteral("02"),
                               QStringLiteral("{F}"));
        w.Open();
        // The last template is offered again, the others in the list.
        QCOMPARE(w.TemplateBox()->currentText(), QStringLiteral("{Title} {C}"));
        // The count includes the template already shown in the field.
        QCOMPARE(w.TemplateBox()->count(), 2);
    }

    void tabReachesEveryControlInOrderAndEscCloses()
    {
        Window w;
        w.Open();
        // Keyboard focus needs a window that is really on screen; without it focusWidget() could
        // be null.
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.dialog->activateWindow();
        w.TemplateBox()->setFocus();
        QStringList order;
        // Seven steps, one for each expected name. The template box is the starting point and so
        // is not in the list.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // Spin boxes and an editable combo box hand their focus to a line edit.
            while (focus != nullptr && focus->objectName().isEmpty()) {
                // Climbs to the nearest ancestor that has a name. If there is none, an empty
                // string is recorded and the comparison below fails.
                focus = focus->parentWidget();
            }
            order.append(focus != nullptr ? focus->objectName() : QString());
        }
        QCOMPARE(order, L({"tokenButton", "counterFrom", "counterStep", "counterDigits", "preview",
                           "startButton", "closeButton"}));
        w.dialog->resize(640, 480);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.dialog->isVisible());
        // The default of 0 cannot equal a real frame width, so this passes only if the width was
        // stored. The dialog is hidden but not destroyed, so its geometry can still be read.
        QCOMPARE(w.settings.GetInt(QStringLiteral("Settings"), QStringLiteral("Size X3"), 0),
                 w.dialog->frameGeometry().width());
    }
};

// Creates the application object the widgets need and runs the tests. The .moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(RenameFilesDlgTest)
#include "rename_files_dlg_test.moc"
