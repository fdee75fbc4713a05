// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/quillmark_dlg.h"

#include "browser/gui/dir_tree_ctrl.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString kSettings = QStringLiteral("Settings");

/// An AVI file whose INFO list holds `items` (id, text), written to `path`.
void WriteAvi(const QString &path, const std::vector<std::pair<std::string, std::string>> &items)
{
    qm::test::AviRecipe recipe;
    for (const auto &[id, text] : items) {
        recipe.info.emplace_back(id, text + std::string(1, '\0'));
    }
    qm::test::WriteFileBytes(std::filesystem::path(path.toStdString()), qm::test::BuildAvi(recipe));
}

} // namespace

class QuillmarkDlgTest : public QObject
{
    Q_OBJECT

private:
    struct Window
    {
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folderPath = QStringLiteral("/opt/quillmark/");
        std::unique_ptr<CQuillmarkDlg> dialog;

        void Create()
        {
            dialog = std::make_unique<CQuillmarkDlg>(
                AppServices{settings, messages, tagCtrl, folderPath});
        }
        QWidget *Control(int id) const { return dialog->findChild<QWidget *>(QString::number(id)); }
        QTableWidget *FileList() const { return static_cast<QTableWidget *>(Control(1002)); }
        CDirTreeCtrl *Tree() const { return static_cast<CDirTreeCtrl *>(Control(1001)); }
        QLineEdit *Field(int id) const { return static_cast<QLineEdit *>(Control(id)); }
        QStringList Shown() const
        {
            QStringList shown;
            for (int id : {1021, 1039, 1041, 1042, 1043, 1044}) {
                shown.append(Field(id)->text());
            }
            return shown;
        }
        void SelectRows(const QList<int> &rows) const
        {
            FileList()->clearSelection();
            for (int row : rows) {
                FileList()->selectionModel()->select(FileList()->model()->index(row, 0),
                                                     QItemSelectionModel::Select |
                                                         QItemSelectionModel::Rows);
            }
            if (!rows.isEmpty()) {
                FileList()->selectionModel()->setCurrentIndex(
                    FileList()->model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
            }
        }
        QStringList ListedNames() const
        {
            QStringList names;
            for (int row = 0; row < FileList()->rowCount(); ++row) {
                names.append(FileList()->item(row, 0)->text() + QLatin1Char('|') +
                             FileList()->item(row, 1)->text());
            }
            return names;
        }
    };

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
            folder = QDir(temp.path()).canonicalPath() + QLatin1Char('/');
            WriteAvi(folder + QStringLiteral("a.avi"),
                     {{"INAM", "A"}, {"ICOP", "C"}, {"ISBJ", "Home"}});
            WriteAvi(folder + QStringLiteral("b.avi"),
                     {{"INAM", "B"}, {"ICOP", "C"}, {"ISBJ", "Work"}, {"IGNR", "Doc"}});
            WriteAvi(folder + QStringLiteral("c.avi"), {{"INAM", "A"}});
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
        const QSize templateSize(434 * metrics.averageCharWidth() / 4, 327 * metrics.height() / 8);
        QRect centred(QPoint(0, 0), templateSize);
        centred.moveCenter(w.dialog->screen()->availableGeometry().center());
        const QRect frame = w.dialog->frameGeometry();
        QCOMPARE(frame.topLeft(), centred.topLeft() + QPoint(1, 1));
        QCOMPARE(frame.width(), std::max(800, templateSize.width() + 1));
        QCOMPARE(frame.height(), std::max(606, templateSize.height() + 1));

        // The empty "Last Path" selects "Computer", which lists the root folder.
        QCOMPARE(w.Tree()->SelectedItem(), w.Tree()->Model().RootItem());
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
        QCoreApplication::sendEvent(w.dialog.get(), &resize);
        QMoveEvent move(QPoint(40, 50), QPoint(0, 0));
        QCoreApplication::sendEvent(w.dialog.get(), &move);
        QCOMPARE(w.settings.Keys(), QStringList());

        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.dialog->move(30, 40);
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
        QCOMPARE(list->columnWidth(0), 580 - 2 * list->frameWidth() - 80);
        // The outer size is recorded, frame included.
        QCOMPARE(w.settings.GetInt(kSettings, QStringLiteral("Size X"), 0),
                 w.dialog->frameGeometry().width());
        QCOMPARE(w.settings.GetInt(kSettings, QStringLiteral("Size Y"), 0),
                 w.dialog->frameGeometry().height());

