// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli's command line, read in process: argument lists to the command and options
// they ask for, or to the exact usage error; and the command table the parser, main() and
// --help share.
#include "app/cli/cli_command_table.h"
#include "app/cli/cli_options.h"
#include "common/core/field_table.h"
#include "tests/support/string_list.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>
#include <string>
#include <vector>

namespace qm::cli {
namespace {

using qm::test::L;

/// The parsed options in a few words: the command, its operands, then only what differs from
/// a command line that gives no options.
std::string Describe(const CliOptions &options)
{
    if (options.request == CliRequest::Help) {
        return "help";
    }
    if (options.request == CliRequest::Version) {
        return "version";
    }
    QStringList words{QString(options.command->name)};
    words.append(QLatin1Char('[') + options.inputs.join(u',') + QLatin1Char(']'));
    const auto add = [&words](bool on, const char *word) {
        if (on) {
            words.append(QString::fromUtf8(word));
        }
    };
    add(options.json, "json");
    add(options.dryRun, "dry-run");
    add(options.noUndo, "no-undo");
    add(options.encoding == qm::tagstore::TagEncoding::Windows1252, "windows-1252");
    if (!options.output.isEmpty()) {
        words.append(QStringLiteral("output=") + options.output);
    }
    if (options.batch != 0) {
        words.append(QStringLiteral("batch=%1").arg(options.batch));
    }
    const qm::editor::ExpansionSettings &settings = options.settings;
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        if (settings.templates[field] != QLatin1StringView("{N}")) {
            words.append(QString::fromLatin1(qm::common::FieldAt(field).key) + u'=' +
                         settings.templates[field]);
        }
    }
    QString apply;
    for (bool on : settings.applyCaseAndReplace) {
        apply += on ? u'1' : u'0';
    }
    if (apply.contains(u'1')) {
        words.append(QStringLiteral("apply=") + apply);
    }
    if (settings.caseMode != qm::editor::CaseMode::Unchanged) {
        words.append(QStringLiteral("case=%1").arg(int(settings.caseMode)));
    }
    if (!settings.searchText.isEmpty()) {
        words.append(QStringLiteral("search=%1/%2").arg(settings.searchText, settings.replaceText));
    }
    if (settings.counterFrom != 1 || settings.counterStep != 1 || settings.counterDigits != 1) {
        words.append(QStringLiteral("counter=%1/%2/%3")
                         .arg(settings.counterFrom)
                         .arg(settings.counterStep)
                         .arg(settings.counterDigits));
    }
    return words.join(u' ').toStdString();
}

/// What the arguments come to: Describe() of the options, or "error: " and the message.
std::string Outcome(const QStringList &arguments)
{
    const ParsedCommandLine parsed = ParseCliArguments(arguments);
    return parsed.options ? Describe(*parsed.options) : "error: " + parsed.usageError.toStdString();
}

struct Case
{
    QStringList arguments;
    const char *outcome;
};

TEST(CliOptionsTest, ArgumentListsGiveTheirCommandOrTheirError)
{
    const std::vector<Case> cases = {
        // Help and version, wherever help is asked for; a value is never taken for it.
        {L({"help"}), "help"},
        {L({"-h"}), "help"},
        {L({"export", "a.avi", "--help", "--bogus"}), "help"},
        {L({"set", "--title", "-h", "a.avi"}), "set [a.avi] title=-h apply=100000"},
        {L({"--version"}), "version"},
        {L({"show", "--version"}), "error: unknown option '--version' for show."},
        {L({"version"}), "error: unknown command 'version'."},
        {L({"SHOW", "a.avi"}), "error: unknown command 'SHOW'."},
        {L({"--json", "show", "a.avi"}), "error: unknown command '--json'."},

        // Options before, between and after the files; "--" ends them.
        {L({"show", "--json", "a.avi", "list.txt"}), "show [a.avi,list.txt] json"},
        {L({"show", "a.avi", "--", "--json", "-h"}), "show [a.avi,--json,-h]"},
        {L({"show", "-", "a.avi"}), "error: unknown option '-' for show."},
        {L({"show", "--json", "--json", "a.avi"}), "show [a.avi] json"},

        // set: field options named by the field table, in any letter case, with "=" or not.
        {L({"set", "--TITLE", "x", "--genre=", "a.avi"}),
         "set [a.avi] title=x genre= apply=100001"},
        {L({"set", "--comment", "--json", "--dry-run", "a.avi"}),
         "set [a.avi] dry-run comment=--json apply=000100"},
        {L({"set", "--title=a=b", "a.avi"}), "set [a.avi] title=a=b apply=100000"},
        {L({"set", "--case", "WORDS", "--apply-to", " author , genre", "a.avi"}),
         "set [a.avi] apply=010001 case=4"},
        {L({"set", "--search", "a", "--replace", "", "--apply-to", "all", "a.avi"}),
         "set [a.avi] apply=111111 search=a/"},
        {L({"set", "--search", "-", "--replace", "--", "--title", "{N}", "a.avi"}),
         "set [a.avi] apply=100000 search=-/--"},
        {L({"set", "--case", "unchanged", "--title", "x", "a.avi"}),
         "set [a.avi] title=x apply=100000"},
        {L({"set", "--counter-from=0", "--counter-step", "255", "--counter-digits", "10", "--title",
            "{C}", "--encoding", "CP1252", "--no-undo", "a.avi"}),
         "set [a.avi] no-undo windows-1252 title={C} apply=100000 counter=0/255/10"},
        {L({"set", "--case", "unchanged", "a.avi"}),
         "error: nothing to set: give a field template (such as --title), --case or --search."},
        {L({"set", "--search", "a", "--replace", "b", "a.avi"}),
         "error: --case and --search act on the fields given; name the fields with --apply-to."},
        {L({"set", "--replace", "b", "--title", "x", "a.avi"}),
         "error: --search and --replace go together (use --replace '' to delete the text "
         "found)."},
        {L({"set", "--apply-to", "title,,", "--case", "upper", "a.avi"}),
         "error: --apply-to 'title,,': name fields from title, author, copyright, comment, "
         "category, genre (or all)."},
        {L({"set", "--encoding", "latin1", "--title", "x", "a.avi"}),
         "error: --encoding 'latin1': use utf-8 or windows-1252."},
        {L({"set", "--encoding=", "--title", "x", "a.avi"}),
         "error: --encoding '': use utf-8 or windows-1252."},
        {L({"set", "--counter-digits", "", "--title", "x", "a.avi"}),
         "error: --counter-digits '': Enter an integer."},
        {L({"set", "--title", "x", "--case"}), "error: --case needs a value."},
        {L({"set", "--dry-run=1", "--title", "x", "a.avi"}), "error: --dry-run takes no value."},
        {L({"set", "--csv", "--title", "x", "a.avi"}), "error: unknown option '--csv' for set."},
        {L({"set", "--year=2026", "a.avi"}), "error: unknown option '--year=2026' for set."},

        // export: the table's name, and never a video's.
        {L({"export", "-o", "tags.csv", "a.avi"}), "export [a.avi] output=tags.csv"},
        {L({"export", "--output", "-", "a.avi"}), "export [a.avi] output=-"},
        {L({"export", "--json", "--output=t.json", "a.avi"}), "export [a.avi] json output=t.json"},
        {L({"export", "--output=", "a.avi"}), "error: --output needs a file name."},
        {L({"export", "--output"}), "error: --output needs a value."},
        {L({"export", "-o=t.csv", "a.avi"}), "error: unknown option '-o=t.csv' for export."},
        {L({"export", "-o", "dir/Clip.Avi", "a.avi"}),
         "error: --output 'dir/Clip.Avi' names an AVI file; the table is written there, so give "
         "it another name (such as tags.csv)."},
        {L({"export", "--encoding", "utf-8", "a.avi"}),
         "error: unknown option '--encoding' for export."},
        {L({"export"}), "error: no files given."},

        // import: one table.
        {L({"import", "--dry-run", "--json", "--encoding=windows-1252", "t.csv"}),
         "import [t.csv] json dry-run windows-1252"},
        {L({"import", "--no-undo", "t.csv"}), "import [t.csv] no-undo"},
        {L({"import", "--title", "x", "t.csv"}), "error: unknown option '--title' for import."},

        // history, undo, redo: a batch number for undo only.
        {L({"history", "--json"}), "history [] json"},
        {L({"undo"}), "undo []"},
        {L({"undo", "7", "--dry-run", "--json"}), "undo [] json dry-run batch=7"},
        {L({"redo", "--no-undo"}), "redo [] no-undo"},
        {L({"undo", "0"}), "error: undo '0': give a batch number as history shows it."},
        {L({"undo", "x7"}), "error: undo 'x7': give a batch number as history shows it."},
        {L({"undo", "1", "2"}), "error: undo takes no file arguments."},
        {L({"undo", "--no-undo"}), "error: unknown option '--no-undo' for undo."},
        {L({"redo", "3"}), "error: redo takes no file arguments."},
        {L({"history", "a.avi"}), "error: history takes no file arguments."},
        {L({"history", "--dry-run"}), "error: unknown option '--dry-run' for history."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(Outcome(c.arguments), c.outcome);
    }
}

TEST(CliOptionsTest, EveryFieldOfTheFieldTableIsAnOptionOfSet)
{
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        const QString key = QString::fromLatin1(qm::common::FieldAt(field).key);
        SCOPED_TRACE(key.toStdString());
        const ParsedCommandLine parsed = ParseCliArguments(
            {QStringLiteral("set"), QStringLiteral("--") + key, QStringLiteral("v"),
             QStringLiteral("--case=upper"), QStringLiteral("a.avi")});
        ASSERT_TRUE(parsed.options) << parsed.usageError.toStdString();
        for (int other = 0; other < qm::tagstore::kFieldCount; ++other) {
            EXPECT_EQ(parsed.options->settings.templates[other],
                      other == field ? QStringLiteral("v") : QStringLiteral("{N}"));
            EXPECT_EQ(parsed.options->settings.applyCaseAndReplace[other], other == field);
        }
    }
}

TEST(CliOptionsTest, EveryCommandIsParsedRunAndDescribed)
{
    const QString help = CliHelpText();
    std::set<std::string> names;
    for (const CliCommand &command : CliCommands()) {
        const QString name = QString(command.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(names.insert(name.toStdString()).second) << "named twice";
        EXPECT_NE(command.run, nullptr);
        EXPECT_EQ(FindCliCommand(name), &command);
        EXPECT_TRUE(help.contains(QStringLiteral("quillmark-cli ") + name + u' '))
            << "no usage line";
        // Every command prints JSON for programs.
        QStringList operands = command.operands == Operands::Files   ? L({"a.avi"})
                               : command.operands == Operands::Table ? L({"t.csv"})
                                                                     : QStringList();
        if (command.options.testFlag(OptionGroup::Templates)) {
            operands << QStringLiteral("--title") << QStringLiteral("x");
        }
        const ParsedCommandLine parsed = ParseCliArguments(
            QStringList{name, QStringLiteral("--json"), QStringLiteral("--dry-run")} + operands);
        if (parsed.options) {
            EXPECT_EQ(parsed.options->command, &command);
            EXPECT_TRUE(parsed.options->json);
        } else {
            // Only a command that never writes refuses --dry-run.
            EXPECT_FALSE(command.options.testFlag(OptionGroup::DryRun));
            EXPECT_EQ(parsed.usageError,
                      QStringLiteral("unknown option '--dry-run' for %1.").arg(name));
        }
    }
    EXPECT_EQ(FindCliCommand(u"help"), nullptr);
    EXPECT_EQ(FindCliCommand(u""), nullptr);
}

} // namespace
} // namespace qm::cli
