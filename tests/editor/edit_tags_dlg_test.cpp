// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "common/gui/progress_wnd.h"
#include "editor/gui/edit_tags_dlg.h"
#include "editor/gui/select_range.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/slow_file_ops.h"
#include "tests/support/string_list.h"
#include "undo/core/save_journal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The section that holds single values such as "Select 01" or "Counter From". The histories live
// in sections of their own, so "Search" is both a key in here and the name of a section.
const QString kSettings = QStringLiteral("Settings");

// One dialog with its own in-memory settings, recorded messages and tag store.
struct Editor
{
    MemorySettingsStore settings;
    RecordingMessageSink messages;
    // Passes every call on at once, unless a test makes the files slow to open.
    qm::test::SlowFileOps ops{qm::tagstore::SystemFileOps(), {}};
    // Built on ops, which therefore has to stay declared above it.
    CReelcapctrl tagCtrl{ops};
    QString folder = QStringLiteral("/nowhere/");
    // Declared last, so the dialog is destroyed before the services it was handed. Being a
    // pointer, it can be created after the settings are planted, and a test can replace it with a
    // dialog that has a journal or another sink.
    std::unique_ptr<CEditTagsDlg> dlg;

    // Plants the settings before the dialog exists, so the dialog finds them whenever it reads
    // them. An empty function counts as false, which leaves the store empty. The files are added
    // here but nothing is shown until Open().
    explicit Editor(const QStringList &files = {},
                    const std::function<void(MemorySettingsStore &)> &plant = {})
    {
        if (plant) {
            plant(settings);
        }
        dlg = std::make_unique<CEditTagsDlg>(AppServices{settings, messages, tagCtrl, folder});
        for (const QString &file : files) {
            dlg->AddFile(file);
        }
    }

    // Shows the dialog and waits until it is really on screen. It is activated because the tests
    // on the focus widget and on typed keys need an active window, and the events are processed so
    // that the first queued refresh gets its turn.
    void Open()
    {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->activateWindow();
        QApplication::processEvents();
    }

    // Finds a control by its number, which is its object name. The result is null when the number
    // or the type does not fit, and the callers use it unchecked, so T has to match the control:
    // 1030 is found as QTableView, 1021 as QComboBox.
    template <typename T>
    T *Control(int id) const
    {
        return dlg->findChild<T *>(QString::number(id));
    }
    QComboBox *Combo(int id) const { return Control<QComboBox>(id); }
    QLineEdit *Edit(int id) const { return Control<QLineEdit>(id); }

    // Reads the preview as displayed. Column 0 is the file name and the six fields follow, so the
    // template with index k shows in column k + 1.
    QString Cell(int row, int column) const
    {
        const QAbstractItemModel *model = Control<QTableView>(1030)->model();
        return model->index(row, column).data().toString();
    }

    QStringList Items(int id) const
    {
        QStringList items;
        for (int i = 0; i < Combo(id)->count(); ++i) {
            items.append(Combo(id)->itemText(i));
        }
        return items;
    }

