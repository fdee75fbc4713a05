// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli in the user's language: its help, usage errors and reports follow the locale,
// while option names, JSON keys and the tab-separated output for scripts do not.
#include "tests/cli/cli_fixture.h"

#include <QRegularExpression>

namespace qm::cli::test {
namespace {

/// The environment of a user whose locale variables are `variables` ("NAME=value"), with no
/// other locale variable set.
QProcessEnvironment Locale(std::initializer_list<const char *> variables)
{
    QProcessEnvironment environment = EnglishEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const char *variable : variables) {
        const QString text = QString::fromLatin1(variable);
        const qsizetype equals = text.indexOf(u'=');
        environment.insert(text.left(equals), text.mid(equals + 1));
    }
    return environment;
}

const QString kGermanUnknownCommand =
    QStringLiteral("quillmark-cli: unbekannter Befehl „frob“.\n"
                   "„quillmark-cli --help“ liefert weitere Informationen.\n");
const QString kEnglishUnknownCommand =
    QStringLiteral("quillmark-cli: unknown command 'frob'.\nTry 'quillmark-cli --help'.\n");

TEST_F(CliTest, TheLanguageFollowsTheLocale)
{
    struct Case
    {
        const char *name;
        QProcessEnvironment environment;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"LANG German", Locale({"LANG=de_DE.UTF-8"}), kGermanUnknownCommand},
        {"LC_ALL before LANG", Locale({"LC_ALL=de_AT.UTF-8", "LANG=en_GB.UTF-8"}),
         kGermanUnknownCommand},
        {"LANGUAGE list, German first", Locale({"LANGUAGE=de:en", "LANG=en_US.UTF-8"}),
         kGermanUnknownCommand},
        // English is the source language: a user who puts it first gets it, not the German
        // further down the list.
        {"LANGUAGE list, English first", Locale({"LANGUAGE=en:de", "LANG=de_DE.UTF-8"}),
         kEnglishUnknownCommand},
        {"no translation for French", Locale({"LANG=fr_FR.UTF-8"}), kEnglishUnknownCommand},
        {"C", Locale({"LANG=C"}), kEnglishUnknownCommand},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = Cli(L({"frob"}), c.environment);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.expected);
    }
}

TEST_F(CliTest, GermanHelpKeepsTheOptionNames)
{
    const RunResult run = Cli(L({"--help"}), Locale({"LANG=de_DE.UTF-8"}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Aufruf: quillmark-cli show [--json] [--all] "
                                                  "[--read-encoding CP] DATEI|LISTE...\n")))
        << run.out.toStdString();
    const RunResult english = Cli(L({"--help"}));
    // Every option of the English help is in the German one, and each line fits a terminal
    // of 80 columns where the English one does.
    static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
    for (const QRegularExpressionMatch &m : option.globalMatch(english.out)) {
        EXPECT_TRUE(run.out.contains(m.captured())) << m.captured().toStdString();
    }
    for (const QString &line : run.out.split(u'\n')) {
        EXPECT_TRUE(line.size() < 80 || line.startsWith(QStringLiteral("Beispiel: ")))
            << line.toStdString();
    }
}

TEST_F(CliTest, GermanReportsKeepWhatScriptsRead)
{
    const QProcessEnvironment german = Locale({"LANG=de_DE.UTF-8"});
    const QByteArray before = Bytes(kTagged);

    const RunResult set = Cli(L({"set", "--comment", "neu", "tagged.avi", "fehlt.avi"}), german);
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_EQ(set.err, QStringLiteral("quillmark-cli: Datei fehlt.avi nicht gefunden\n"
                                      "1 Datei geschrieben, 1 fehlgeschlagen.\n"));
    EXPECT_NE(Bytes(kTagged), before);

    const RunResult dry =
        Cli(L({"set", "--title", "x", "--dry-run", "tagged.avi", kBraces.toUtf8().constData()}),
            german);
    EXPECT_EQ(dry.err,
              QStringLiteral("Probelauf: 2 Dateien in der Vorschau, nichts geschrieben.\n"));
    // Piped: the header line and the JSON keys are the fixed ones.
    EXPECT_TRUE(dry.out.startsWith(
        QStringLiteral("file\ttitle\tauthor\tcopyright\tcomment\tcategory\tgenre\n")))
        << dry.out.toStdString();
    // JSON is for programs: the whole run is in English, its reasons too.
    Write(QStringLiteral("notes.avi"), "just some text, not a video\n");
    const RunResult json = Cli(L({"show", "--json", "notes.avi", "tagged.avi"}), german);
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"title\": \"the long road\"")))
        << json.out.toStdString();
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"comment\": \"neu\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"error\": \"This is not an AVI video file.\"")))
        << json.out.toStdString();
    EXPECT_EQ(json.err,
              QStringLiteral("quillmark-cli: notes.avi: This is not an AVI video file.\n"));
}

} // namespace
} // namespace qm::cli::test
