// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// The edit dialog's "Start!" and `quillmark-cli set` write the same values: for each row of a
// table of templates and settings, one copy of the files is saved through the dialog and
// another through the tool, and every tag of every file is compared.
#include "common/core/field_table.h"
#include "editor/gui/edit_tags_dlg.h"
#include "tagstore/reelcap_ctrl.h"
#include "tests/support/avi_builder.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/recording_message_sink.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace {

using Templates = std::array<QString, 6>;

// Feeds one ParityCase to two save paths and compares the tags they leave behind. MakeFiles writes
// identical files into two folders; SaveThroughDialog turns the case into stored settings and
// drives the dialog in this process, while SaveThroughCli turns it into arguments for a separate
// process. ReadAll then reads both sets back through the same kind of control, so a difference
// comes from saving, not from reading. Arrays of six share one field order throughout, the index
// being what SetTemplate, FieldAt and the tag set take.
struct ParityCase
{
    Templates templates;
    int counterFrom = 1;
    int counterStep = 1;
    int counterDigits = 1;
    int caseMode = 0;
    std::array<bool, 6> applyTo{true, false, false, false, false, false};
    QString search;
    QString replace;
};

// The order has to match the numbers stored as "Case Change": mode 4 goes to the dialog as 4 and
// to the tool as "words".
const char *const kCaseNames[] = {"unchanged", "lower", "upper", "first", "words"};

// The files of one side: the same names and tags on both sides.
QStringList MakeFiles(const qm::test::TempFolder &folder)
{
    // x.avi has no tags at all, and "Road trip {2}.avi" has braces in its name that resemble a
    // template placeholder.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
        files = {
            {"clip one.avi", {{"INAM", "Old title"}, {"IART", "Ann Lee"}, {"ICMT", "a note"}}},
            {"Second-Clip.avi", {{"ISBJ", "Cartoon"}, {"IGNR", "Drama"}}},
            {"x.avi", {}},
            {"Road trip {2}.avi", {{"INAM", "road"}, {"ICOP", "\xC2\xA9 1999 Bob"}}},
        };
    QStringList paths;
    for (const auto &[name, info] : files) {
        qm::test::AviRecipe recipe;
        recipe.info = info;
        qm::test::WriteFileBytes(folder / name, qm::test::BuildAvi(recipe));
        paths.append(QString::fromStdString((folder / name).string()));
    }
    return paths;
}

QList<Templates> ReadAll(const QStringList &paths)
{
    QList<Templates> all;
    CReelcapctrl tagCtrl;
    for (const QString &path : paths) {
        tagCtrl.FileName(path.toStdString());
        const qm::tagstore::TagSet tags = tagCtrl.GetTags();
        Templates values;
        for (int k = 0; k < 6; ++k) {
            values[static_cast<size_t>(k)] = QString::fromStdU16String(tags[k]);
        }
        all.append(values);
    }
    return all;
}

void SaveThroughDialog(const ParityCase &c, const QStringList &paths)
{
    MemorySettingsStore settings;
    const QString s = QStringLiteral("Settings");
    settings.WriteInt(s, QStringLiteral("Counter From"), c.counterFrom);
    settings.WriteInt(s, QStringLiteral("Counter Step"), c.counterStep);
    // This setting counts from zero, unlike the tool's option: three digits are stored as 2 but
    // passed as 3.
    settings.WriteInt(s, QStringLiteral("Counter Digits"), c.counterDigits - 1);
    settings.WriteInt(s, QStringLiteral("Case Change"), c.caseMode);
    for (int k = 0; k < 6; ++k) {
        // The key has a two-digit number counted from 1, so k = 0 gives "Select 01" and k = 5
        // gives "Select 06".
        settings.WriteInt(s, QStringLiteral("Select %1").arg(k + 1, 2, 10, QChar(u'0')),
                          c.applyTo[static_cast<size_t>(k)] ? 1 : 0);
    }
    settings.WriteString(s, QStringLiteral("Search"), c.search);
    settings.WriteString(s, QStringLiteral("Replace"), c.replace);
    RecordingMessageSink messages;
    // An empty template removes values, which the dialog asks about first; the tool writes.
    messages.SetAnswer(true);
    CReelcapctrl tagCtrl;
    QString folder;
    CEditTagsDlg dlg(AppServices{settings, messages, tagCtrl, folder});
    for (const QString &path : paths) {
        dlg.AddFile(path);
    }
    for (int k = 0; k < 6; ++k) {
        dlg.SetTemplate(k, c.templates[static_cast<size_t>(k)]);
    }
    dlg.show();
    QApplication::processEvents();
    dlg.OnOK();
    // A message recorded as shown is a failure; the conditional keeps first() off an empty list if
    // the macro evaluates its text on success too.
    QVERIFY2(messages.Shown().isEmpty(),
             qPrintable(messages.Shown().isEmpty() ? QString() : messages.Shown().first().text));
    QCOMPARE(dlg.result(), static_cast<int>(QDialog::Accepted));
}