    // Collects the entries "01", "02" and so on up to the first missing number. The number is
    // padded to two digits, so n = 7 looks for "07". An entry that exists but is empty still
    // counts, since the loop asks Contains and not the value.
    QStringList History(const QString &section) const
    {
        QStringList values;
        for (int n = 1; settings.Contains(section, QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')));
             ++n) {
            values.append(
                settings.GetString(section, QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')), {}));
        }
        return values;
    }

    // Types into a line edit as a user would, then lets queued refreshes run.
    void Type(QLineEdit *edit, const QString &text, bool replaceAll = true)
    {
        edit->setFocus();
        if (replaceAll) {
            edit->selectAll();
        }
        // Key events make the line edit report a user's edit, which setEditText does not do; the
        // refresh tests depend on that difference. An empty text sends no key at all, so it cannot
        // be used to clear a field.
        QTest::keyClicks(edit, text);
        QApplication::processEvents();
    }
};

using qm::test::L;

// Records every question and gives the answers in `answers` one by one, then No.
class ScriptedSink : public RecordingMessageSink
{
public:
    // The base class records the question first, so the size less one is the index of the question
    // now being asked; its own answer is ignored. With answers {true, false} the first question
    // gets Yes, the second No, and a third would get No as well. Clear() empties the record, so
    // the answers then count from the first again.
    bool Ask(const QString &text, const QString &caption) override
    {
        RecordingMessageSink::Ask(text, caption);
        const qsizetype asked = Asked().size() - 1;
        return asked < answers.size() && answers[asked];
    }

    QList<bool> answers;
};

// Writes string entries only; numbers go in through WriteInt. Names are read as Latin-1 and values
// as UTF-8, so values may hold characters beyond ASCII.
void Plant(MemorySettingsStore &store, const QString &section,
           std::initializer_list<std::pair<const char *, const char *>> values)
{
    for (const auto &[name, value] : values) {
        store.WriteString(section, QString::fromLatin1(name), QString::fromUtf8(value));
    }
}

} // namespace

// Drives the edit dialog through its controls and checks what comes of it: the preview cells, the
// messages and questions, the stored settings and the AVI files on disk. Each test builds its own
// Editor, usually presets templates with SetTemplate, opens the dialog, types or clicks, and then
// presses "Start!" or cancels. Written files lie in a temporary folder and are read back through a
// new CReelcapctrl, not through the one the dialog uses. Events have to be processed between an
// edit and a look at the preview, because refreshes are queued; some tests leave that out on
// purpose to press "Start!" ahead of the refresh.
class EditTagsDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWithDefaultsWhenNothingIsStored()
    {
        Editor e({QStringLiteral("/d/Clip.avi")});
        e.Open();
        // The title counts the files a save changes; one that cannot be read is not counted.
        QCOMPARE(
            e.dlg->windowTitle(),
            QStringLiteral("Quillmark - Edit Tags - 0 of 1 file changes, 0 with cleared values"));
        QCOMPARE(e.Combo(1021)->currentText(), QStringLiteral("{F}"));
        QCOMPARE(e.Combo(1039)->currentText(), QStringLiteral("{N}"));
        // The expected year is taken from today's date, as the default template is, so the test
        // does not age.
        QCOMPARE(e.Combo(1041)->currentText(),
                 QStringLiteral("\u00A9 %1").arg(QDate::currentDate().year()));
        QCOMPARE(e.Combo(1043)->currentText(), QStringLiteral("Movie"));
        QCOMPARE(e.Items(1043).size(), 17); // the presets, "Movie" not added twice
        QCOMPARE(e.Combo(1027)->currentText(), QString());
        QCOMPARE(e.Combo(1029)->currentText(), QString());
        const QList<int> checks = {1005, 1006, 1007, 1008, 1009, 1010};
        for (int id : checks) {
            // With nothing stored, the Title box alone is checked.
            QCOMPARE(e.Control<QCheckBox>(id)->isChecked(), id == 1005);
        }
        QCOMPARE(e.Edit(1019)->text(), QStringLiteral("1"));
        QCOMPARE(e.Edit(1020)->text(), QStringLiteral("1"));
        QCOMPARE(e.Combo(1022)->currentText(), QStringLiteral("1"));
        QCOMPARE(e.Combo(1048)->currentText(), QStringLiteral("Unchanged"));
        // The first refresh has run; the focus waits in the Title template.
        QCOMPARE(e.Cell(0, 0), QStringLiteral("Clip.avi"));
        // {F} is worked out from the path alone, without folder and extension: "/d/Clip.avi" gives
        // "Clip" although the file cannot be read.
        QCOMPARE(e.Cell(0, 1), QStringLiteral("Clip"));
        QWidget *focus = QApplication::focusWidget();
        // The focus may be reported for the combo box or for the line edit inside it; with either,
        // typing goes into the Title template.
        QVERIFY(focus == e.Combo(1021) || focus == e.Combo(1021)->lineEdit());
    }

    void opensWithStoredSettingsAndHistories()
    {
        Editor e({QStringLiteral("/d/a.avi")}, [](MemorySettingsStore &s) {
            Plant(s, QStringLiteral("Title"), {{"01", "{F} {C}"}, {"02", " "}, {"03", "{F}"}});
            Plant(s, QStringLiteral("Author"), {{"01", "Ann"}, {"03", "Bob"}});
            Plant(s, QStringLiteral("Search"), {{"01", "pear"}, {"02", "Apple"}});
            Plant(s, kSettings, {{"Search", "Apple"}, {"Replace", "Fig"}});
            s.WriteInt(kSettings, QStringLiteral("Select 01"), 0);
            // "Select 01" to "Select 06" follow the order of the fields, so 05 belongs to the
            // Category box, control 1009. Both planted values differ from the defaults, which
            // check Title and not Category.
            s.WriteInt(kSettings, QStringLiteral("Select 05"), 1);
            s.WriteInt(kSettings, QStringLiteral("Counter From"), 7);
            s.WriteInt(kSettings, QStringLiteral("Counter Step"), 3);
            s.WriteInt(kSettings, QStringLiteral("Counter Digits"), 2);
            s.WriteInt(kSettings, QStringLiteral("Case Change"), 4);
        });
        e.Open();
        // A single-space entry is skipped; reading stops at a gap.
        QCOMPARE(e.Items(1021), L({"{F} {C}", "{F}"}));
        // The template in use leads the list, ahead of the stored "Ann". "Bob" is missing because
        // his number 03 comes after the gap at 02.
        QCOMPARE(e.Items(1039), L({"{N}", "Ann"}));
        // The template shows as it stands, not as the longer entry that begins with it.
        QCOMPARE(e.Combo(1021)->currentText(), QStringLiteral("{F}"));
        // The stored search text was second in its history. It moves to the front and is not
        // listed twice.
        QCOMPARE(e.Items(1027), L({"Apple", "pear"}));
        QCOMPARE(e.Combo(1027)->currentText(), QStringLiteral("Apple"));
        // "Fig" is in no history, and is listed all the same because it is the current
        // replacement.
        QCOMPARE(e.Items(1029), L({"Fig"}));
        QVERIFY(!e.Control<QCheckBox>(1005)->isChecked());
        QVERIFY(e.Control<QCheckBox>(1009)->isChecked());
        QCOMPARE(e.Edit(1019)->text(), QStringLiteral("7"));
        QCOMPARE(e.Edit(1020)->text(), QStringLiteral("3"));
        // The stored 2 shows as "3": the setting is one less than the number of digits displayed.
        QCOMPARE(e.Combo(1022)->currentText(), QStringLiteral("3"));
        QCOMPARE(e.Combo(1048)->currentText(), QStringLiteral("First Of Each Word Uppercase"));

        // Resizing reads and reloads every control; the template still stands as typed.
        e.dlg->resize(e.dlg->width() + 40, e.dlg->height() + 40);
        QApplication::processEvents();
        QCOMPARE(e.Combo(1021)->currentText(), QStringLiteral("{F}"));
    }

    // Each row gives the field, what is typed, the message expected and the value stored after
    // Cancel. A number out of range is reported but kept, so 2000 and 0 are stored as typed. An
    // empty field is no number and leaves the member at its former value, the default 1.
    void counterFieldsAreRangeChecked_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        QTest::newRow("From above 1024")
            << 1019 << QStringLiteral("2000")
            << QStringLiteral("Enter an integer between 0 and 1024.") << 2000;
        QTest::newRow("Step 0") << 1020 << QStringLiteral("0")
                                << QStringLiteral("Enter an integer between 1 and 255.") << 0;
        QTest::newRow("From empty")
            << 1019 << QString() << QStringLiteral("Enter an integer.") << 1;
    }

