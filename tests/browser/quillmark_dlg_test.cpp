// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "browser/gui/quillmark_dlg.h"

#include "browser/gui/dir_tree_ctrl.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kSettings = QStringLiteral("Settings");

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
};

QTEST_MAIN(QuillmarkDlgTest)
#include "quillmark_dlg_test.moc"
