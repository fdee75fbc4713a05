// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/quillmark_dlg.h"

#include "browser/core/edit_seed.h"
#include "browser/gui/dir_tree_ctrl.h"
#include "browser/gui/file_list_ctrl.h"
#include "browser/gui/other_tags_dlg.h"
#include "browser/gui/rename_files_dlg.h"
#include "browser/gui/tags_from_name_dlg.h"
#include "common/core/progress_sink.h"
#include "common/gui/progress_wnd.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/slow_file_ops.h"
#include "undo/core/journaled_batch.h"
#include "undo/core/save_journal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kSettings = QStringLiteral("Settings");

/// An AVI file whose INFO list holds `items` (id, text), written to `path`.
void WriteAvi(const QString &path, const std::vector<std::pair<std::string, std::string>> &items)
{
    qm::test::AviRecipe recipe;
    for (const auto &[id, text] : items) {
        // The closing NUL is added as a string of length one; adding the literal "\0" would add
        // nothing, because a literal is read up to its first NUL. Tests also call this function
        // for a file that exists, to change it behind the window's back.
        recipe.info.emplace_back(id, text + std::string(1, '\0'));
    }
    qm::test::WriteFileBytes(std::filesystem::path(path.toStdString()), qm::test::BuildAvi(recipe));
}

// The merged tags of the Browser fixture's files a.avi, b.avi, c.avi and of all three.
const QStringList kTagsOfA = {QStringLiteral("A"),    QString(), QStringLiteral("C"), QString(),
                              QStringLiteral("Home"), QString()};
const QStringList kTagsOfB = {QStringLiteral("B"),    QString(),
                              QStringLiteral("C"),    QString(),
                              QStringLiteral("Work"), QStringLiteral("Doc")};
const QStringList kTagsOfC = {QStringLiteral("A"), QString(), QString(),
                              QString(),           QString(), QString()};
const QStringList kTagsOfAll = {QStringLiteral(" "), QString(),           QStringLiteral(" "),
                                QString(),           QStringLiteral(" "), QStringLiteral(" ")};

// What "Edit Tag(s)" must seed the editor with when the selection's merge is `shown`.
QStringList SeedsFor(const QStringList &shown)
{
    // The expected templates come from the same function the application has for seeding, so this
    // proves which merge was used and not what a seed looks like. The test of a cancelled editor
    // compares with literal templates.
    QStringList seeds;
    for (int slot = 0; slot < 6; ++slot) {
        seeds.append(qm::browser::SeedTemplate(slot, shown[slot], qm::browser::CurrentLocalYear()));
    }
    return seeds;
}

/// Calls `act` once, as soon as `find` names a visible window: from inside the modal loop of
/// the dialog or menu the caller then opens. The timer must live until that loop has run; it is
/// stopped once `act` has run.
template <typename Find, typename Act>
std::unique_ptr<QTimer> WhenShown(Find find, Act act)
{
    // The timer is handed to the caller, and destroying it ends the polling. The lambda therefore
    // holds the bare pointer, and holds find and act by value, because it runs after this function
    // has returned.
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(5);
    QTimer *timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
        // A find that casts the active window to the type it wants gives null while another window
        // is in front, so the polling simply goes on until the right one appears.
        auto *window = find();
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        // Stopped before act runs: act may wait and so run an event loop of its own, in which a
        // live timer would call it a second time.
        timer->stop();
        act(window);
    });
    poll->start();
    return poll;
}

} // namespace

// Each test opens the real main window on in-memory settings and a message sink that records
// instead of showing. Input goes in as mouse clicks, keys and triggered actions, and the results
// are read from the controls, the settings, the journal and the files. Reads of tags are queued,
// so most checks of the fields retry until the read has run. Modal dialogs block the call that
// opens them, so a timer set up beforehand works them from inside.
class QuillmarkDlgTest : public QObject
{
    Q_OBJECT

private:
    // The dialog is made by Create() and not by the constructor, so a test can store settings
    // first and open the window on them. It is declared last and so is destroyed before the
    // services it was given.
    struct Window
    {
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        // Passes every call on at once, unless a test makes some files slow.
        qm::test::SlowFileOps ops{qm::tagstore::SystemFileOps(), {}};
        // Tag reads go through ops, which is how a delay set there slows down the window's own
        // reading.
        CReelcapctrl tagCtrl{ops};
        // A start value unlike the folders the tests use. The window puts its selected folder
        // here, so a comparison shows whether it did.
        QString folderPath = QStringLiteral("/opt/quillmark/");
        // Each window has a journal folder of its own, so an undo finds no batch of another test.
        // The folder comes before the journal, which needs its path, and is removed after it.
        QTemporaryDir journalFolder;
        qm::undo::SaveJournal journal{journalFolder.path()};
        std::unique_ptr<CQuillmarkDlg> dialog;

        // Builds the window without showing it. It can be called again on the same settings, which
        // is how a restart is played through.
        void Create()
        {
            dialog = std::make_unique<CQuillmarkDlg>(
                AppServices{settings, messages, tagCtrl, folderPath, &journal});
        }
        // Controls carry their number as object name. 1001 is the folder tree, 1002 the file list,
        // 1003 the "Edit Tag(s)" button, 1004 the group box and 1012 the path text. The typed
        // helpers below cast without a check, so a control that changes its class has to be
        // changed here as well.
        QWidget *Control(int id) const { return dialog->findChild<QWidget *>(QString::number(id)); }
        QTableWidget *FileList() const { return static_cast<QTableWidget *>(Control(1002)); }
        CDirTreeCtrl *Tree() const { return static_cast<CDirTreeCtrl *>(Control(1001)); }
        QLineEdit *Field(int id) const { return static_cast<QLineEdit *>(Control(id)); }
        /// Which of the six fields show the grey mark of a tag in which the files differ.
        QList<bool> Marked() const
        {
            QList<bool> marked;
            // The numbers of the six fields have gaps, so they are listed one by one, in the order
            // of the tags. A mark that does not exist and one that is hidden both count as
            // unmarked.
            for (int id : {1021, 1039, 1041, 1042, 1043, 1044}) {
                const auto *mark = Field(id)->findChild<QLabel *>(QStringLiteral("differsMark"));
                marked.append(mark != nullptr && mark->isVisible());
            }
            return marked;
        }
        QStringList Shown() const
        {
            QStringList shown;
            for (int id : {1021, 1039, 1041, 1042, 1043, 1044}) {
                shown.append(Field(id)->text());
            }
            return shown;
        }
        // Changes the selection through the model, with no mouse or key event, so a test can tell
        // the effect of a selection from that of an input. An empty list just clears it.
        void SelectRows(const QList<int> &rows) const
        {
            FileList()->clearSelection();
            for (int row : rows) {
                FileList()->selectionModel()->select(FileList()->model()->index(row, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
            }
            if (!rows.isEmpty()) {
                // The first row becomes the current one, so that a key press afterwards starts
                // from there. NoUpdate keeps this step from altering the selection just made.
                FileList()->selectionModel()->setCurrentIndex(
                    FileList()->model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
            }
        }
        QWidget *FocusAfterTab() const
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget();
        }
        // The point is in the coordinates of the viewport, so a click on it has to be sent to the
        // viewport and not to the table.
        QPoint RowCentre(int row) const
        {
            return FileList()->visualRect(FileList()->model()->index(row, 0)).center();
        }
        /// Presses "Edit Tag(s)" and returns the files and the six templates the editor was
        /// opened with; the editor is then cancelled, or `act` decides what it does.
        std::pair<QStringList, QStringList>
        OpenEditor(const std::function<void(CEditTagsDlg *)> &act = {}) const
        {
            // Filled while click() below is blocked in the editor's modal loop, so it is complete
            // when click() returns. If no editor opens, it stays a pair of empty lists, which the
            // test of a stopped read counts on.
            std::pair<QStringList, QStringList> seen;
            // Polls: the button may read the selection first, and the editor opens after.
            const auto poll = WhenShown(
                [] { return qobject_cast<CEditTagsDlg *>(QApplication::activeModalWidget()); },
                [&seen, act](CEditTagsDlg *editor) {
                    // Taken before act runs, so the result is what the editor was opened with,
                    // whatever act types into it.
                    seen.first = editor->FileNames();
                    for (int slot = 0; slot < 6; ++slot) {
                        seen.second.append(editor->Template(slot));
                    }
                    if (act) {
                        // An act passed in has to see to it that the editor closes, otherwise
                        // click() does not come back.
                        act(editor);
                    } else {
                        editor->reject();
                    }
                });
            static_cast<QPushButton *>(Control(1003))->click();
            return seen;
        }
        /// Makes c.avi slow to open, as on a network share (none: fast again).
        void SlowDownC(std::chrono::milliseconds delay)
        {
            // Replaces the whole rule, so a delay of zero makes c.avi fast again. The other files
            // get no delay in either case, which lets them be read while c.avi is still on its
            // way.
            ops.extraOpenDelay = [delay](const std::filesystem::path &path) {
                return path.filename() == "c.avi" ? qm::test::SlowFileOps::Delay(delay)
                                                  : qm::test::SlowFileOps::Delay(0);
            };
        }
        QString GroupTitle() const { return static_cast<QGroupBox *>(Control(1004))->title(); }
        QStringList ListedNames() const
        {
            QStringList names;
            for (int row = 0; row < FileList()->rowCount(); ++row) {
                // Joins the name and size columns, so "b.avi|1 Mb" checks both at once.
                names.append(FileList()->item(row, 0)->text() + QLatin1Char('|') +
                             FileList()->item(row, 1)->text());
            }
            return names;
        }
    };

    // Sets the length without writing data, which is enough for tests that look at names and sizes
    // only. A failed QVERIFY returns from this function alone: the test is marked as failed but
    // runs on.
    static void Touch(const QString &path, qint64 size = 0)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }

