// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli: usage errors, --help and --version.
#include "tests/cli/cli_fixture.h"

namespace qm::cli::test {
namespace {

// Runs the command-line tool with wrong and informational arguments and checks what a calling
// script sees: exit code, standard output and error text. One test walks a table of bad command
// lines, each to end with code 2, nothing on standard output and an error that opens with the
// program name and the row's message. It compares the tagged file's bytes from before the first
// run with those after the last. The other test expects help and version requests to end with code
// 0.
TEST_F(CliTest, UsageErrorsExitTwoAndTouchNothing)
{
    struct Case
    {
        QStringList arguments;
        // Only the beginning of the expected text after the program name, so a row may stop early,
        // as "nothing to set" does.
        const char *message;
    };
    // The counter rows also carry --title x and a file, so that the bad number is the only thing
    // left to complain about.
    const std::vector<Case> cases = {
        {L({}), "no command given."},
        {L({"tag", "tagged.avi"}), "unknown command 'tag'."},
        {L({"show"}), "no files given."},
        {L({"show", "--title", "x", "tagged.avi"}), "unknown option '--title' for show."},
        {L({"show", "--json=yes", "tagged.avi"}), "--json takes no value."},
        {L({"set", "tagged.avi"}), "nothing to set"},
        {L({"set", "--title", "x"}), "no files given."},
        {L({"set", "tagged.avi", "--title"}), "--title needs a value."},
        {L({"set", "--titel", "x", "tagged.avi"}), "unknown option '--titel' for set."},
        {L({"set", "--case", "shout", "--title", "x", "tagged.avi"}), "--case 'shout'"},
        {L({"set", "--case", "upper", "tagged.avi"}),
         "--case and --search act on the fields and items given"},
        // Four characters would name an item by its id.
        {L({"set", "--case", "upper", "--apply-to", "title,years", "tagged.avi"}),
         "--apply-to 'title,years'"},
        {L({"set", "--search", "a", "--title", "x", "tagged.avi"}),
         "--search and --replace go together"},
        {L({"set", "--search=", "--replace", "b", "--title", "x", "tagged.avi"}),
         "--search needs a text to find."},
        {L({"set", "--counter-from", "2000", "--title", "x", "tagged.avi"}),
         "--counter-from '2000': Enter an integer between 0 and 1024."},
        {L({"set", "--counter-from", "-1", "--title", "x", "tagged.avi"}),
         "--counter-from '-1': Enter an integer between 0 and 1024."},
        {L({"set", "--counter-step", "0", "--title", "x", "tagged.avi"}),
         "--counter-step '0': Enter an integer between 1 and 255."},
        {L({"set", "--counter-digits=11", "--title", "x", "tagged.avi"}),
         "--counter-digits '11': Enter an integer between 1 and 10."},
        {L({"set", "--counter-step", "two", "--title", "x", "tagged.avi"}),
         "--counter-step 'two': Enter an integer."},
        {L({"export", "--csv", "--json", "tagged.avi"}), "give --csv or --json, not both."},
        // "export -o *.avi" must not overwrite the first video with the table.
        {L({"export", "-o", "tagged.avi", "Road trip {2}.avi"}),
         "--output 'tagged.avi' names an AVI file"},
        {L({"export", "--output=x.AVI", "tagged.avi"}), "--output 'x.AVI' names an AVI file"},
        {L({"export", "tagged.avi", "-o"}), "-o needs a value."},
        {L({"export", "--dry-run", "tagged.avi"}), "unknown option '--dry-run' for export."},
        {L({"import"}), "no table given."},
        {L({"import", "a.csv", "b.csv"}), "import takes one table, not 2."},
        {L({"import", "--csv", "a.csv"}), "unknown option '--csv' for import."},
    };
    // Taken once for the whole table: a row that changed the file fails the comparison after the
    // loop, not in its own trace.
    const QByteArray before = Bytes(kTagged);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const RunResult run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(run);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(
            run.err.startsWith(QStringLiteral("quillmark-cli: ") + QString::fromUtf8(c.message)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1StringView("--help")));
    }
    EXPECT_EQ(Bytes(kTagged), before);
}

TEST_F(CliTest, HelpAndVersion)
{
    // The set row names no file, which is a usage error in the table above; the --help behind it
    // has to win.
    for (const QStringList &arguments :
         {L({"--help"}), L({"-h"}), L({"help"}), L({"set", "--title", "x", "--help"}),
          L({"show", "-h", "missing.avi"})}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const RunResult run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(QLatin1StringView("Usage: quillmark-cli show")));
        // This option belongs to set, so finding it in a text that opens with show proves one help
        // text for both commands, whichever was asked.
        EXPECT_TRUE(run.out.contains(QLatin1StringView("--counter-digits")));
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    const RunResult version = Cli(L({"--version"}));
    EXPECT_EQ(version.exitCode, 0);
    // The newline directly after the version makes the match exact to the end of the line: "1.2"
    // would not pass for "1.2.3".
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("quillmark-cli " QM_VERSION "\n")))
        << version.out.toStdString();
    EXPECT_TRUE(version.out.contains(QLatin1StringView("tag component ")));
}

} // namespace
} // namespace qm::cli::test