void SaveThroughCli(const ParityCase &c, const QStringList &paths)
{
    QStringList arguments = {QStringLiteral("set")};
    QStringList applyTo;
    for (int k = 0; k < 6; ++k) {
        const QString key = QString::fromLatin1(qm::common::FieldAt(k).key);
        arguments << QStringLiteral("--") + key << c.templates[static_cast<size_t>(k)];
        if (c.applyTo[static_cast<size_t>(k)]) {
            applyTo.append(key);
        }
    }
    arguments << QStringLiteral("--counter-from") << QString::number(c.counterFrom)
              << QStringLiteral("--counter-step") << QString::number(c.counterStep)
              << QStringLiteral("--counter-digits") << QString::number(c.counterDigits)
              << QStringLiteral("--case") << QString::fromLatin1(kCaseNames[c.caseMode]);
    if (!applyTo.isEmpty()) {
        arguments << QStringLiteral("--apply-to") << applyTo.join(u',');
    }
    // The tool refuses an empty search text, so both options are left out together when there is
    // none.
    if (!c.search.isEmpty()) {
        arguments << QStringLiteral("--search") << c.search << QStringLiteral("--replace")
                  << c.replace;
    }
    arguments += paths;
    QProcess cli;
    // The list reaches the program without a shell, so spaces, braces and empty templates arrive
    // as single arguments.
    cli.start(QStringLiteral(QM_CLI_PATH), arguments);
    // False after 60 seconds, and also when the program could not be started.
    QVERIFY(cli.waitForFinished(60'000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
}

} // namespace

// Lets QtTest store the struct in a data column; it stands outside the unnamed namespace because
// the macro specializes a Qt template.
Q_DECLARE_METATYPE(ParityCase)

class GuiCliParityTest : public QObject
{
    Q_OBJECT

private slots:
    void sameValuesFromBothPaths_data()
    {
        // The column name must equal the variable name given to QFETCH.
        QTest::addColumn<ParityCase>("c");
        const auto row = [](const char *name, ParityCase c) { QTest::newRow(name) << c; };
        // Takes at most six UTF-8 texts; fields without one stay empty.
        const auto t = [](std::initializer_list<const char *> texts) {
            Templates templates;
            size_t k = 0;
            for (const char *text : texts) {
                templates[k++] = QString::fromUtf8(text);
            }
            return templates;
        };
        ParityCase defaults;
        defaults.templates = t({"{F}", "{N}", "\xC2\xA9 2026", "{N}", "Movie", "{N}"});
        row("the dialog's own defaults", defaults);
        ParityCase counters;
        // The empty third template brings up the dialog's question about removing values, which
        // the preset answer confirms.
        counters.templates = t({"{C} - {F}", "{N1-3}", "", "{F2-5}", "{N}", "x{C}y"});
        counters.counterFrom = 7;
        counters.counterStep = 3;
        counters.counterDigits = 3;
        row("counters and ranges", counters);
        ParityCase rules;
        rules.templates = t({"{F} {N}", "{N}", "{N}", "Clip of {F}", "{N}", "{N2-}"});
        rules.caseMode = 4;
        rules.applyTo = {true, false, false, true, false, false};
        rules.search = QStringLiteral("Clip");
        rules.replace = QStringLiteral("Film");
        row("case and search on chosen fields", rules);
        ParityCase upper;
        // The range runs far past the longest name here, 17 characters with its extension.
        upper.templates = t({"{F1-100}", "{N}", "{N}", "{N}", "{N}", "{N}"});
        upper.caseMode = 2;
        upper.applyTo = {true, true, true, true, true, true};
        // 1024 and 255 are the highest values the tool accepts for these two options.
        upper.counterFrom = 1024;
        upper.counterStep = 255;
        row("every field upper case, counter limits", upper);
    }

    void sameValuesFromBothPaths()
    {
        QFETCH(ParityCase, c);
        qm::test::TempFolder dialogFolder;
        qm::test::TempFolder cliFolder;
        const QStringList dialogFiles = MakeFiles(dialogFolder);
        const QStringList cliFiles = MakeFiles(cliFolder);
        // Both sides must start out equal, or the comparison after saving would prove nothing.
        QCOMPARE(ReadAll(dialogFiles), ReadAll(cliFiles));
        const QList<Templates> before = ReadAll(dialogFiles);

        SaveThroughDialog(c, dialogFiles);
        SaveThroughCli(c, cliFiles);
        const QList<Templates> dialogValues = ReadAll(dialogFiles);
        QCOMPARE(dialogValues, ReadAll(cliFiles));
        // Two saves that both did nothing would also agree, so the values must have changed as
        // well.
        QVERIFY(dialogValues != before);
    }
};

QTEST_MAIN(GuiCliParityTest)
#include "gui_cli_parity_test.moc"