    /// A window open on a folder of three tagged AVI files and one that is not an AVI.
    struct Browser : Window
    {
        QTemporaryDir temp;
        QString folder;

        Browser()
        {
            // The canonical path is used because a temporary folder may be reached through a
            // symbolic link, and the tests compare this text with the folder the window reports.
            // The closing slash is part of the form the window uses.
            folder = QDir(temp.path()).canonicalPath() + QLatin1Char('/');
            WriteAvi(folder + QStringLiteral("a.avi"),
                     {{"INAM", "A"}, {"ICOP", "C"}, {"ISBJ", "Home"}});
            WriteAvi(folder + QStringLiteral("b.avi"),
                     {{"INAM", "B"}, {"ICOP", "C"}, {"ISBJ", "Work"}, {"IGNR", "Doc"}});
            WriteAvi(folder + QStringLiteral("c.avi"), {{"INAM", "A"}});
            // Has to be stored before Create(), so that the window opens on the folder. The files
            // then stand in rows 0, 1 and 2 in the order of their names.
            settings.WriteString(kSettings, QStringLiteral("Last Path"), folder);
            Create();
            dialog->show();
        }
    };

private slots:
    void firstStartOpensCentredPlusOneAtLeastMinimumSize()
    {
        Window w;
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));

        const QFontMetrics metrics(w.dialog->font());
        // Sizes in dialog units become pixels: a quarter of the average character width across and
        // an eighth of the font height down. With a font of 6 by 13, 434 gives 651 and 327 gives
        // 531. Multiplying first keeps the division from losing more than the last fraction.
        const QSize templateSize(434 * metrics.averageCharWidth() / 4, 327 * metrics.height() / 8);
        QRect centred(QPoint(0, 0), templateSize);
        centred.moveCenter(w.dialog->screen()->availableGeometry().center());
        const QRect frame = w.dialog->frameGeometry();
        QCOMPARE(frame.topLeft(), centred.topLeft() + QPoint(1, 1));
        // One is added before the minimum applies. A template 651 wide gives 652 and so opens at
        // 800; one 868 wide opens at 869.
        QCOMPARE(frame.width(), std::max(800, templateSize.width() + 1));
        QCOMPARE(frame.height(), std::max(606, templateSize.height() + 1));