    void counterFieldsAreRangeChecked()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, stored);
        Editor e({QStringLiteral("/d/a.avi")});
        e.Open();
        QLineEdit *edit = e.Edit(id);
        edit->setFocus();
        edit->selectAll();
        if (typed.isEmpty()) {
            // Typing an empty text would send no key, so the selected digits are removed with
            // Delete.
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, typed);
        }
        QApplication::processEvents();
        QVERIFY(!e.messages.Shown().isEmpty());
        // Only the last message is compared, since the number of messages is left open here.
        QCOMPARE(e.messages.Shown().last().text, message);
        // The focus has to be back in the field that needs correcting once its message has been
        // shown.
        QCOMPARE(QApplication::focusWidget(), edit);

        // Cancel still closes and stores what the member then holds.
        e.dlg->reject();
        const QString name =
            id == 1019 ? QStringLiteral("Counter From") : QStringLiteral("Counter Step");
        // The fallback -99 is no expected value in any row, so a setting that was never written
        // cannot pass for a stored one.
        QCOMPARE(e.settings.GetInt(kSettings, name, -99), stored);
        QVERIFY(!e.dlg->isVisible());
    }

    void eachChangeRefreshesItsOwnColumns()
    {
        Editor e({QStringLiteral("/d/a.avi"), QStringLiteral("/d/b.avi")});
        // Index 1 is the Author template. It is set before the dialog opens, so the first refresh
        // already fills column 2 with it.
        e.dlg->SetTemplate(1, QStringLiteral("x"));
        e.Open();
        QCOMPARE(e.Cell(1, 1), QStringLiteral("b"));
        QCOMPARE(e.Cell(1, 2), QStringLiteral("x"));

        // The Author template changes without a user edit, so no refresh of column 2 yet.
        e.Combo(1039)->setEditText(QStringLiteral("y"));
        e.Type(e.Combo(1021)->lineEdit(), QStringLiteral("{C}"));
        // The second row has the counter at 2: it starts from 1 and goes up by the step of 1.
        QCOMPARE(e.Cell(1, 1), QStringLiteral("2"));
        // The Author combo box already says "y", so the old "x" shows that the edit of the Title
        // template worked out column 1 and left column 2 alone.
        QCOMPARE(e.Cell(1, 2), QStringLiteral("x"));

        // The Author check box refreshes column 2 alone, with case change now acting on it.
        e.Combo(1021)->setEditText(QStringLiteral("t"));
        e.Combo(1048)->setCurrentIndex(2); // All UPPERCASE, not yet chosen by the user
        QTest::mouseClick(e.Control<QCheckBox>(1006), Qt::LeftButton);
        QApplication::processEvents();
        // "y" comes from the template set earlier and its upper case from the case list; both take
        // effect only now that the Author box has caused a refresh.
        QCOMPARE(e.Cell(1, 2), QStringLiteral("Y"));
        // The Title template is "t" by now, yet its column still shows the counter, because no
        // refresh has reached it.
        QCOMPARE(e.Cell(1, 1), QStringLiteral("2"));

        // The counter Step refreshes all six columns.
        e.Type(e.Edit(1020), QStringLiteral("5"));
        // The Title box is checked by default, so once all columns are worked out again the
        // pending "t" appears in upper case.
        QCOMPARE(e.Cell(1, 1), QStringLiteral("T"));
        QCOMPARE(e.Cell(1, 2), QStringLiteral("Y"));
    }

    void closingRecordsHistoriesAndSettings()
    {
        Editor e({QStringLiteral("/d/a.avi")}, [](MemorySettingsStore &s) {
            // Fills the Title history to its limit, with "t1" under "01" up to "t20" under "20".
            for (int i = 1; i <= 20; ++i) {
                s.WriteString(QStringLiteral("Title"),
                              QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')),
                              QStringLiteral("t%1").arg(i));
            }
            Plant(s, QStringLiteral("Category"), {{"01", "Cartoon"}, {"02", "Movie"}});
            Plant(s, QStringLiteral("Comment"), {{"01", "keep"}});
        });
        e.dlg->SetTemplate(0, QStringLiteral("t5"));
        e.dlg->SetTemplate(3, QString());
        // The same word as the stored "Movie" but for its case, to see whether the history takes
        // the two for one entry.
        e.dlg->SetTemplate(4, QStringLiteral("movie"));
        e.Open();
        QCOMPARE(e.Items(1021).size(), 20);
        e.Type(e.Combo(1021)->lineEdit(), QStringLiteral("{F}"));
        QTest::mouseClick(e.Control<QCheckBox>(1007), Qt::LeftButton);
        QApplication::processEvents();
        e.dlg->reject();

        QStringList title = e.History(QStringLiteral("Title"));
        QCOMPARE(title.size(), 20); // the 20th entry made room for the new one
        QCOMPARE(title.first(), QStringLiteral("{F}"));
        // "{F}" takes the first place and the others move down by one, so "t19" is now the 20th
        // and "t20" has dropped out.
        QCOMPARE(title.last(), QStringLiteral("t19"));
        // Case is ignored in finding a duplicate: "movie" replaces "Movie", keeps the new spelling
        // and goes to the front.
        QCOMPARE(e.History(QStringLiteral("Category")), L({"movie", "Cartoon"}));
        QCOMPARE(e.History(QStringLiteral("Comment")), L({"keep"})); // empty: left alone
        QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Select 03"), -1), 1);
        QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Select 04"), -1), 0);
        QCOMPARE(e.settings.GetInt(kSettings, QStringLiteral("Counter Step"), -1), 1);
        // The search field stayed empty, and for an empty text no setting is written.
        QVERIFY(!e.settings.Contains(kSettings, QStringLiteral("Search")));
    }

    void withoutFilesOnlySearchAndReplaceAreRecorded()
    {
        Editor e;
        e.Open();
        e.dlg->reject();
        // The Title template holds its default, but without a file it does not count as used and
        // stays out of the history.
        QVERIFY(e.History(QStringLiteral("Title")).isEmpty());
        QVERIFY(e.History(QStringLiteral("Category")).isEmpty());
        QVERIFY(!e.settings.Contains(QStringLiteral("Search"), QStringLiteral("01")));
        // The check boxes are stored even when the dialog had no files.
        QVERIFY(e.settings.Contains(kSettings, QStringLiteral("Select 01")));
    }

    void unwrittenFilesAreNamedInOneMessageAndTheDialogStaysOpen()
    {
        // Neither file exists, so neither can be written.
        Editor e({QStringLiteral("/missing/one.avi"), QStringLiteral("/missing/two.avi")});
        e.Open();
        QTest::keyClick(e.Combo(1021)->lineEdit(), Qt::Key_End);
        // Typed at the end of the default, so the template becomes "{F} x".
        QTest::keyClicks(e.Combo(1021)->lineEdit(), QStringLiteral(" x"));
        // Enter in the template field presses "Start!".
        QTest::keyClick(e.Combo(1021)->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(e.messages.Shown().size(), 1);
        const QString text = e.messages.Shown().first().text;
        QVERIFY2(text.contains(QStringLiteral("/missing/one.avi")) &&
                     text.contains(QStringLiteral("/missing/two.avi")),
                 qPrintable(text));
        // That sentence belongs to a partly successful save; here not a single file was written.
        QVERIFY(!text.contains(QStringLiteral("other files were written")));
        QVERIFY(e.dlg->isVisible());
        // The value 0 is what a dialog has before it is closed, so neither accept() nor any other
        // result has been set.
        QCOMPARE(e.dlg->result(), 0);
        // An editable combo box by default takes its text into the list when Enter is pressed;
        // here the list has to stay as it was.
        QCOMPARE(e.Items(1021).size(), 1); // Enter added nothing to the list
        // Histories are recorded on closing, and after a failed save the dialog is still open.
        QVERIFY(e.History(QStringLiteral("Title")).isEmpty());
    }

    void startBeforeTheRefreshEndsWritesEveryRowWorkedOut()
    {
        using namespace std::chrono_literals;
        qm::test::TempFolder folder;
        QStringList paths;
        qm::test::AviRecipe recipe;
        recipe.info = {{"INAM", "old"}};
        // The same bytes serve for all 300 files, so the old title is "old" everywhere and only
        // the counter tells the rows apart.
        const std::string bytes = qm::test::BuildAvi(recipe);
        for (int i = 0; i < 300; ++i) {
            const auto path = folder / ("clip" + std::to_string(i) + ".avi");
            qm::test::WriteFileBytes(path, bytes);
            paths.append(QString::fromStdString(path.string()));
        }
        Editor e(paths);
        // Slow files: the refresh works out the rows in many slices, also when they are read ahead.
        e.ops.extraOpenDelay = [](const std::filesystem::path &) { return 4ms; };
        e.dlg->SetTemplate(0, QStringLiteral("{N} {C}"));
        e.Open();
        // Guards the setup: if the last row were already filled, the test would no longer press
        // "Start!" during a refresh.
        QVERIFY(e.Cell(299, 1).isEmpty()); // not worked out yet
        // Called directly, with no events processed in between. OnOK has to work out the remaining
        // rows itself, or the last files would be written with empty or old values.
        e.dlg->OnOK();
        QCOMPARE(e.messages.Shown().size(), 0);
        QCOMPARE(e.dlg->result(), static_cast<int>(QDialog::Accepted));
        CReelcapctrl fresh;
        for (int i = 0; i < paths.size(); ++i) {
            fresh.FileName(paths[i].toStdString());
            // Counting starts from 1, so the first file becomes "old 1" and the last "old 300". A
            // row skipped or worked out twice would show here.
            QCOMPARE(QString::fromStdU16String(fresh.GetTitle()),
                     QStringLiteral("old %1").arg(i + 1));
        }
    }

    void startWritesThePreviewCellsInTheComponentsOrder()
    {
        qm::test::TempFolder folder;
        QStringList paths;
        // The middle name has braces, the same characters that mark a placeholder in a template.
        for (const char *name : {"one.avi", "Clip {1}.avi", "three.avi"}) {
            const auto path = folder / name;
            qm::test::AviRecipe recipe;
            recipe.info = {{"INAM", "old"}};
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
            paths.append(QString::fromStdString(path.string()));
        }
        Editor e(paths);
        // Each field gets a different value, so two fields swapped on the way to the file cannot
        // go unnoticed.
        const QStringList templates = L({"{F}", "A", "C", "M", "K", "G"});
        for (int k = 0; k < 6; ++k) {
            e.dlg->SetTemplate(k, templates[k]);
        }
        e.Open();
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Shown().size(), 0);
        QCOMPARE(e.dlg->result(), static_cast<int>(QDialog::Accepted));
        QVERIFY(!e.dlg->isVisible());

        CReelcapctrl fresh;
        fresh.FileName(paths[1].toStdString());
        // The braces of the file name arrive in the title as square brackets.
        QCOMPARE(QString::fromStdU16String(fresh.GetTitle()), QStringLiteral("Clip [1]"));
        const qm::tagstore::TagSet tags = fresh.GetTags();
        QStringList read;
        // GetTags uses the same order of fields as SetTemplate, so one index serves for both.
        for (int k = 0; k < 6; ++k) {
            read.append(QString::fromStdU16String(tags[k]));
        }
        QCOMPARE(read, L({"Clip [1]", "A", "C", "M", "K", "G"}));
        // A finished save records the histories just as Cancel does.
        QCOMPARE(e.History(QStringLiteral("Comment")), L({"M"}));
    }

    void aSaveThatCannotBeUndoneIsAskedFirst()
    {
        qm::test::TempFolder folder;
        const auto path = folder / "one.avi";
        qm::test::AviRecipe recipe;
        recipe.info = {{"INAM", "old"}};
        qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
        // A file where the journal folder should be.
        qm::test::WriteFileBytes(folder / "journal", "not a folder");
        // Declared before the Editor, so it outlives the dialog that gets its address.
        qm::undo::SaveJournal journal(QString::fromStdString((folder / "journal").string()));
        Editor e;
        // The Editor's own dialog has no journal, so it is replaced by one that gets the journal
        // as an additional service. Files and templates have to be set after this, on the new
        // dialog.
        e.dlg = std::make_unique<CEditTagsDlg>(
            AppServices{e.settings, e.messages, e.tagCtrl, e.folder, &journal});
        e.dlg->AddFile(QString::fromStdString(path.string()));
        e.dlg->SetTemplate(0, QStringLiteral("new"));
        e.Open();
        // Reads the title from disk with a new control on every call, so it can be compared before
        // and after the save.
        const auto title = [&path] {
            CReelcapctrl fresh;
            fresh.FileName(path);
            return QString::fromStdU16String(fresh.GetTitle());
        };

        // Answered No: nothing is written and the dialog stays open.
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Asked().size(), 1);
        const QString question = e.messages.Asked()[0].text;
        QVERIFY2(question.startsWith(
                     QStringLiteral("This save cannot be undone: its journal cannot be written (")),
                 qPrintable(question));
        // Only the beginning and the end are compared; the reason between the brackets is left
        // open.
        QVERIFY2(question.endsWith(QStringLiteral("). Save anyway?")), qPrintable(question));
        QCOMPARE(title(), QStringLiteral("old"));
        QVERIFY(e.dlg->isVisible());

        e.messages.SetAnswer(true);
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        // The earlier No is not remembered: pressing "Start!" again tries the journal again and
        // asks again.
        QCOMPARE(e.messages.Asked().size(), 2);
        QCOMPARE(title(), QStringLiteral("new"));
        QCOMPARE(e.messages.Shown().size(), 0);
        QVERIFY(!e.dlg->isVisible());
    }

    void aSaveThatRemovesValuesIsAskedFirst()
    {
        // Two files hold Author and Comment, one holds neither; the fields in which they
        // differ were seeded with empty templates, as the main window does.
        qm::test::TempFolder folder;
        QStringList paths;
        for (const char *name : {"one.avi", "two.avi", "bare.avi"}) {
            qm::test::AviRecipe recipe;
            // The third file gets no tags, so an empty template takes nothing away from it.
            if (std::string(name) != "bare.avi") {
                recipe.info = {{"IART", "Ann Reed"}, {"ICMT", "batch"}};
            }
            qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
            paths.append(QString::fromStdString((folder / name).string()));
        }
        // Kept as whole bytes, so that any write at all would be noticed, not just a changed tag.
        const std::string before = qm::test::ReadFileBytes(folder / "one.avi");
        Editor e(paths);
        e.dlg->SetTemplate(0, QStringLiteral("Clip {C} of {F}"));
        e.dlg->SetTemplate(1, QString());
        e.dlg->SetTemplate(3, QString());
        e.Open();

        // No: nothing is written, nothing recorded, and the dialog stays open.
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Asked().size(), 1);
        // Three files are open but the count is 2, because "bare.avi" has no value to lose.
        QCOMPARE(e.messages.Asked()[0].text,
                 QStringLiteral("Author is removed from 2 files and Comment from 2. Save anyway?"));
        QCOMPARE(e.messages.Asked()[0].caption, QStringLiteral("Quillmark"));
        QCOMPARE(qm::test::ReadFileBytes(folder / "one.avi"), before);
        QVERIFY(e.dlg->isVisible());
        // A save that was declined does not count as one that ran.
        QVERIFY(!e.dlg->SaveRan());
        QVERIFY(e.History(QStringLiteral("Title")).isEmpty());

        // The question follows the templates: with Comment kept, Author alone is named.
        e.Type(e.Combo(1042)->lineEdit(), QStringLiteral("{N}"));
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Asked().size(), 2);
        // Comment is now filled from its old value and loses nothing, so it drops out of the
        // question without the dialog being reopened.
        QCOMPARE(e.messages.Asked()[1].text,
                 QStringLiteral("Author is removed from 2 files. Save anyway?"));

        e.messages.SetAnswer(true);
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Asked().size(), 3);
        QCOMPARE(e.messages.Shown().size(), 0);
        QVERIFY(!e.dlg->isVisible());
        CReelcapctrl fresh;
        fresh.FileName(folder / "two.avi");
        // The counter follows the order in the list: "two.avi" was added second, so {C} is 2, and
        // {F} is its name without the extension.
        QCOMPARE(QString::fromStdU16String(fresh.GetTitle()), QStringLiteral("Clip 2 of two"));
        QCOMPARE(QString::fromStdU16String(fresh.GetAuthor()), QString());
        QCOMPARE(QString::fromStdU16String(fresh.GetComment()), QStringLiteral("batch"));
    }

    void theClearingQuestionComesBeforeTheJournalQuestion()
    {
        qm::test::TempFolder folder;
        const auto path = folder / "one.avi";
        qm::test::AviRecipe recipe;
        recipe.info = {{"IART", "Ann"}};
        qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
        const std::string before = qm::test::ReadFileBytes(path);
        // A file where the journal folder should be: the save cannot be undone.
        qm::test::WriteFileBytes(folder / "journal", "not a folder");
        qm::undo::SaveJournal journal(QString::fromStdString((folder / "journal").string()));
        // One press can raise two questions that need different answers, which a single SetAnswer
        // cannot give. The sink stands above the Editor so that it outlives the dialog.
        ScriptedSink messages;
        Editor e;
        // This dialog reports to the scripted sink; the Editor's own messages member stays unused
        // in this test.
        e.dlg = std::make_unique<CEditTagsDlg>(
            AppServices{e.settings, messages, e.tagCtrl, e.folder, &journal});
        e.dlg->AddFile(QString::fromStdString(path.string()));
        e.dlg->SetTemplate(1, QString());
        e.Open();
        const QString clearing = QStringLiteral("Author is removed from 1 file. Save anyway?");

        // No to the first question: the journal is not even tried.
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        // The list of answers is still empty, so the question gets No. A single question shows
        // that the save ended there.
        QCOMPARE(messages.Asked().size(), 1);
        QCOMPARE(messages.Asked()[0].text, clearing);
        QCOMPARE(qm::test::ReadFileBytes(path), before);
        QVERIFY(e.dlg->isVisible());

        // Yes to it, No to the journal's: nothing is written either.
        messages.Clear();
        messages.answers = {true, false};
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(messages.Asked().size(), 2);
        QCOMPARE(messages.Asked()[0].text, clearing);
        QVERIFY2(messages.Asked()[1].text.startsWith(QStringLiteral("This save cannot be undone")),
                 qPrintable(messages.Asked()[1].text));
        // Agreeing to lose the values is not enough: after No to the second question the file
        // still has its old bytes.
        QCOMPARE(qm::test::ReadFileBytes(path), before);
        QVERIFY(e.dlg->isVisible());

        messages.Clear();
        // Both questions come again on this press, and with Yes to both the save goes through.
        messages.answers = {true, true};
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(messages.Asked().size(), 2);
        QVERIFY(!e.dlg->isVisible());
        CReelcapctrl fresh;
        fresh.FileName(path);
        QCOMPARE(QString::fromStdU16String(fresh.GetAuthor()), QString());
    }

    void aFailedFileDoesNotStopTheOthers()
    {
        qm::test::TempFolder folder;
        const auto good = folder / "good.avi";
        qm::test::WriteFileBytes(good, qm::test::BuildAvi(qm::test::AviRecipe()));
        const auto bad = folder / "not-an-avi.avi";
        qm::test::WriteFileBytes(bad, "plain text, not RIFF");
        // The bad file comes first, so a save that stopped at the first failure would leave the
        // good one unwritten.
        const QStringList paths = {QString::fromStdString(bad.string()),
                                   QString::fromStdString(good.string())};
        Editor e(paths);
        e.dlg->SetTemplate(0, QStringLiteral("Ne"));
        e.Open();
        // "Start!" straight after an edit, before its refresh has had a turn: the edit counts.
        e.Combo(1021)->lineEdit()->end(false);
        // Completes "Ne" to "New". The preview was worked out from "Ne", so the title read at the
        // end shows which text was used.
        e.Combo(1021)->lineEdit()->insert(QStringLiteral("w"));
        e.dlg->OnOK();
        QApplication::processEvents();
        QCOMPARE(e.messages.Shown().size(), 1);
        QVERIFY(e.messages.Shown().first().text.contains(QStringLiteral("not-an-avi.avi")));
        // The message names the files that failed and no others.
        QVERIFY(!e.messages.Shown().first().text.contains(QStringLiteral("good.avi")));
        QVERIFY(e.messages.Shown().first().text.contains(
            QStringLiteral("The other files were written.")));
        QVERIFY(e.dlg->isVisible());
        // A file that is not an AVI has to come through the attempt byte for byte as it was.
        QCOMPARE(qm::test::ReadFileBytes(bad), std::string("plain text, not RIFF"));
        CReelcapctrl fresh;
        fresh.FileName(good);
        QCOMPARE(QString::fromStdU16String(fresh.GetTitle()), QStringLiteral("New"));
    }

    void startAgainWritesOnlyTheFilesNotYetWritten()
    {
        // "{N}{N}{N}" on three files; another program changes the middle one before "Start!".
        qm::test::TempFolder folder;
        QStringList paths;
        for (const char *name : {"one.avi", "two.avi", "three.avi"}) {
            const auto path = folder / name;
            qm::test::AviRecipe recipe;
            // The old comment is short and is repeated by the template, so a file written twice
            // would show: "ab" becomes "ababab", and a second pass would make it 18 letters long.
            recipe.info = {{"ICMT", "ab"}};
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
            paths.append(QString::fromStdString(path.string()));
        }
        Editor e(paths);
        e.dlg->SetTemplate(3, QStringLiteral("{N}{N}{N}"));
        e.Open();
        QCOMPARE(e.Cell(1, 4), QStringLiteral("ababab"));
        {
            CReelcapctrl other;
            other.FileName(paths[1].toStdString());
            // SetTags does not take its arguments in the order of the templates: the sixth one is
            // the comment, as the "x" read back below shows.
            QVERIFY(other.SetTags(u"", u"", u"", u"", u"", u"x", false));
        }
        const auto comment = [&paths](int i) {
            CReelcapctrl fresh;
            fresh.FileName(paths[i].toStdString());
            return QString::fromStdU16String(fresh.GetComment());
        };
        // Covers the two files that the first press writes; "two.avi" is left out because the
        // second press is meant to change it.
        const auto writes = [&folder] {
            // Each write by a file's own copy would change its modification time and
            // size; the list bytes say whether it was written again.
            return qm::test::InfoListBytes(folder / "one.avi") +
                   qm::test::InfoListBytes(folder / "three.avi");
        };

        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Shown().size(), 1);
        QVERIFY(e.messages.Shown().first().text.contains(QStringLiteral("two.avi")));
        QVERIFY(e.dlg->isVisible());
        QCOMPARE(comment(0), QStringLiteral("ababab"));
        // The other program's "x" is still there: the save does not overwrite a file that has
        // changed since the preview read it.
        QCOMPARE(comment(1), QStringLiteral("x"));
        QCOMPARE(comment(2), QStringLiteral("ababab"));
        const std::string written = writes();
        const auto stampOne = std::filesystem::last_write_time(folder / "one.avi");
        // The changed file's row is worked out again from what it holds now; the written
        // rows keep their values, also when a template changes.
        QTRY_COMPARE(e.Cell(1, 4), QStringLiteral("xxx"));
        // Worked out again from the file, this row would now show the text three times over; it
        // stays because the row is done.
        QCOMPARE(e.Cell(0, 4), QStringLiteral("ababab"));
        e.Type(e.Combo(1039)->lineEdit(), QStringLiteral("Ann"));
        // The new Author template reaches only the row still to be written. The first row goes on
        // showing what its file was given.
        QCOMPARE(e.Cell(0, 2), QString());
        QCOMPARE(e.Cell(1, 2), QStringLiteral("Ann"));

        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        // Still the one message from the first press, so the second press had nothing to report.
        QCOMPARE(e.messages.Shown().size(), 1);
        QCOMPARE(e.dlg->result(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(comment(0), QStringLiteral("ababab"));
        // Worked out from the "x" found in the changed file, not from the "ab" read when the
        // dialog opened.
        QCOMPARE(comment(1), QStringLiteral("xxx"));
        QCOMPARE(comment(2), QStringLiteral("ababab"));
        // Both the tag bytes and the time stamp have to stay the same, since writing equal values
        // again would leave the bytes alone but not the time.
        QCOMPARE(writes(), written);
        QCOMPARE(std::filesystem::last_write_time(folder / "one.avi"), stampOne);
    }

    void thePreviewMarksChangedAndClearedCellsAndCountsThem()
    {
        qm::test::TempFolder folder;
        QStringList paths;
        // Two files with the same title and different authors, then one without tags. With the
        // missing file added below, the preview has four rows.
        const std::vector<std::vector<std::pair<std::string, std::string>>> infos = {
            {{"INAM", "T"}, {"IART", "Ann"}}, {{"INAM", "T"}, {"IART", "Bob"}}, {}};
        for (size_t i = 0; i < infos.size(); ++i) {
            const auto path = folder / ("f" + std::to_string(i) + ".avi");
            qm::test::AviRecipe recipe;
            recipe.info = infos[i];
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
            paths.append(QString::fromStdString(path.string()));
        }
        paths.append(QStringLiteral("/missing/gone.avi"));
        // As the main window seeds them: the Authors differ, so that template is empty.
        Editor e(paths);
        e.dlg->SetTemplate(0, QStringLiteral("T"));
        e.dlg->SetTemplate(1, QString());
        e.Open();
        using Change = qm::editor::PreviewModel::CellChange;
        const QAbstractItemModel *model = e.Control<QTableView>(1030)->model();
        // The kind of change is kept beside the text under a role of its own, so it can be read
        // without looking at colours or tooltips.
        const auto change = [model](int row, int column) {
            return static_cast<Change>(
                model->index(row, column).data(qm::editor::PreviewModel::kChangeRole).toInt());
        };
        const auto tip = [model](int row, int column) {
            return model->index(row, column).data(Qt::ToolTipRole).toString();
        };
        struct Case
        {
            int row, column;
            Change change;
            const char *tip;
        };
        // An equal value is Unchanged, also when old and new are both empty as in row 2, column 2.
        // Filling an empty field is Changed with a tooltip of its own, and a row whose file could
        // not be read is Unknown and has no tooltip.
        for (const Case &c : std::initializer_list<Case>{
                 {0, 1, Change::Unchanged, "Unchanged"},
                 {0, 2, Change::Cleared, "Cleared; it was: Ann"},
                 {1, 2, Change::Cleared, "Cleared; it was: Bob"},
                 {2, 1, Change::Changed, "New; it was empty"},
                 {2, 2, Change::Unchanged, "Unchanged"},
                 {3, 1, Change::Unknown, ""},
             }) {
            QCOMPARE(change(c.row, c.column), c.change);
            QCOMPARE(tip(c.row, c.column), QString::fromUtf8(c.tip));
        }
        QCOMPARE(e.Cell(0, 2), QString()); // the cell itself holds what is written
        // The missing file is in the total of 4 but not among the 3 that change. The two cleared
        // ones are the files that lose "Ann" and "Bob".
        QCOMPARE(e.dlg->windowTitle(), QStringLiteral("Quillmark - Edit Tags - 3 of 4 files "
                                                      "change, 2 with cleared values"));

        // The marks follow the templates.
        e.Type(e.Combo(1039)->lineEdit(), QStringLiteral("{N}"));
        // {N} puts the old author back, so the mark for the cleared value disappears.
        QCOMPARE(change(0, 2), Change::Unchanged);
        e.Type(e.Combo(1021)->lineEdit(), QStringLiteral("{N}!"));
        QCOMPARE(change(0, 1), Change::Changed);
        QCOMPARE(tip(0, 1), QStringLiteral("Changed; it was: T"));
        // No author is lost any more, so the second count falls to 0. The first stays at 3, as the
        // new titles alone change every file that could be read.
        QCOMPARE(e.dlg->windowTitle(), QStringLiteral("Quillmark - Edit Tags - 3 of 4 files "
                                                      "change, 0 with cleared values"));
    }

    void startWithACounterOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("From 2000") << 1019 << QStringLiteral("2000")
                                   << QStringLiteral("Enter an integer between 0 and 1024.");
        QTest::newRow("Step 0") << 1020 << QStringLiteral("0")
                                << QStringLiteral("Enter an integer between 1 and 255.");
    }

    void startWithACounterOutOfRangeWritesNothing()
    {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        qm::test::TempFolder folder;
        const auto path = folder / "clip.avi";
        qm::test::AviRecipe recipe;
        recipe.info = {{"INAM", "old"}};
        qm::test::WriteFileBytes(path, qm::test::BuildAvi(recipe));
        const std::string before = qm::test::ReadFileBytes(path);
        Editor e({QString::fromStdString(path.string())});
        e.dlg->SetTemplate(0, QStringLiteral("{C}"));
        e.Open();
        e.Type(e.Edit(id), typed);
        // Typing has already brought up messages of its own. The count is taken here so that the
        // press can be seen to add exactly one.
        const qsizetype shown = e.messages.Shown().size();

        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(e.messages.Shown().size(), shown + 1);
        QCOMPARE(e.messages.Shown().last().text, message);
        QCOMPARE(QApplication::focusWidget(), e.Edit(id));
        QVERIFY(e.dlg->isVisible());
        // The counter is used by the Title template, so a save that went ahead would have changed
        // these bytes.
        QCOMPARE(qm::test::ReadFileBytes(path), before);
        QVERIFY(e.History(QStringLiteral("Title")).isEmpty());

        // Typed and pressed at once, before the refresh has had its turn: one message.
        e.Type(e.Edit(id), QStringLiteral("1"));
        // The field holds a valid 1 at this point, within both ranges, so the bad value typed next
        // is a new mistake and not the old one.
        e.Edit(id)->selectAll();
        // Sent without processing events, so the refresh this edit asks for is still waiting when
        // OnOK runs.
        QTest::keyClicks(e.Edit(id), typed);
        const qsizetype queued = e.messages.Shown().size();
        e.dlg->OnOK();
        QApplication::processEvents();
        // Both OnOK and the waiting refresh could complain about the same value. Just one message
        // may come of it, even after the queue has been worked off.
        QCOMPARE(e.messages.Shown().size(), queued + 1);
        QCOMPARE(qm::test::ReadFileBytes(path), before);
    }

    void cancelStopsTheSaveAndTheMessageCountsWhatWasWrittenAndNotReached()
    {
        // Files on slow storage, so that the save is still at work when Cancel is pressed.
        qm::test::TempFolder folder;
        QStringList paths;
        for (int i = 0; i < 40; ++i) {
            // Two digits in every name, "clip00.avi" to "clip39.avi", let the number in the
            // progress text be matched and compared with the position.
            const auto path =
                folder / QStringLiteral("clip%1.avi").arg(i, 2, 10, QChar(u'0')).toStdString();
            qm::test::WriteFileBytes(path, qm::test::BuildAvi(qm::test::AviRecipe()));
            paths.append(QString::fromStdString(path.string()));
        }
        Editor e(paths);
        e.dlg->SetTemplate(0, QStringLiteral("New"));
        e.Open();
        // Counts on disk, independently of the dialog, how many files carry the new title.
        const auto titled = [&paths] {
            int count = 0;
            for (const QString &path : paths) {
                CReelcapctrl fresh;
                fresh.FileName(path.toStdString());
                count += fresh.GetTitle() == u"New" ? 1 : 0;
            }
            return count;
        };
        // Set after Open(), so that opening the dialog is not slowed down on purpose.
        e.ops.extraOpenDelay = [](const std::filesystem::path &) {
            return std::chrono::milliseconds(40);
        };
        // Once some files are done, the progress window is read and its Cancel pressed; the
        // save runs without returning to the event loop, so the window must answer inside it.
        QString shown;
        // Stays at -1, with an empty text, if the progress window was never caught; the match
        // below then fails.
        int shownPosition = -1;
        QTimer watch;
        watch.setInterval(5);
        // The click on "Start!" does not return until the save is over, so this runs from inside
        // it, when the progress window lets events through.
        connect(&watch, &QTimer::timeout, [&] {
            auto *progress = e.dlg->findChild<CProgressWnd *>();
            // Waits for the second file. The bar stands at 0 with the first one, and by position 1
            // at least one file is surely written.
            if (progress == nullptr || progress->Position() < 1) {
                return;
            }
            // Stopped before the click, because events may be processed again during it and Cancel
            // must be pressed only once.
            watch.stop();
            shown = progress->Text();
            shownPosition = progress->Position();
            auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("2"));
            QVERIFY(cancel != nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        watch.start();
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        // Ends the watch also when Cancel was never pressed, before the later save could bring up
        // another progress window.
        watch.stop();

        static const QRegularExpression kCounted(
            QStringLiteral("^Saving tags… (\\d+) of 40\nclip(\\d\\d)\\.avi$"));
        const QRegularExpressionMatch counted = kCounted.match(shown);
        QVERIFY2(counted.hasMatch(), qPrintable(shown));
        // The count goes with the bar: the file named is the last one done.
        QCOMPARE(counted.captured(1).toInt(), shownPosition + 1);
        // The names count from 0 and the text from 1: at position 1 the window says "2 of 40" and
        // names "clip01.avi".
        QCOMPARE(counted.captured(2).toInt(), shownPosition);
        // Stopped is no success: the dialog stays open, and the message counts the files.
        QVERIFY(e.dlg->isVisible());
        QCOMPARE(e.messages.Shown().size(), 1);
        const QString text = e.messages.Shown().first().text;
        // The two counts are captured and not fixed, because the moment of the Cancel differs from
        // run to run.
        static const QRegularExpression kReport(
            QStringLiteral("^The save was stopped\\.\nFiles written: (\\d+)\nFiles not "
                           "reached: (\\d+)\n\nPress \"Start!\" again to write the files not "
                           "yet written, or close the window\\.$"));
        const QRegularExpressionMatch counts = kReport.match(text);
        QVERIFY2(counts.hasMatch(), qPrintable(text));
        const int written = counts.captured(1).toInt();
        // The number in the message has to agree with the files on disk, not just with what the
        // save believes it did.
        QCOMPARE(written, titled());
        // With 0 or 40 the save would not have been stopped in the middle, and the test would
        // prove nothing.
        QVERIFY2(written >= 1 && written < 40, qPrintable(text));
        // No file failed, so written and not reached together make 40: after 3 written, 37 are
        // left.
        QCOMPARE(counts.captured(2).toInt(), 40 - written);

        // "Start!" again writes the files not reached, and the save is done.
        e.ops.extraOpenDelay = {};
        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        // No further message came up, so the count is still that of the stopped save.
        QCOMPARE(e.messages.Shown().size(), 1);
        QCOMPARE(titled(), 40);
        QCOMPARE(e.dlg->result(), static_cast<int>(QDialog::Accepted));
    }

    void aFileWhoseOldTagsWereNotReadIsNotWrittenFromThem()
    {
        // The preview cannot read the file (it is not there yet); when it appears before
        // "Start!", "{N}" was worked out from nothing and would empty its Title.
        qm::test::TempFolder folder;
        const auto late = folder / "late.avi";
        const auto good = folder / "good.avi";
        qm::test::AviRecipe recipe;
        recipe.info = {{"INAM", "keep"}};
        qm::test::WriteFileBytes(good, qm::test::BuildAvi(recipe));
        // The path of the late file is added while nothing exists there yet; only the good file
        // can be read.
        Editor e({QString::fromStdString(late.string()), QString::fromStdString(good.string())});
        e.dlg->SetTemplate(0, QStringLiteral("{N}!"));
        e.Open();
        // {N} stands for an empty old title here, so only the exclamation mark is left. Written as
        // it is, it would replace "keep".
        QCOMPARE(e.Cell(0, 1), QStringLiteral("!"));
        // The file is now valid and could be written, so its mere presence must not be enough for
        // the save.
        qm::test::WriteFileBytes(late, qm::test::BuildAvi(recipe));
        const std::string before = qm::test::ReadFileBytes(late);

        QTest::mouseClick(e.Control<QPushButton>(1), Qt::LeftButton);
        QCOMPARE(e.messages.Shown().size(), 1);
        const QString text = e.messages.Shown().first().text;
        // The search is for "good" without the extension, so the written file may not be named in
        // any form.
        QVERIFY2(text.contains(QStringLiteral("late.avi")) &&
                     !text.contains(QStringLiteral("good")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("The other files were written.")));
        QVERIFY(e.dlg->isVisible());
        QCOMPARE(qm::test::ReadFileBytes(late), before);
        CReelcapctrl fresh;
        fresh.FileName(good);
        // The good file was read before the save, so its old title goes into the new one.
        QCOMPARE(QString::fromStdU16String(fresh.GetTitle()), QStringLiteral("keep!"));
    }

    void escapeCancelsAndWritesNoFile()
    {
        Editor e({QStringLiteral("/missing/one.avi")});
        e.Open();
        QTest::keyClick(e.Combo(1021)->lineEdit(), Qt::Key_Escape);
        QVERIFY(!e.dlg->isVisible());
        QCOMPARE(e.dlg->result(), static_cast<int>(QDialog::Rejected));
        QVERIFY(e.messages.Shown().isEmpty()); // nothing was tried, so nothing failed
        // Cancel writes no file but records the template in use, here the default for the title.
        QCOMPARE(e.History(QStringLiteral("Title")), L({"{F}"}));
    }
};

QTEST_MAIN(EditTagsDlgTest)
#include "edit_tags_dlg_test.moc"
