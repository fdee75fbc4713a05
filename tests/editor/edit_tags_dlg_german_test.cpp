// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The edit dialog under a German locale: its captions and its messages come from the
// German translation, its settings keep their fixed names.
#include "common/core/app_translators.h"
#include "editor/core/clearing_question.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

// Runs the edit dialog with the German translation loaded and compares the texts it shows, from
// captions to the warning about unwritten files, with fixed German strings. The locale and the
// translators are set up once, before the first dialog is built, and stay in place until the last
// test has run. Each dialog test builds its own Editor, so settings and recorded messages do not
// pass from one test to the next. The last test needs no dialog: it calls ClearingQuestion
// directly with made-up counts.
class EditTagsDlgGermanTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppTranslators> m_translators;

    struct Editor
    {
        // The services stand above the dialog because members are built in the order of
        // declaration and destroyed in reverse: dlg is handed objects that already exist and goes
        // away before them.
        MemorySettingsStore settings;
        RecordingMessageSink messages;
        CReelcapctrl tagCtrl;
        QString folder = QStringLiteral("/nowhere/");
        CEditTagsDlg dlg{AppServices{settings, messages, tagCtrl, folder}};

        // Controls carry their number as object name, so the number is enough to find them. Check
        // boxes and push buttons both go through QAbstractButton. A missing control, or one of
        // another type, fails all three casts and yields a text with its number, which then shows
        // up in the failed comparison.
        QString Caption(int id) const
        {
            const QObject *control = dlg.findChild<QObject *>(QString::number(id));
            if (const auto *label = qobject_cast<const QLabel *>(control)) {
                return label->text();
            }
            if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
                return button->text();
            }
            if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
                return group->title();
            }
            return QStringLiteral("<no control %1>").arg(id);
        }
    };

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_translators = std::make_unique<AppTranslators>(QLocale(QLocale::German));
        // A failure here makes Qt Test skip the test functions, so a translation that did not load
        // is reported once and not as a row of wrong captions.
        QVERIFY(m_translators->ProgramTranslated());
    }

    void cleanupTestCase() { m_translators.reset(); }

    void captionsAreGerman_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        // The texts are compared as the controls hold them: blanks at the ends count, and an
        // ampersand doubled for display stays doubled.
        const std::pair<int, const char *> rows[] = {
            {1005, "Titel:"},
            {1006, "Autor:"},
            {1007, "Copyright:"},
            {1008, "Kommentar:"},
            {1009, "Kategorie:"},
            {1010, "Genre:"},
            {1031, " Groß-/Kleinschreibung "},
            {1033, " Suchen && Ersetzen"},
            {1025, "Start: "},
            {1024, "Schritt: "},
            {1023, "Stellen: "},
            {1026, "Suchen:"},
            {1028, "Ersetzen:"},
            {1036, "{F} Dateiname"},
            {1018, "{C} Zähler"},
            {1, "Start!"},
        };
        for (const auto &[id, caption] : rows) {
            QTest::addRow("%d", id) << id << QString::fromUtf8(caption);
        }
    }

    void captionsAreGerman()
    {
        QFETCH(int, id);
        QFETCH(QString, caption);
        Editor e;
        QCOMPARE(e.Caption(id), caption);
    }

    void listsAndHeadingsAreGerman()
    {
        Editor e;
        QCOMPARE(e.dlg.windowTitle(), QStringLiteral("Quillmark - Tags bearbeiten"));
        const auto *caseList = e.dlg.findChild<QComboBox *>(QStringLiteral("1048"));
        // Checked before the loop, which would otherwise go through a null pointer.
        QVERIFY(caseList != nullptr);
        QStringList items;
        for (int i = 0; i < caseList->count(); ++i) {
            items.append(caseList->itemText(i));
        }
        // Comparing whole lists also fixes the number and the order of the entries.
        QCOMPARE(items, QStringList({QStringLiteral("Unverändert"), QStringLiteral("alles klein"),
                                     QStringLiteral("ALLES GROSS"),
                                     QStringLiteral("Erster Buchstabe groß"),
                                     QStringLiteral("Jeder Wortanfang Groß")}));
        const QAbstractItemModel *preview =
            e.dlg.findChild<QTableView *>(QStringLiteral("1030"))->model();
        QStringList headings;
        for (int column = 0; column < preview->columnCount(); ++column) {
            headings.append(preview->headerData(column, Qt::Horizontal).toString());
        }
        QCOMPARE(headings, QStringList({QStringLiteral("Dateiname"), QStringLiteral("Titel"),
                                        QStringLiteral("Autor"), QStringLiteral("Copyright"),
                                        QStringLiteral("Kommentar"), QStringLiteral("Kategorie"),
                                        QStringLiteral("Genre")}));
    }

    void unwrittenFilesAreNamedInGerman()
    {
        // Neither file exists: the message counts them in German and gives each reason in
        // German; the history keeps its fixed section names.
        Editor e;
        e.dlg.AddFile(QStringLiteral("/fehlt/eins.avi"));
        e.dlg.AddFile(QStringLiteral("/fehlt/zwei.avi"));
        e.dlg.SetTemplate(0, QStringLiteral("neu"));
        e.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e.dlg));
        e.dlg.OnOK();
        // Gives queued work its turn first, so that a second message would show in the count
        // below.
        QApplication::processEvents();
        QCOMPARE(e.messages.Shown().size(), 1);
        QCOMPARE(
            e.messages.Shown().first().text,
            QStringLiteral("Die Tags dieser 2 Dateien wurden nicht geschrieben:\n"
                           "\n/fehlt/eins.avi\n    Die Datei existiert nicht."
                           "\n/fehlt/zwei.avi\n    Die Datei existiert nicht."
                           "\n\nBeheben Sie die Ursache und klicken Sie erneut auf "
                           "„Start!“, um nur diese Dateien zu schreiben, oder schließen Sie das "
                           "Fenster."));
        QCOMPARE(e.messages.Shown().first().icon, MessageIcon::Warning);
        e.dlg.reject();
        // Closing with reject() stores the settings; looking them up by their English names would
        // fail if section or key were translated.
        QVERIFY(e.settings.Contains(QStringLiteral("Settings"), QStringLiteral("Select 01")));
    }

    void theQuestionBeforeRemovingValuesIsGerman()
    {
        // German field names, German digit grouping, German plurals.
        QCOMPARE(qm::editor::ClearingQuestion({0, 2000, 0, 2000, 0, 0}),
                 QStringLiteral("Autor wird aus 2.000 Dateien entfernt und Kommentar aus 2.000. "
                                "Trotzdem speichern?"));
        // The six counts stand in field order, and fields with 0 are left out. The first field
        // named carries the noun, "1 Datei" here against "2.000 Dateien" above; the later ones
        // give the number alone, and "und" joins the last.
        QCOMPARE(qm::editor::ClearingQuestion({1, 0, 0, 0, 3, 1}),
                 QStringLiteral("Titel wird aus 1 Datei entfernt, Kategorie aus 3 und Genre aus "
                                "1. Trotzdem speichern?"));
    }
};

QTEST_MAIN(EditTagsDlgGermanTest)
#include "edit_tags_dlg_german_test.moc"