        // The empty "Last Path" selects "Computer", which lists the root folder.
        QCOMPARE(w.Tree()->SelectedItem(), w.Tree()->Model().RootItem());
        // One selection reaches three places: the shared folder path, the saved "Last Path" and
        // the path text, which shows it with the platform's own separators.
        QCOMPARE(w.folderPath, QDir::rootPath());
        QCOMPARE(w.settings.GetString(kSettings, QStringLiteral("Last Path"), QString()),
                 QDir::rootPath());
        QCOMPARE(static_cast<QLabel *>(w.Control(1012))->text(),
                 QDir::toNativeSeparators(QDir::rootPath()));
    }

    void nothingIsWrittenBeforeTheFirstLayout()
    {
        Window w;
        w.Create();
        // Size changes and moves that reach the window before it opens are not recorded.
        QResizeEvent resize(QSize(900, 700), QSize(100, 100));
        // sendEvent delivers at once and needs no window on the screen, so the handlers have
        // certainly run when the keys are checked. A value recorded this early would replace the
        // saved geometry with one the user never chose.
        QCoreApplication::sendEvent(w.dialog.get(), &resize);
        QMoveEvent move(QPoint(40, 50), QPoint(0, 0));
        QCoreApplication::sendEvent(w.dialog.get(), &move);
        QCOMPARE(w.settings.Keys(), QStringList());

        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.dialog->move(30, 40);
        // Once the window is open a move is recorded, which shows that the silence before was no
        // accident. The move comes back through the window system, hence the retry.
        QTRY_COMPARE(w.settings.GetInt(kSettings, QStringLiteral("Position X"), 0), 30);
        QCOMPARE(w.settings.GetInt(kSettings, QStringLiteral("Position Y"), 0), 40);
    }

    void layoutAtAClientWidthOf900()
    {
        Window w;
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.dialog->resize(900, 700);
        QTRY_COMPARE(w.dialog->width(), 900);

        QCOMPARE(w.Control(1001)->geometry(), QRect(10, 40, 290, 650));
        QCOMPARE(w.Control(1002)->geometry(), QRect(310, 40, 580, 460));
        QCOMPARE(w.Control(1021)->width(), 480);
        QCOMPARE(w.Control(1043)->width(), 380);
        QCOMPARE(w.Control(1044)->width(), 380);
        QCOMPARE(w.Control(1003)->geometry(), QRect(790, 630, 90, 45));
        const QTableWidget *list = w.FileList();
        QCOMPARE(list->columnWidth(1), 80);
        // The size column keeps its 80 pixels and the name column takes the rest of the list's
        // 580, less the frame on both sides.
        QCOMPARE(list->columnWidth(0), 580 - 2 * list->frameWidth() - 80);
        // The outer size is recorded, frame included.
        QCOMPARE(w.settings.GetInt(kSettings, QStringLiteral("Size X"), 0),
                 w.dialog->frameGeometry().width());
        QCOMPARE(w.settings.GetInt(kSettings, QStringLiteral("Size Y"), 0),
                 w.dialog->frameGeometry().height());

        // Smaller than the minimum in both directions, so the frame stops at 800 by 606.
        w.dialog->resize(500, 300);
        QCOMPARE(w.dialog->frameGeometry().size(), QSize(800, 606));
    }

    void restoresPlaceAndLastPath()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString base = QDir(temp.path()).canonicalPath();
        QVERIFY(QDir(base).mkpath(QStringLiteral("Videos/Trips")));
        // 1,572,864 bytes are one and a half times 1,048,576. The list shows whole megabytes cut
        // off, not rounded, so this is 1 Mb and the 5 bytes of the next file are 0 Mb.
        Touch(base + QStringLiteral("/Videos/b.avi"), 1'572'864);
        Touch(base + QStringLiteral("/Videos/A.AVI"), 5);
        Touch(base + QStringLiteral("/Videos/.secret.avi"));
        Touch(base + QStringLiteral("/Videos/readme.txt"));

        Window w;
        w.settings.WriteInt(kSettings, QStringLiteral("Position X"), 20);
        w.settings.WriteInt(kSettings, QStringLiteral("Position Y"), 30);
        w.settings.WriteInt(kSettings, QStringLiteral("Size X"), 1000);
        w.settings.WriteInt(kSettings, QStringLiteral("Size Y"), 650);
        // Saved in lower case while the folder on disk is "Videos". The tree still finds it, and
        // the window goes on with the spelling on disk and saves that one.
        w.settings.WriteString(kSettings, QStringLiteral("Last Path"),
                               base + QStringLiteral("/videos/"));
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));

        QCOMPARE(w.dialog->frameGeometry(), QRect(20, 30, 1000, 650));
        const QString folder = base + QStringLiteral("/Videos/");
        QCOMPARE(w.Tree()->GetItemPath(w.Tree()->SelectedItem()), folder);
        QCOMPARE(w.folderPath, folder);
        QCOMPARE(w.settings.GetString(kSettings, QStringLiteral("Last Path"), QString()), folder);
        // The hidden file and the text file are left out, and the suffix counts in capitals too.
        QCOMPARE(w.ListedNames(),
                 QStringList({QStringLiteral("A.AVI|0 Mb"), QStringLiteral("b.avi|1 Mb")}));
    }

    void aMissingLastPathSelectsNothing()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // The folder is never created, so there is nothing to select. The saved path has to
        // survive this: a drive that is absent for one start should not cost the user the place.
        const QString saved = QDir(temp.path()).canonicalPath() + QStringLiteral("/gone/");
        Window w;
        w.settings.WriteString(kSettings, QStringLiteral("Last Path"), saved);
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QVERIFY(!w.Tree()->SelectedItem().isValid());
        QCOMPARE(w.folderPath, saved);
        QCOMPARE(w.FileList()->rowCount(), 0);
        // The path text names the folder the window stands on, not where it started.
        QCOMPARE(static_cast<QLabel *>(w.Control(1012))->text(), QDir::toNativeSeparators(saved));
    }

    void theSizeColumnStaysWholeBesideAVerticalScrollBar()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString many = QDir(temp.path()).canonicalPath() + QStringLiteral("/many/");
        const QString few = QDir(temp.path()).canonicalPath() + QStringLiteral("/few/");
        QVERIFY(QDir().mkpath(many) && QDir().mkpath(few));
        // Eighty rows are more than the window can show at once, so the list needs its vertical
        // scroll bar.
        for (int i = 0; i < 80; ++i) {
            Touch(many + QStringLiteral("clip%1.avi").arg(i, 3, 10, QLatin1Char('0')));
        }
        Touch(few + QStringLiteral("one.avi"));

        Window w;
        w.settings.WriteString(kSettings, QStringLiteral("Last Path"), many);
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QTableWidget *list = w.FileList();
        // The viewport is narrower while the vertical scroll bar shows, so the name column has to
        // give way. The columns must fill the viewport exactly, with nothing left to scroll
        // sideways.
        const auto fits = [list] {
            return list->columnWidth(0) + list->columnWidth(1) == list->viewport()->width() &&
                   list->horizontalScrollBar()->maximum() == 0;
        };
        QCOMPARE(list->rowCount(), 80);
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QTRY_VERIFY(fits());
        QCOMPARE(list->columnWidth(1), 80);

        // Larger and smaller windows, and a folder that needs no scroll bar, fit as well.
        w.dialog->resize(w.dialog->size() + QSize(120, 80));
        QTRY_VERIFY(fits());
        // Going to another folder refills the list at once, so the row count is compared directly.
        // The scroll bar and the column widths settle in later events and are retried.
        QVERIFY(w.Tree()->ExpandToPath(few));
        QCOMPARE(list->rowCount(), 1);
        QTRY_VERIFY(!list->verticalScrollBar()->isVisible());
        QTRY_VERIFY(fits());
        QVERIFY(w.Tree()->ExpandToPath(many));
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QTRY_VERIFY(fits());
    }

    // Opened and closed again and again on the same settings, moved and resized once: every
    // opening finds the place and size the one before left.
    void geometryRoundTripsOverManyOpenings()
    {
        Window w;
        // A key that is not stored reads as -99, which no window in this test has as place or
        // size, so a missing value cannot pass for a real one.
        const auto stored = [&w] {
            return QRect(w.settings.GetInt(kSettings, QStringLiteral("Position X"), -99),
                         w.settings.GetInt(kSettings, QStringLiteral("Position Y"), -99),
                         w.settings.GetInt(kSettings, QStringLiteral("Size X"), -99),
                         w.settings.GetInt(kSettings, QStringLiteral("Size Y"), -99));
        };
        for (int opening = 0; opening < 5; ++opening) {
            const QRect before = stored();
            w.Create();
            w.dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
            QTest::qWait(100); // a window manager frames the window after it is shown
            // The first opening has nothing stored to compare with. From the second on, the window
            // must stand exactly where the last one stood: a frame counted on one side only would
            // make it creep or grow a little at each start.
            if (opening > 0) {
                QCOMPARE(w.dialog->frameGeometry(), before);
            }
            if (opening == 1) {
                // Changed once, in the second opening. The later ones take the new geometry as
                // their starting point, since it is read from the settings afresh each time round.
                w.dialog->resize(w.dialog->size() + QSize(37, 23));
                w.dialog->move(w.dialog->frameGeometry().topLeft() + QPoint(11, 13));
                QTest::qWait(100);
            }
            QCOMPARE(stored(), w.dialog->frameGeometry());
            w.dialog->reject();
            // The window is destroyed before the next round reads the settings, so anything
            // written while closing is part of what that round expects.
            w.dialog.reset();
        }
    }

    void negativePositionOpensMaximized()
    {
        Window w;
        // One negative coordinate is enough; the other three values are left unset.
        w.settings.WriteInt(kSettings, QStringLiteral("Position X"), -8);
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QVERIFY(w.dialog->isMaximized());
        // A maximized window records a negative place, so the next start is maximized too.
        QTRY_COMPARE(w.settings.GetInt(kSettings, QStringLiteral("Position X"), 0), -1);
    }

    void selectingFilesShowsTheirMergedTags()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QCOMPARE(w.folderPath, w.folder);
        QCOMPARE(w.FileList()->rowCount(), 3);

        // Selects a.avi and b.avi. The Ctrl+click that follows takes b.avi out again, so the tags
        // expected are those of a.avi alone.
        w.SelectRows({0, 1});
        QTest::mouseClick(w.FileList()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w.FileList()->visualRect(w.FileList()->model()->index(1, 0)).center());
        // The read waits until the list has handled the click.
        QCOMPARE(w.Shown(), QStringList(6, QString()));
        QTRY_COMPARE(w.Shown(), QStringList({QStringLiteral("A"), QString(), QStringLiteral("C"),
                                             QString(), QStringLiteral("Home"), QString()}));

        // Ctrl+A: all three. An empty value before the first one is overridden (Genre of a),
        // after it the tag differs (Copyright and Genre of c).
        w.FileList()->setFocus();
        QTest::keyClick(w.FileList(), Qt::Key_A, Qt::ControlModifier);
        // The selection changes at once with the key, while the fields follow only when the queued
        // read has run.
        QCOMPARE(w.FileList()->selectionModel()->selectedRows().size(), 3);
        QTRY_COMPARE(w.Shown(), QStringList({QStringLiteral(" "), QString(), QStringLiteral(" "),
                                             QString(), QStringLiteral(" "), QStringLiteral(" ")}));
        QCOMPARE(w.Marked(), QList<bool>({true, false, true, false, true, true}));

        // A click on empty space below the rows clears the selection, and with it the
        // fields: they never show the tags of files no longer selected.
        QTest::mouseClick(w.FileList()->viewport(), Qt::LeftButton, {},
                          QPoint(5, w.FileList()->viewport()->height() - 3));
        // The click lands three pixels above the lower edge of the viewport, well below three
        // rows.
        QCOMPARE(w.FileList()->selectionModel()->selectedRows().size(), 0);
        QTRY_COMPARE(w.Shown(), QStringList(6, QString()));
        QCOMPARE(w.Marked(), QList<bool>(6, false));
    }

    void aTagInWhichTheFilesDifferIsMarkedButAValueOfOneSpaceIsNot()
    {
        // Both files hold an Author of one space; their Titles differ.
        Window w;
        QTemporaryDir temp;
        const QString folder = QDir(temp.path()).canonicalPath() + QLatin1Char('/');
        WriteAvi(folder + QStringLiteral("s1.avi"), {{"INAM", "T"}, {"IART", " "}});
        WriteAvi(folder + QStringLiteral("s2.avi"), {{"INAM", "U"}, {"IART", " "}});
        w.settings.WriteString(kSettings, QStringLiteral("Last Path"), folder);
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QCOMPARE(w.FileList()->rowCount(), 2);

        w.SelectRows({0});
        QTRY_COMPARE(w.Shown()[0], QStringLiteral("T"));
        // An Author of one space looks just like the text a differing tag gets. Only the mark
        // tells the two apart, and here there must be none.
        QCOMPARE(w.Shown()[1], QStringLiteral(" "));
        QCOMPARE(w.Marked(), QList<bool>(6, false));

        w.SelectRows({0, 1});
        QTRY_COMPARE(w.Shown()[0], QStringLiteral(" "));
        QCOMPARE(w.Shown()[1], QStringLiteral(" "));
        // Title and Author now both hold one space, but the Title stands for T and U and is
        // marked, while the Author is a value both files share.
        QCOMPARE(w.Marked(), QList<bool>({true, false, false, false, false, false}));
        const auto *mark = w.Field(1021)->findChild<QLabel *>(QStringLiteral("differsMark"));
        QCOMPARE(mark->text(), QStringLiteral("(different)"));
        // Drawn inside the field, in the grey of a placeholder; the field keeps its text.
        QVERIFY(w.Field(1021)->rect().contains(mark->geometry()));
        // Compared with the field's own palette and not with a fixed colour, so the test holds
        // under any theme.
        QCOMPARE(mark->palette().color(mark->foregroundRole()),
                 w.Field(1021)->palette().color(QPalette::PlaceholderText));
        QCOMPARE(w.Field(1021)->text(), QStringLiteral(" "));
    }

    void aStoppedReadShowsItsMergeAsIncompleteAndNeverSeedsTheEditor()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        // Long enough for the progress window to appear and for the test to stop the read while
        // c.avi is being opened.
        w.SlowDownC(std::chrono::milliseconds(600));
        w.FileList()->setFocus();
        QTest::keyClick(w.FileList(), Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY(w.dialog->findChild<CProgressWnd *>() != nullptr);
        QVERIFY(w.dialog->IsReadingTags());
        QVERIFY(w.dialog->findChild<CProgressWnd *>()->findChild<QPushButton *>(
                    QStringLiteral("2")) != nullptr);
        QTest::qWait(150); // a.avi and b.avi are merged meanwhile; c.avi is still coming
        // Esc stops the read; it does not close the window while a read is under way.
        QTest::keyClick(w.FileList(), Qt::Key_Escape);
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        QVERIFY(w.dialog->isVisible());
        QCOMPARE(w.dialog->findChild<CProgressWnd *>(), nullptr);
        QCOMPARE(w.Shown(), QStringList({QStringLiteral(" "), QString(), QStringLiteral("C"),
                                         QString(), QStringLiteral(" "), QStringLiteral("Doc")}));
        // These values look like any others, so the window has to know that they are incomplete,
        // and the group title and the tooltip have to say so.
        QVERIFY(!w.dialog->ShowsCompleteMerge());
        QVERIFY(w.GroupTitle().contains(QStringLiteral("2 of 3")));
        QVERIFY(!w.Field(1021)->toolTip().isEmpty());

        // "Edit Tag(s)" reads the whole selection first; stopped again, no editor opens.
        const auto stop = WhenShown(
            [] { return qobject_cast<CProgressWnd *>(QApplication::activeModalWidget()); },
            [](CProgressWnd *progress) {
                // Esc goes in a little later, from the loop of the progress window itself. With
                // that window as context the call is dropped if it is destroyed before then.
                QTimer::singleShot(100, progress,
                                   [progress] { QTest::keyClick(progress, Qt::Key_Escape); });
            });
        // Two empty lists mean that no editor came up. The poll inside OpenEditor() does not
        // mistake the progress window for one, since the cast to the editor's class gives null.
        QCOMPARE(w.OpenEditor(), (std::pair<QStringList, QStringList>()));
        QVERIFY(!w.dialog->ShowsCompleteMerge());

        // Read to its end, the merge seeds the editor and the fields are whole again.
        w.SlowDownC(std::chrono::milliseconds(0));
        // The timer that pressed Esc stopped itself after its first window, so this read runs
        // undisturbed.
        const auto [files, seeds] = w.OpenEditor();
        QCOMPARE(files.size(), 3);
        QCOMPARE(seeds, SeedsFor(kTagsOfAll));
        QCOMPARE(w.Shown(), kTagsOfAll);
        QVERIFY(w.dialog->ShowsCompleteMerge());
        QCOMPARE(w.GroupTitle(), QStringLiteral(" Tag Fields "));
        QVERIFY(w.Field(1021)->toolTip().isEmpty());
    }

    void aSelectionChangedDuringAReadStartsItAgain()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QStringList titles;
        // Records each text the Title field takes on. Looking at the field at the end could not
        // show that a wrong value had been there for a moment.
        connect(w.Field(1021), &QLineEdit::textChanged, this,
                [&titles](const QString &text) { titles.append(text); });
        w.SlowDownC(std::chrono::milliseconds(400));
        w.FileList()->setFocus();
        QTest::keyClick(w.FileList(), Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY(w.dialog->findChild<CProgressWnd *>() != nullptr);
        // The selection changes while the read of all three files waits for c.avi. Row 1 is b.avi,
        // which is not slowed down.
        w.SelectRows({1});
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        QCOMPARE(w.Shown(), kTagsOfB);
        QVERIFY(w.dialog->ShowsCompleteMerge());
        // The read of all three gave way: its merge was never shown.
        QCOMPARE(titles, QStringList({QStringLiteral("B")}));
    }

    void keysThatReadAndKeysThatDoNot_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("reads");
        // The test starts on row 0, where Up, Home and PageUp cannot move the selection and are
        // still expected to read. So it is the key that decides here, not a change of row.
        QTest::newRow("Down") << int(Qt::Key_Down) << true;
        QTest::newRow("Up") << int(Qt::Key_Up) << true;
        QTest::newRow("Home") << int(Qt::Key_Home) << true;
        QTest::newRow("End") << int(Qt::Key_End) << true;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << true;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << true;
        QTest::newRow("letter") << int(Qt::Key_B) << true;
        QTest::newRow("digit") << int(Qt::Key_7) << true;
        QTest::newRow("Left") << int(Qt::Key_Left) << false;
        QTest::newRow("Right") << int(Qt::Key_Right) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << false;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << false;
    }

    void keysThatReadAndKeysThatDoNot()
    {
        QFETCH(int, key);
        QFETCH(bool, reads);
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0});
        // The first read must be over before the files change, or the fields could show "Z"
        // without any key.
        QTRY_COMPARE(w.Shown().first(), QStringLiteral("A"));
        // Every file now has another Title: a read, of whatever row, shows it.
        for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
            WriteAvi(w.folder + QString::fromLatin1(name), {{"INAM", "Z"}});
        }
        w.FileList()->setFocus();
        QTest::keyClick(w.FileList(), static_cast<Qt::Key>(key));
        // Runs the read if the key queued one. There is no retry after this, because a key that
        // must not read has to be checked at a fixed moment: waiting for nothing to happen would
        // prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(w.Shown().first() == QStringLiteral("Z"), reads);
    }

    // However the selection changes, the fields end up showing its merge (read after the
    // list has handled the input), and "Edit Tag(s)" seeds the editor from that merge.
    void everySelectionChangeShowsAndSeedsItsOwnTags_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("button"); // a click on row `key`, when not NoButton
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("shown");
        // The columns hold plain int values, so the Qt enumerators are turned into int here, and
        // the short names keep the rows readable.
        const int none = Qt::NoButton;
        const int noMods = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        // Row 0 is a.avi, row 1 b.avi and row 2 c.avi. Down from row 0 therefore selects b.avi and
        // shows its tags.
        QTest::newRow("Down") << 0 << none << int(Qt::Key_Down) << noMods << QList<int>{1}
                              << kTagsOfB;
        QTest::newRow("click") << 0 << int(Qt::LeftButton) << 2 << noMods << QList<int>{2}
                               << kTagsOfC;
        QTest::newRow("right-click")
            << 0 << int(Qt::RightButton) << 1 << noMods << QList<int>{1} << kTagsOfB;
        QTest::newRow("Ctrl+A") << 0 << none << int(Qt::Key_A) << ctrl << QList<int>{0, 1, 2}
                                << kTagsOfAll;
        QTest::newRow("type-ahead")
            << 0 << none << int(Qt::Key_B) << noMods << QList<int>{1} << kTagsOfB;
        QTest::newRow("End") << 0 << none << int(Qt::Key_End) << noMods << QList<int>{2}
                             << kTagsOfC;
        QTest::newRow("Home") << 2 << none << int(Qt::Key_Home) << noMods << QList<int>{0}
                              << kTagsOfA;
        QTest::newRow("Shift+End")
            << 0 << none << int(Qt::Key_End) << shift << QList<int>{0, 1, 2} << kTagsOfAll;
        QTest::newRow("Shift+Home")
            << 2 << none << int(Qt::Key_Home) << shift << QList<int>{0, 1, 2} << kTagsOfAll;
        // Ctrl moves the focus alone, as in any list of several selected items.
        QTest::newRow("Ctrl+Home")
            << 2 << none << int(Qt::Key_Home) << ctrl << QList<int>{2} << kTagsOfC;
        // Tab moves the focus and leaves the selection, so the fields and the editor stay with the
        // file chosen before.
        QTest::newRow("Tab") << 0 << none << int(Qt::Key_Tab) << noMods << QList<int>{0}
                             << kTagsOfA;
    }

    void everySelectionChangeShowsAndSeedsItsOwnTags()
    {
        QFETCH(int, startRow);
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, shown);
        // Each row runs twice: once with the read awaited before the button is pressed, and once
        // with the button pressed right after the input, while the read is still queued.
        for (const bool waitForTheRead : {true, false}) {
            // A new window and new files for each pass, so the second does not profit from tags
            // the first has read.
            Browser w;
            QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
            QTest::mouseClick(w.FileList()->viewport(), Qt::LeftButton, {}, w.RowCentre(startRow));
            // The rows start on 0 or 2 and on no other row, so the tags of a.avi or c.avi are
            // enough here. Waiting for them makes sure that old values are on show when the input
            // comes.
            QTRY_COMPARE(w.Shown(), startRow == 0 ? kTagsOfA : kTagsOfC);

            w.FileList()->setFocus();
            const auto mods = Qt::KeyboardModifiers(modifiers);
            if (button != Qt::NoButton) {
                // For a click the key column holds a row number: a right-click with 1 goes to
                // b.avi.
                QTest::mouseClick(w.FileList()->viewport(), Qt::MouseButton(button), mods,
                                  w.RowCentre(key));
            } else {
                QTest::keyClick(w.FileList(), Qt::Key(key), mods);
            }
            QList<int> rows;
            for (const QModelIndex &index : w.FileList()->selectionModel()->selectedRows()) {
                rows.append(index.row());
            }
            // The model lists selected rows in no promised order, so they are sorted before they
            // are compared.
            std::sort(rows.begin(), rows.end());
            QCOMPARE(rows, selected);
            if (waitForTheRead) {
                QTRY_COMPARE(w.Shown(), shown);
            }
            // Pressed at once, before the queued read has run, the button still seeds the
            // editor from this selection: never from the one shown a moment ago.
            const auto [files, templates] = w.OpenEditor();
            QCOMPARE(files.size(), selected.size());
            QCOMPARE(templates, SeedsFor(shown));
            QCOMPARE(w.Shown(), shown);
        }
    }

    void theFlatEditButtonHasAnOutline()
    {
        Window w;
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        auto *button = static_cast<QPushButton *>(w.Control(1003));
        QVERIFY(button->isFlat());
        // The picture is in device pixels. On a screen with a ratio of 2 the last logical line
        // starts at height - 2, which is why the scale is taken off and not 1.
        const QImage image = button->grab().toImage();
        const QRgb outline = button->palette().color(QPalette::Active, QPalette::Dark).rgb();
        const int x = image.width() / 2;
        const int y = image.height() / 2;
        const qreal scale = image.devicePixelRatio();
        // The middle of each of the four edges must have the dark colour of the palette. Corners
        // are left out, since a style may round them.
        QCOMPARE(image.pixel(x, 0), outline);
        QCOMPARE(image.pixel(x, image.height() - int(scale)), outline);
        QCOMPARE(image.pixel(0, y), outline);
        QCOMPARE(image.pixel(image.width() - int(scale), y), outline);
    }

    void tabMovesBetweenTheTreeTheListAndTheButton()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        // Focus moves only inside an active window, so the window is activated and that is awaited
        // before the first Tab.
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        w.Tree()->setFocus();
        // The ring has three stops: tree, list, button and back to the tree. The tag fields are
        // not in it. Shift+Tab from the tree goes the other way round, to the button.
        QCOMPARE(w.FocusAfterTab(), w.Control(1002));
        QCOMPARE(w.FocusAfterTab(), w.Control(1003));
        QCOMPARE(w.FocusAfterTab(), w.Control(1001));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.Control(1003));
    }

    void aFileThatCannotBeReadIsNamedOnceMarkedAndLeftOutOfTheMerge()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0});
        QTest::keyClick(w.FileList(), Qt::Key_Home);
        QTRY_COMPARE(w.Shown().first(), QStringLiteral("A"));

        QFile bad(w.folder + QStringLiteral("b.avi"));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a RIFF file at all");
        bad.close();
        w.SelectRows({0, 1, 2});
        // SelectRows() made row 0 the current one, so Shift+End spans rows 0 to 2 and leaves all
        // three files selected.
        QTest::keyClick(w.FileList(), Qt::Key_End, Qt::ShiftModifier);
        QTRY_COMPARE(w.messages.Shown().size(), 1);
        // b.avi now holds plain text, so its read fails. It is named in one message, and the read
        // goes on with the other files.
        QVERIFY(w.messages.Shown().first().text.contains(QStringLiteral("b.avi")));
        QCOMPARE(w.messages.Shown().first().icon, MessageIcon::Error);
        // The merge of a.avi and c.avi, which could be read.
        QCOMPARE(w.Shown(), QStringList({QStringLiteral("A"), QString(), QStringLiteral(" "),
                                         QString(), QStringLiteral(" "), QString()}));
        // The icon and tooltip stay on the row as a lasting sign, while the message is shown once.
        // The row of a file that was read has no icon.
        QVERIFY(!w.FileList()->item(1, 0)->icon().isNull());
        QVERIFY(w.FileList()->item(1, 0)->toolTip().contains(QStringLiteral("cannot be read")));
        QVERIFY(w.FileList()->item(0, 0)->icon().isNull());

        // Moving on through the list names it no more.
        for (const QList<int> &rows : {QList<int>{1}, QList<int>{0, 1}, QList<int>{1}}) {
            w.SelectRows(rows);
            // Gives the queued read time to run, so that a second message would have arrived
            // before the count is checked.
            QTest::qWait(20);
        }
        QCOMPARE(w.messages.Shown().size(), 1);
        // Row 1 alone is selected at the end and cannot be read, so there is nothing to merge and
        // all six fields are empty.
        QCOMPARE(w.Shown(), QStringList(6));

        // A file deleted meanwhile is named once too; F5 lists the folder again, keeping the
        // names that remain selected, and names a broken file anew.
        QVERIFY(QFile::remove(w.folder + QStringLiteral("c.avi")));
        // c.avi is gone from the disk but still has its row, since the list has not been read
        // again. Its read fails and is named, and the fields show a.avi alone.
        w.SelectRows({0, 2});
        QTRY_COMPARE(w.messages.Shown().size(), 2);
        QVERIFY(w.messages.Shown().last().text.contains(QStringLiteral("c.avi")));
        QCOMPARE(w.Shown(), kTagsOfA);
        // Both files have been named already, so this selection adds no message and the fields go
        // empty.
        w.SelectRows({1, 2});
        QTRY_COMPARE(w.Shown(), QStringList(6));
        QCoreApplication::processEvents(); // the read's progress window comes and goes first
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        // F5 also forgets which files were named: b.avi is still broken and gives the third
        // message. c.avi is no longer in the folder and loses its row, which leaves row 1 as the
        // selection.
        QTest::keyClick(w.FileList(), Qt::Key_F5);
        QTRY_COMPARE(w.messages.Shown().size(), 3);
        QCOMPARE(w.ListedNames(),
                 QStringList({QStringLiteral("a.avi|0 Mb"), QStringLiteral("b.avi|0 Mb")}));
        QList<int> selected;
        for (const QModelIndex &index : w.FileList()->selectionModel()->selectedRows()) {
            selected.append(index.row());
        }
        QCOMPARE(selected, QList<int>({1}));
        QVERIFY(w.messages.Shown().last().text.contains(QStringLiteral("b.avi")));
    }

    void editTagsSeedsTheEditorAndCancelReadsNothing()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0, 1});
        QTest::keyClick(w.FileList(), Qt::Key_Home, Qt::ShiftModifier);
        QTRY_COMPARE(w.Shown().first(), QStringLiteral(" "));

        QStringList files;
        QStringList templates;
        // A timer of zero fires in the next event loop that runs, and that is the editor's own,
        // because the merge is already complete and the editor opens at once. It has to be set
        // before the click, which does not return until the editor closes.
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<CEditTagsDlg *>(QApplication::activeModalWidget());
            QVERIFY(editor != nullptr);
            files = editor->FileNames();
            for (int slot = 0; slot < 6; ++slot) {
                templates.append(editor->Template(slot));
            }
            // Closes the editor and lets the click below return, after which the two lists can be
            // compared.
            editor->reject();
        });
        static_cast<QPushButton *>(w.Control(1003))->click();
        QCOMPARE(files, QStringList({w.folder + QStringLiteral("a.avi"),
                                     w.folder + QStringLiteral("b.avi")}));
        // A tag in which the files differ gets a template of its own: "{F}" for the Title and
        // "Movie" for the Category. A value both files share, such as "C", is passed on, and so is
        // "Doc", which only b.avi holds.
        QCOMPARE(templates,
                 QStringList({QStringLiteral("{F}"), QString(), QStringLiteral("C"), QString(),
                              QStringLiteral("Movie"), QStringLiteral("Doc")}));
        // Cancelled: no read follows, so a file changed meanwhile still shows the old merge.
        WriteAvi(w.folder + QStringLiteral("b.avi"), {{"INAM", "A"}});
        // Would run a read if one had been queued. b.avi now has the Title "A" like a.avi, so a
        // read would show "A" and not the space that marks a difference.
        QCoreApplication::processEvents();
        QCOMPARE(w.Shown().first(), QStringLiteral(" "));
    }

    void filesWrittenByAFailedSaveShowTheirNewTagsAfterEsc()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0, 2});
        QTRY_COMPARE(w.Shown().first(), QStringLiteral("A"));

        const QString c = w.folder + QStringLiteral("c.avi");
        QFile file(c);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes are kept so that c.avi can be put back whole before the editor closes.
        const QByteArray original = file.readAll();
        file.close();
        w.OpenEditor([&](CEditTagsDlg *editor) {
            QLineEdit *title = editor->findChild<QComboBox *>(QStringLiteral("1021"))->lineEdit();
            // Typing then replaces the seeded template instead of adding to it.
            title->selectAll();
            QTest::keyClicks(title, QStringLiteral("Holiday"));
            QTest::qWait(50); // the preview follows the typed template
            // c.avi is no AVI file while "Start!" runs: a.avi is written, c.avi is not.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a RIFF file");
            file.close();
            editor->findChild<QPushButton *>(QStringLiteral("1"))->click();
            // The one message is about the save that failed in part. The editor stays open after
            // it, so the user can still correct something.
            QCOMPARE(w.messages.Shown().size(), 1);
            QVERIFY(editor->isVisible());
            // c.avi is a sound file again before the window reads the tags. Otherwise that read
            // would fail as well and add a message of its own, and the count at the end would not
            // be 1.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(original);
            file.close();
            // Closes the editor as if cancelled. The main window must still read again, because
            // a.avi was written.
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        // a.avi now holds "Holiday", c.avi still "A": the Title differs.
        QTRY_COMPARE(w.Shown().first(), QStringLiteral(" "));
        QCOMPARE(w.messages.Shown().size(), 1);
    }

    void startInTheEditorWritesAndTheTagsAreReadAgain()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0, 1});
        // The current row is 0, the first of the two selected, and both files are still selected
        // after this key, as the differing Title shows.
        QTest::keyClick(w.FileList(), Qt::Key_Home, Qt::ShiftModifier);
        QTRY_COMPARE(w.Shown().first(), QStringLiteral(" "));

        // The merge is on show already, so the editor opens without a read and this timer fires
        // inside its loop.
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<CEditTagsDlg *>(QApplication::activeModalWidget());
            QVERIFY(editor != nullptr);
            auto *title = editor->findChild<QComboBox *>(QStringLiteral("1021"));
            QVERIFY(title != nullptr);
            title->setEditText(QStringLiteral("Holiday"));
            QTest::qWait(100); // the preview follows the template once the edit is handled
            auto *start = editor->findChild<QPushButton *>(QStringLiteral("1"));
            QVERIFY(start != nullptr);
            start->click();
        });
        static_cast<QPushButton *>(w.Control(1003))->click();
        QTRY_COMPARE(w.Shown().first(), QStringLiteral("Holiday"));
        QCOMPARE(w.Shown()[2], QStringLiteral("C"));
    }

    void shiftF10OpensTheFileListMenuBesideTheCurrentRow()
    {
        // The Menu key is Qt's own; Shift+F10 is the other key a keyboard user reaches for.
        Browser w;
        w.SelectRows({2});
        QCoreApplication::processEvents(); // the selection's read, whose window would close a menu
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        w.FileList()->setFocus();
        // The menu is expected beside the current row, which SelectRows() set to row 2. Its place
        // is turned into screen coordinates, because a popup reports its own position in those.
        const QRect row = w.FileList()->visualRect(w.FileList()->currentIndex());
        const QPoint rowCentre = w.FileList()->viewport()->mapToGlobal(row.center());

        QStringList items;
        QPoint shownAt;
        const auto poll = WhenShown(
            [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
            [&](QMenu *menu) {
                for (const QAction *action : menu->actions()) {
                    // Separators have no text, so a dash takes their place and the order and
                    // grouping of the menu are checked together.
                    items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
                }
                // The position is read while the menu is still open, and closing it lets the key
                // press below return.
                shownAt = menu->pos();
                menu->close();
            });
        QTest::keyClick(w.FileList(), Qt::Key_F10, Qt::ShiftModifier);
        // The timer stops itself only when it has found the menu, so a stopped timer proves that
        // the key opened one.
        QVERIFY(!poll->isActive());
        QCOMPARE(items, (QStringList{
                            QStringLiteral("&Other Tags…"), QStringLiteral("&Rename Files…"),
                            QStringLiteral("Tags from File &Name…"),
                            QStringLiteral("&Export Tags…"), QStringLiteral("-"),
                            QStringLiteral("Undo Last Save"), QStringLiteral("Clear Undo History…"),
                            QStringLiteral("&About Quillmark...")}));
        // Beside the row: at its middle, moved left only as far as the screen's edge asks.
        QCOMPARE(shownAt.y(), rowCentre.y());
        // The menu may be moved left to stay on the screen, so its x has a range: not to the right
        // of the row's middle and not to the left of the list.
        QVERIFY2(shownAt.x() <= rowCentre.x() &&
                     shownAt.x() >= w.FileList()->mapToGlobal(QPoint(0, 0)).x(),
                 qPrintable(QStringLiteral("%1 %2").arg(shownAt.x()).arg(rowCentre.x())));
    }

    void exportTagsSavesTheSelectedFilesAsCsv_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("spoilB");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("message");
        // The table starts with the UTF-8 byte order mark. It is a literal of its own because a
        // hex escape takes in every hex digit that follows: joined to "File", the last escape
        // would swallow the F.
        const QByteArray header = "\xEF\xBB\xBF"
                                  "File,Title,Author,Copyright,Comment,Category,Genre\r\n";
        // A line holds the file name and the six tags, so "a.avi,A,,C,,Home," has an empty Author,
        // Comment and Genre. The suffix .csv is added to a name typed without one.
        QTest::newRow("two files, suffix added")
            << QList<int>{0, 2} << false << QStringLiteral("tags") << QStringLiteral("tags.csv")
            << header + "a.avi,A,,C,,Home,\r\nc.avi,A,,,,,\r\n"
            << QString();
        // The table names its files from its own folder, so that it travels with them.
        QTest::newRow("table in another folder")
            << QList<int>{0, 2} << false << QStringLiteral("sub/t.csv")
            << QStringLiteral("sub/t.csv") << header + "../a.avi,A,,C,,Home,\r\n../c.avi,A,,,,,\r\n"
            << QString();
        QTest::newRow("unreadable file left out and named")
            << QList<int>{0, 1} << true << QStringLiteral("t.csv") << QStringLiteral("t.csv")
            << header + "a.avi,A,,C,,Home,\r\n"
            << QStringLiteral("b.avi: ");
        // An empty table means that no file may be there afterwards.
        QTest::newRow("nothing readable: nothing saved")
            << QList<int>{1} << true << QStringLiteral("t.csv") << QStringLiteral("t.csv")
            << QByteArray() << QStringLiteral("the table was not saved");
        // The suffix is compared without regard to case, so a table cannot be saved under the name
        // of a video file.
        QTest::newRow("a video's name is refused")
            << QList<int>{0} << false << QStringLiteral("new.AVI") << QStringLiteral("new.AVI")
            << QByteArray() << QStringLiteral("\"new.AVI\" is the name of a video");
    }

    void exportTagsSavesTheSelectedFilesAsCsv()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, spoilB);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QByteArray, table);
        QFETCH(QString, message);
        Browser w;
        // Made for each row, though only one saves into it: the file dialog needs the folder to be
        // there.
        QVERIFY(QDir(w.folder).mkdir(QStringLiteral("sub")));
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QAction *exportTags = w.dialog->findChild<QAction *>(QStringLiteral("exportTagsAction"));
        QVERIFY(exportTags != nullptr);
        QVERIFY(w.FileList()->actions().contains(exportTags));
        QCOMPARE(w.FileList()->contextMenuPolicy(), Qt::ActionsContextMenu);
        // With nothing selected there is nothing to export, so the action is off until the
        // selection changes.
        QVERIFY(!exportTags->isEnabled());
        if (spoilB) {
            WriteAvi(w.folder + QStringLiteral("b.avi"), {});
            QFile bad(w.folder + QStringLiteral("b.avi"));
            QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bad.write("not a RIFF file at all");
        }
        w.SelectRows(rows);
        QVERIFY(exportTags->isEnabled());
        // The selection's own read runs first (and names an unreadable file itself).
        QCoreApplication::processEvents();
        // The read of the selection may already have named b.avi. Counting from here leaves that
        // message out and finds only what the export says.
        const qsizetype before = w.messages.Shown().size();

        QString startFolder;
        const auto poll =
            WhenShown([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                      [&](QFileDialog *dialog) {
                          startFolder = dialog->directory().absolutePath() + QLatin1Char('/');
                          dialog->selectFile(typed);
                          // QFileDialog has accept() as a protected member, while in QDialog it is
                          // public. The call is virtual, so the file dialog's own version runs all
                          // the same.
                          static_cast<QDialog *>(dialog)->accept(); // as the Save button does
                      });
        exportTags->trigger();
        QCOMPARE(startFolder, w.folder);
        QFile file(w.folder + saved);
        // The file exists exactly when a table is expected, so a refused or empty export must not
        // leave even an empty file.
        QCOMPARE(file.exists(), !table.isEmpty());
        if (!table.isEmpty()) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), table);
        }
        // An export that goes well says nothing, and one with something to report says it in a
        // single message.
        QCOMPARE(w.messages.Shown().size(), before + (message.isEmpty() ? 0 : 1));
        if (!message.isEmpty()) {
            QVERIFY2(w.messages.Shown().last().text.contains(message),
                     qPrintable(w.messages.Shown().last().text));
        }
    }

    void otherTagsOpensOnTheSelectionsItems()
    {
        Browser w;
        // The files change after the window has opened but before they are selected, so the first
        // read already finds the new items.
        WriteAvi(w.folder + QStringLiteral("a.avi"), {{"INAM", "A"}, {"ICRD", "2024"}});
        WriteAvi(w.folder + QStringLiteral("b.avi"),
                 {{"INAM", "B"}, {"ICRD", "2024"}, {"IKEY", "k"}});
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QAction *otherTags = w.dialog->findChild<QAction *>(QStringLiteral("otherTagsAction"));
        QVERIFY(otherTags != nullptr);
        QVERIFY(w.FileList()->actions().contains(otherTags));
        QVERIFY(!otherTags->isEnabled());
        w.SelectRows({0, 1});
        QVERIFY(otherTags->isEnabled());

        QStringList items;
        const auto poll = WhenShown(
            [] { return qobject_cast<COtherTagsDlg *>(QApplication::activeModalWidget()); },
            [&items](COtherTagsDlg *dialog) {
                const auto *list = dialog->findChild<QTableWidget *>(QStringLiteral("itemList"));
                for (int row = 0; row < list->rowCount(); ++row) {
                    // Joins the name and value columns, so each line of the expected list checks a
                    // whole row.
                    items.append(list->item(row, 0)->text() + u'|' + list->item(row, 1)->text());
                }
                dialog->reject();
            });
        otherTags->trigger();
        // Date is 2024 in both files and shows as that value. Keywords is in b.avi alone, so the
        // row says that it is missing in one.
        QCOMPARE(items, QStringList({QStringLiteral("Date|2024"),
                                     QStringLiteral("Keywords|(differs: missing in 1 file)")}));
    }

    void otherTagsStartGoesThroughTheJournaledSave()
    {
        Browser w;
        WriteAvi(w.folder + QStringLiteral("a.avi"), {{"INAM", "A"}, {"ICRD", "2024"}});
        WriteAvi(w.folder + QStringLiteral("b.avi"), {{"INAM", "B"}, {"ICRD", "1999"}});
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0, 1});
        // Runs the read of the selection now, so that its progress window does not get in the way
        // of the dialog.
        QCoreApplication::processEvents();
        const auto poll = WhenShown(
            [] { return qobject_cast<COtherTagsDlg *>(QApplication::activeModalWidget()); },
            [](COtherTagsDlg *dialog) {
                dialog->findChild<QComboBox *>(QStringLiteral("itemBox"))
                    ->setEditText(QStringLiteral("Date"));
                dialog->findChild<QLineEdit *>(QStringLiteral("templateEdit"))
                    ->setText(QStringLiteral("2024"));
                // Starts the save directly. The dialog's loop ends with it, which lets the
                // trigger() below return.
                dialog->OnStart();
            });
        w.dialog->findChild<QAction *>(QStringLiteral("otherTagsAction"))->trigger();
        // One batch, of the file whose value changes, that "Undo Last Save" can take back.
        QString error;
        // The journal is read from disk, so this shows what a later undo would find and not what
        // the window believes it wrote.
        const qm::undo::JournalScan scan = w.journal.Scan(error);
        QCOMPARE(scan.batches.size(), 1);
        QCOMPARE(scan.batches[0].info.summary, QStringLiteral("Date=\"2024\""));
        // a.avi has the Date 2024 already, so only b.avi, which had 1999, is in the batch. A batch
        // that is marked as ended ran to its close.
        QCOMPARE(scan.batches[0].fileCount, 1);
        QVERIFY(scan.batches[0].ended);
        // The fields show the selection's tags read again.
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        QVERIFY(w.dialog->ShowsCompleteMerge());
    }

    void tagsFromNameIsOneSaveThatUndoTakesBack()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        // Compares the bytes of the INFO lists and not just the decoded tags, so the undo has to
        // restore the list exactly as it was stored. The rest of the file is left out of the
        // comparison.
        const auto lists = [&w] {
            std::vector<std::string> all;
            for (const char *name : {"a.avi", "b.avi"}) {
                all.push_back(
                    qm::test::InfoListBytes((w.folder + QLatin1StringView(name)).toStdString()));
            }
            return all;
        };
        const std::vector<std::string> oldLists = lists();
        QAction *fromName = w.dialog->findChild<QAction *>(QStringLiteral("tagsFromNameAction"));
        QVERIFY(!fromName->isEnabled());
        w.SelectRows({0, 1});
        QVERIFY(fromName->isEnabled());
        QCoreApplication::processEvents();
        const auto poll = WhenShown(
            [] { return qobject_cast<CTagsFromNameDlg *>(QApplication::activeModalWidget()); },
            [](CTagsFromNameDlg *dialog) {
                // The pattern is one field and nothing else, so the whole name without its suffix
                // goes into it: "a" for a.avi and "b" for b.avi.
                dialog->findChild<QComboBox *>(QStringLiteral("patternBox"))
                    ->setEditText(QStringLiteral("{Genre}"));
                dialog->OnStart();
            });
        fromName->trigger();
        QString error;
        const qm::undo::JournalScan scan = w.journal.Scan(error);
        QCOMPARE(scan.batches.size(), 1);
        QCOMPARE(scan.batches[0].info.summary, QStringLiteral("from name: {Genre}"));
        QCOMPARE(scan.batches[0].fileCount, 2);
        // Genre is taken from each name; every other field keeps its value.
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        const auto tagsOf = [&w](const char *name) {
            QString why;
            // A read that fails gives six empty tags instead of stopping the test here, and the
            // comparisons below then report it.
            return qm::common::ReadTagTexts(w.tagCtrl, w.folder + QLatin1StringView(name), why)
                .value_or(TagTexts{});
        };
        const TagTexts a = tagsOf("a.avi");
        QCOMPARE(QStringList(a.begin(), a.end()),
                 QStringList({QStringLiteral("A"), QString(), QStringLiteral("C"), QString(),
                              QStringLiteral("Home"), QStringLiteral("a")}));
        // Slot 5 is the Genre. b.avi had "Doc" there, so an existing value is replaced too and the
        // undo has something to bring back.
        QCOMPARE(tagsOf("b.avi")[5], QStringLiteral("b"));

        // The undo asks before it writes, and the recorded answer from here on is Yes.
        w.messages.SetAnswer(true);
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        QTest::keyClick(w.FileList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.messages.Asked().size(), 1);
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        QCOMPARE(lists(), oldLists);
    }

    // The list is sorted by name: after a rename, and after its undo, the same files stay
    // selected under the names they have now, and the fields show their tags.
    void renamedFilesStaySelectedUnderTheirNamesThroughUndo()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QAction *rename = w.dialog->findChild<QAction *>(QStringLiteral("renameFilesAction"));
        QVERIFY(rename != nullptr && w.FileList()->actions().contains(rename));
        QVERIFY(!rename->isEnabled());
        w.SelectRows({0, 1});
        QVERIFY(rename->isEnabled());
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        // Kept to show that neither the renaming nor its undo touches the contents of the file.
        const std::string bytesOfA =
            qm::test::ReadFileBytes((w.folder + QStringLiteral("a.avi")).toStdString());
        // Reads the selection as names. Row numbers would not do, because the renamed files move
        // from rows 0 and 1 to the end of the sorted list.
        const auto selected = [&w] {
            return static_cast<CFileListCtrl *>(w.FileList())->SelectedNames();
        };
        const auto poll = WhenShown(
            [] { return qobject_cast<CRenameFilesDlg *>(QApplication::activeModalWidget()); },
            [](CRenameFilesDlg *dialog) {
                // "a.avi" becomes "z A.avi", which sorts after "c.avi".
                dialog->findChild<QComboBox *>(QStringLiteral("templateBox"))
                    ->setEditText(QStringLiteral("z {Title}"));
                dialog->OnStart();
            });
        rename->trigger();
        QCOMPARE(w.messages.Shown().size(), 0);
        // Still three rows: the new names have replaced the old ones and do not stand beside them.
        QCOMPARE(w.ListedNames().size(), 3);
        QCOMPARE(selected(), QStringList({QStringLiteral("z A.avi"), QStringLiteral("z B.avi")}));
        QVERIFY(!QFile::exists(w.folder + QStringLiteral("a.avi")));
        // A rename changes no byte of the file.
        QCOMPARE(qm::test::ReadFileBytes((w.folder + QStringLiteral("z A.avi")).toStdString()),
                 bytesOfA);
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        // The Titles of the two files are still A and B, so the field shows the mark of a
        // difference, read from the files under their new names.
        QCOMPARE(w.Shown().first(), QStringLiteral(" "));
        QString error;
        QCOMPARE(w.journal.Scan(error).batches.size(), 1);
        // The batch is kept as a renaming, and the undo question below words itself accordingly.
        QCOMPARE(w.journal.Scan(error).batches[0].info.kind, qm::undo::BatchKind::Rename);

        w.messages.SetAnswer(true);
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        QTest::keyClick(w.FileList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.messages.Asked().size(), 1);
        const QString question = w.messages.Asked()[0].text;
        QVERIFY2(question.startsWith(QStringLiteral("Undo the renaming of ")),
                 qPrintable(question));
        // The question shows each name as it is now and the name it gets back, so the arrow points
        // from new to old.
        QVERIFY2(question.contains(QStringLiteral("\nz A.avi \u2192 a.avi")), qPrintable(question));
        QCOMPARE(selected(), QStringList({QStringLiteral("a.avi"), QStringLiteral("b.avi")}));
        QCOMPARE(qm::test::ReadFileBytes((w.folder + QStringLiteral("a.avi")).toStdString()),
                 bytesOfA);
        // The tags of the files under their old names are read again.
        QTRY_VERIFY(!w.dialog->IsReadingTags());
        QVERIFY(w.dialog->ShowsCompleteMerge());
    }

    void theUndoQuestionNamesAnImportAndOnlyTheFilesThatChange()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        // An import (as quillmark-cli writes one) that gives a.avi a new Title and leaves
        // c.avi as it was.
        QList<qm::common::BatchItem> items;
        for (const char *name : {"a.avi", "c.avi"}) {
            const QString path = w.folder + QLatin1StringView(name);
            // The function passed in works out the six new tags of one file. It starts from the
            // old ones and changes at most the Title, so the other five stay as they are.
            items.append(qm::common::PlanItem(
                w.tagCtrl, path, int(items.size()),
                [](int, const QString &, const qm::common::OldTagSource &old, QString &) {
                    TagTexts values;
                    for (int k = 0; k < 6; ++k) {
                        values[size_t(k)] = old(k);
                    }
                    // c.avi has the Title "A" and no Category and keeps its Title. a.avi has the
                    // same Title but the Category "Home", so it gets "Imported". That leaves one
                    // file that changes and one that does not.
                    values[0] = values[0] == QStringLiteral("A") && values[4].isEmpty()
                                    ? values[0]
                                    : QStringLiteral("Imported");
                    return std::optional<TagTexts>(values);
                }));
        }
        NoProgress none;
        // Written straight into the window's journal, without the window taking part. Ctrl+Z must
        // find it there just as it would find a batch left by another program.
        const qm::undo::JournaledBatch batch = qm::undo::ApplyJournaledBatch(
            w.journal, {qm::undo::BatchKind::Import, QStringLiteral("import tags.csv"), 0}, items,
            w.tagCtrl, none);
        // Each file has a result, also the one in which nothing changed.
        QCOMPARE(batch.results.size(), 2);

        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        QTest::keyClick(w.FileList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.messages.Asked().size(), 1);
        const QString question = w.messages.Asked()[0].text;
        QVERIFY2(question.startsWith(QStringLiteral("Undo the import of ")), qPrintable(question));
        // The question gives the value that comes back, "A", and not the "Imported" that is in the
        // file now.
        QVERIFY2(question.contains(QStringLiteral("\na.avi: Title \"A\"")), qPrintable(question));
        // Undoing would leave c.avi as it is, so naming it would only mislead.
        QVERIFY2(!question.contains(QStringLiteral("c.avi")), qPrintable(question));
    }

    void undoLastSaveShowsWhatItRestoresAsksOnceAndReadsTheTagsAgain()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QStringList menu;
        // These are the actions of the window itself. The menu of the file list holds further ones
        // that work on the selection.
        for (const QAction *action : w.dialog->actions()) {
            menu.append(action->text());
        }
        QCOMPARE(menu, QStringList({QStringLiteral("Undo Last Save"),
                                    QStringLiteral("Clear Undo History…"),
                                    QStringLiteral("&About Quillmark...")}));
        w.SelectRows({0, 1, 2});
        QTRY_COMPARE(w.Shown(), kTagsOfAll);
        // Whole files are compared where nothing may be written at all, and the INFO lists alone
        // where the old tags have to come back.
        const auto bytes = [&w](const char *name) {
            return qm::test::ReadFileBytes((w.folder + QLatin1StringView(name)).toStdString());
        };
        const auto lists = [&w] {
            std::vector<std::string> all;
            for (const char *name : {"a.avi", "b.avi", "c.avi"}) {
                all.push_back(
                    qm::test::InfoListBytes((w.folder + QLatin1StringView(name)).toStdString()));
            }
            return all;
        };
        // Taken before the save, as the state the undo has to reach again.
        const std::vector<std::string> oldLists = lists();

        // The editor's "Start!" is journaled. It takes Genre "Doc" from b.avi (the files
        // differ there), which is asked first.
        w.messages.SetAnswer(true);
        QTimer::singleShot(0, [] {
            auto *editor = qobject_cast<CEditTagsDlg *>(QApplication::activeModalWidget());
            QVERIFY(editor != nullptr);
            editor->findChild<QComboBox *>(QStringLiteral("1021"))
                ->setEditText(QStringLiteral("Holiday"));
            QTest::qWait(100); // the preview follows the template once the edit is handled
            editor->findChild<QPushButton *>(QStringLiteral("1"))->click();
        });
        static_cast<QPushButton *>(w.Control(1003))->click();
        QTRY_COMPARE(w.Shown().first(), QStringLiteral("Holiday"));
        // One question, about the Genre that is lost. The sink is then cleared, so the counts that
        // follow concern the undo alone.
        QCOMPARE(w.messages.Asked().size(), 1);
        w.messages.Clear();
        w.messages.SetAnswer(false);
        const std::string savedB = bytes("b.avi");

        // Asked once, answered No: nothing changes.
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        QTest::keyClick(w.FileList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.messages.Asked().size(), 1);
        const QString question = w.messages.Asked()[0].text;
        QVERIFY2(question.startsWith(QStringLiteral("Undo the save of ")), qPrintable(question));
        // The values each file gets back, not the templates of the save.
        QVERIFY2(!question.contains(QStringLiteral("Title=")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("\nb.avi: Title \"B\"")), qPrintable(question));
        // The answer was No, so b.avi must be the same to the last byte as it was after the save.
        QCOMPARE(bytes("b.avi"), savedB);

        w.messages.SetAnswer(true);
        QTest::keyClick(w.FileList(), Qt::Key_Z, Qt::ControlModifier);
        // The second press asks anew, which makes two. The No before did not use up the batch.
        QCOMPARE(w.messages.Asked().size(), 2);
        QTRY_COMPARE(w.Shown(), kTagsOfAll);
        QCOMPARE(w.messages.Shown().size(), 0);
        // All three lists are back byte for byte, including the Genre of b.avi that the save had
        // taken away.
        QCOMPARE(lists(), oldLists);

        // Nothing older to undo: said so, nothing asked.
        w.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.dialog.get()));
        QTest::keyClick(w.FileList(), Qt::Key_Z, Qt::ControlModifier);
        // The count of questions stays at two, because the journal has no batch left that could be
        // undone.
        QCOMPARE(w.messages.Asked().size(), 2);
        QCOMPARE(w.messages.Shown().size(), 1);
        QCOMPARE(w.messages.Shown()[0].text, QStringLiteral("There is no save to undo."));
    }

    // The journal keeps old tags: "Clear Undo History…" deletes it once the user says yes,
    // and never the journal of a save still at work, which it names.
    void clearUndoHistoryAsksThenDeletesAndNamesJournalsInUse()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        auto *clear = w.dialog->findChild<QAction *>(QStringLiteral("clearUndoHistoryAction"));
        QVERIFY(clear != nullptr);
        QVERIFY(w.FileList()->actions().contains(clear));
        // With no journal in the folder the action asks nothing and only says that there is
        // nothing to delete.
        clear->trigger();
        QCOMPARE(w.messages.Asked().size(), 0);
        QCOMPARE(w.messages.Shown().size(), 1);
        QCOMPARE(w.messages.Shown()[0].text, QStringLiteral("The undo history is empty."));

        QString error;
        // What Begin() returns is dropped at once, so these two journals are no longer in use. The
        // third is held in a variable and counts as a save at work until the end of the test.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(
                w.journal.Begin({qm::undo::BatchKind::Save, QStringLiteral("done"), 0}, 0, error));
        }
        const auto running =
            w.journal.Begin({qm::undo::BatchKind::Save, QStringLiteral("running"), 0}, 0, error);
        QVERIFY(running);
        const QDir folder(w.journalFolder.path());
        // Counts the journal files in the folder, so the checks see what is on disk and not what
        // the window reports.
        const auto journals = [&folder] {
            return folder.entryList({QStringLiteral("*.qmj")}, QDir::Files).size();
        };
        QCOMPARE(journals(), 3);

        // Asked, answered No (the default): nothing is deleted.
        w.messages.Clear();
        clear->trigger();
        QCOMPARE(w.messages.Asked().size(), 1);
        // Three journals exist but the question speaks of two, because the one in use is not going
        // to be deleted.
        QVERIFY2(w.messages.Asked()[0].text.startsWith(
                     QStringLiteral("Delete the undo history of 2 batches?\n")),
                 qPrintable(w.messages.Asked()[0].text));
        QCOMPARE(journals(), 3);

        w.messages.SetAnswer(true);
        clear->trigger();
        QCOMPARE(w.messages.Asked().size(), 2);
        // The two finished journals are gone, and the next line makes sure that the one left is
        // the one still held.
        QCOMPARE(journals(), 1);
        QVERIFY(QFile::exists(running->FileName()));
        QCOMPARE(w.messages.Shown().size(), 1);
        // A warning and not an error: the deletion did what it could, and the text names the batch
        // it had to leave, the third one begun.
        QCOMPARE(w.messages.Shown()[0].icon, MessageIcon::Warning);
        QVERIFY2(w.messages.Shown()[0].text.contains(
                     QStringLiteral("Batch 3: a save still at work holds its journal.")),
                 qPrintable(w.messages.Shown()[0].text));
    }
};

// Supplies main() and runs the private slots as tests. The moc output has to be included after the
// class, as it refers to the definition above.
QTEST_MAIN(QuillmarkDlgTest)
#include "quillmark_dlg_test.moc"