        w.dialog->resize(500, 300);
        QCOMPARE(w.dialog->frameGeometry().size(), QSize(800, 606));
    }

    void restoresPlaceAndLastPath()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString base = QDir(temp.path()).canonicalPath();
        QVERIFY(QDir(base).mkpath(QStringLiteral("Videos/Trips")));
        Touch(base + QStringLiteral("/Videos/b.avi"), 1'572'864);
        Touch(base + QStringLiteral("/Videos/A.AVI"), 5);
        Touch(base + QStringLiteral("/Videos/.secret.avi"));
        Touch(base + QStringLiteral("/Videos/readme.txt"));

        Window w;
        w.settings.WriteInt(kSettings, QStringLiteral("Position X"), 20);
        w.settings.WriteInt(kSettings, QStringLiteral("Position Y"), 30);
        w.settings.WriteInt(kSettings, QStringLiteral("Size X"), 1000);
        w.settings.WriteInt(kSettings, QStringLiteral("Size Y"), 650);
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
        QCOMPARE(w.ListedNames(),
                 QStringList({QStringLiteral("A.AVI|0 Mb"), QStringLiteral("b.avi|1 Mb")}));
    }

    void aMissingLastPathSelectsNothing()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString saved = QDir(temp.path()).canonicalPath() + QStringLiteral("/gone/");
        Window w;
        w.settings.WriteString(kSettings, QStringLiteral("Last Path"), saved);
        w.Create();
        w.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        QVERIFY(!w.Tree()->SelectedItem().isValid());
        QCOMPARE(w.folderPath, saved);
        QCOMPARE(w.FileList()->rowCount(), 0);
    }

    void negativePositionOpensMaximized()
    {
        Window w;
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
        QCOMPARE(w.FileList()->selectionModel()->selectedRows().size(), 3);
        QTRY_COMPARE(w.Shown(), QStringList({QStringLiteral(" "), QString(), QStringLiteral(" "),
                                             QString(), QStringLiteral(" "), QStringLiteral(" ")}));

        // A click on empty space below the rows reads nothing.
        QTest::mouseClick(w.FileList()->viewport(), Qt::LeftButton, {},
                          QPoint(5, w.FileList()->viewport()->height() - 3));
        QCoreApplication::processEvents();
        QCOMPARE(w.Shown().first(), QStringLiteral(" "));
    }

    void keysThatReadAndKeysThatDoNot_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("reads");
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
        w.FileList()->setFocus();
        QTest::keyClick(w.FileList(), static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
        QCOMPARE(!w.Shown().first().isEmpty(), reads);
    }

    void aFileThatCannotBeReadIsNamedAndTheFieldsStay()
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
        QTest::keyClick(w.FileList(), Qt::Key_End, Qt::ShiftModifier);
        QTRY_COMPARE(w.messages.Shown().size(), 1);
        QVERIFY(w.messages.Shown().first().text.contains(QStringLiteral("b.avi")));
        QCOMPARE(w.messages.Shown().first().icon, MessageIcon::Error);
        QCOMPARE(w.Shown().first(), QStringLiteral("A"));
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
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<CEditTagsDlg *>(QApplication::activeModalWidget());
            QVERIFY(editor != nullptr);
            files = editor->FileNames();
            for (int slot = 0; slot < 6; ++slot) {
                templates.append(editor->Template(slot));
            }
            editor->reject();
        });
        static_cast<QPushButton *>(w.Control(1003))->click();
        QCOMPARE(files, QStringList({w.folder + QStringLiteral("a.avi"),
                                     w.folder + QStringLiteral("b.avi")}));
        QCOMPARE(templates,
                 QStringList({QStringLiteral("{F}"), QString(), QStringLiteral("C"), QString(),
                              QStringLiteral("Movie"), QStringLiteral("Doc")}));
        // Cancelled: no read follows, so a file changed meanwhile still shows the old merge.
        WriteAvi(w.folder + QStringLiteral("b.avi"), {{"INAM", "A"}});
        QCoreApplication::processEvents();
        QCOMPARE(w.Shown().first(), QStringLiteral(" "));
    }

    void startInTheEditorWritesAndTheTagsAreReadAgain()
    {
        Browser w;
        QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
        w.SelectRows({0, 1});
        QTest::keyClick(w.FileList(), Qt::Key_Home, Qt::ShiftModifier);
        QTRY_COMPARE(w.Shown().first(), QStringLiteral(" "));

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
};

QTEST_MAIN(QuillmarkDlgTest)
#include "quillmark_dlg_test.moc"
