// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli's command line, read in process: argument lists to the command and options
// they ask for, or to the exact usage error; and the command table the parser, main() and
// --help share.
#include "app/cli/cli_command_table.h"
#include "app/cli/cli_options.h"
#include "common/core/field_table.h"
#include "tagstore/info/code_page.h"
#include "tagstore/info/info_names.h"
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
    // The help and version requests return before options.command is dereferenced below, so that
    // pointer has to be set only when a command was asked for.
    if (options.request == CliRequest::Help) {
        return "help";
    }
    if (options.request == CliRequest::Version) {
        return "version";
    }
    // The command name and the bracketed operand list are printed even when there are no operands:
    // undo without arguments reads "undo []", and show with two files reads "show
    // [a.avi,list.txt]".
    QStringList words{QString(options.command->name)};
    words.append(QLatin1Char('[') + options.inputs.join(u',') + QLatin1Char(']'));
    // Flags are appended in the order of the calls below, not in the order typed. `import
    // --dry-run --json --encoding=windows-1252 t.csv` therefore reads "import [t.csv] json dry-run
    // windows-1252", and expected strings have to keep to this order.
    const auto add = [&words](bool on, const char *word) {
        if (on) {
            words.append(QString::fromUtf8(word));
        }
    };
    add(options.json, "json");
    add(options.dryRun, "dry-run");
    add(options.noUndo, "no-undo");
    // Only windows-1252 earns a word. Any other value of the encoding prints nothing, so a row
    // cannot tell an explicit utf-8 from no --encoding at all.
    add(options.encoding == qm::tagstore::TagEncoding::Windows1252, "windows-1252");
    add(options.allItems, "all");
    add(options.recode, "recode");
    // 0 stands for no --read-encoding. Any other value is the code page number itself, so both
    // "CP1252" and "windows-1252" come out as "read=1252".
    if (options.readCodePage != 0) {
        words.append(QStringLiteral("read=%1").arg(options.readCodePage));
    }
    // An empty name means no --output was given. The two cannot be mixed up, because the parser
    // refuses `--output=` with an error; "-" is an ordinary value here and prints "output=-".
    if (!options.output.isEmpty()) {
        words.append(QStringLiteral("output=") + options.output);
    }
    // 0 stands for no batch number, which works because `undo 0` is a usage error and never
    // reaches this function as options.
    if (options.batch != 0) {
        words.append(QStringLiteral("batch=%1").arg(options.batch));
    }
    const qm::editor::ExpansionSettings &settings = options.settings;
    // The index is shared by settings.templates and the field table, so the words come out in
    // table order whatever order was typed. "{N}" is what a field holds when no template was
    // given: `--title {N}` adds no title word, while `--genre=` prints "genre=" because an empty
    // template differs from "{N}".
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        if (settings.templates[field] != QLatin1StringView("{N}")) {
            words.append(QString::fromLatin1(qm::common::FieldAt(field).key) + u'=' +
                         settings.templates[field]);
        }
    }
    // One digit per field, in the same order as the templates: `--apply-to " author , genre"`
    // gives "010001", the second and the sixth field.
    QString apply;
    for (bool on : settings.applyCaseAndReplace) {
        apply += on ? u'1' : u'0';
    }
    // A row of zeros is left out. `set --apply-to Date --title x a.avi` gives just "set [a.avi]
    // title=x": the list named an item only, so title is not marked although it has a template.
    if (apply.contains(u'1')) {
        words.append(QStringLiteral("apply=") + apply);
    }
    // The enumerator's number is printed, so the expected strings depend on the values in
    // CaseMode: lower is 1, upper is 2 and words is 4 in the rows below. Reordering the
    // enumerators changes those rows.
    if (settings.caseMode != qm::editor::CaseMode::Unchanged) {
        words.append(QStringLiteral("case=%1").arg(int(settings.caseMode)));
    }
    // The replacement is printed even when it is empty, as in "search=a/", since that means
    // deleting the text found. Both texts go into one arg() call, which fills the places in a
    // single pass; chained calls would also replace a "%2" that came in with the search text.
    if (!settings.searchText.isEmpty()) {
        words.append(QStringLiteral("search=%1/%2").arg(settings.searchText, settings.replaceText));
    }
    // One value other than 1 prints all three, in the order from, step and digits:
    // "counter=0/255/10". Chained arg() calls do no harm here because numbers bring in no place
    // markers.
    if (settings.counterFrom != 1 || settings.counterStep != 1 || settings.counterDigits != 1) {
        words.append(QStringLiteral("counter=%1/%2/%3")
                         .arg(settings.counterFrom)
                         .arg(settings.counterStep)
                         .arg(settings.counterDigits));
    }
    // "*": --case and --search act on the item.
    for (const ItemTemplate &item : options.items) {
        // Items are shown by their four-character id, not by the name typed, so `--item "date={N}
        // x"` reads "item:ICRD={N} x*". They keep the order of options.items, and an empty
        // template still prints, as in "item:abcd=*".
        words.append(QStringLiteral("item:") +
                     QString::fromStdString(qm::tagstore::IdText(item.id)) + u'=' + item.text +
                     (item.caseAndReplace ? QStringLiteral("*") : QString()));
    }
    return words.join(u' ').toStdString();
}

/// What the arguments come to: Describe() of the options, or "error: " and the message.
std::string Outcome(const QStringList &arguments)
{
    // The message is read only when there are no options, so a row expects either a description or
    // an error. The prefix "error: " keeps a message from passing for a description.
    const ParsedCommandLine parsed = ParseCliArguments(arguments);
    return parsed.options ? Describe(*parsed.options) : "error: " + parsed.usageError.toStdString();
}

// One row of the table: an argument list and the whole text that Outcome() must return for it.
struct Case
{
    // The list starts with the command; the program's own name is not part of it.
    QStringList arguments;
    // The full text is compared, so rewording a usage message in the parser means changing its
    // rows here as well.
    const char *outcome;
};

// Without --apply-to, --case and --search act on the fields and items that were given a template:
// `--TITLE x --genre=` marks the first and last field, "100001". With --apply-to the list decides
// instead, and an item named there without --item is added with the template "{N}". When nothing
// was given to act on, `set --search a --replace b a.avi` is an error.
TEST(CliOptionsTest, ArgumentListsGiveTheirCommandOrTheirError)
{
    // An option that needs a value takes the next argument, whatever it looks like. In `set
    // --comment --json --dry-run a.avi` the comment becomes "--json" and only --dry-run counts as
    // a flag; in `show --read-encoding a.avi` the file name is refused as a code page, not
    // reported as a missing file. Only when the list ends first, as in `set --title x --case`, is
    // the error that a value is needed.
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
         "error: nothing to set: give a field template (such as --title), --item, --recode, "
         "--case or --search."},
        {L({"set", "--search", "a", "--replace", "b", "a.avi"}),
         "error: --case and --search act on the fields and items given; name them with "
         "--apply-to."},
        {L({"set", "--replace", "b", "--title", "x", "a.avi"}),
         "error: --search and --replace go together (use --replace '' to delete the text "
         "found)."},
        {L({"set", "--apply-to", "title,,", "--case", "upper", "a.avi"}),
         "error: --apply-to 'title,,': name fields from title, author, copyright, comment, "
         "category, genre, items by name or four-character id (such as Date or ICRD), or all."},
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

        // set --item: a name of the item table or four printable characters, any letter case
        // for the known ones; the six fields have options of their own.
        {L({"set", "--item", "date={N} x", "--item=abcd=", "--item", "Source Form=a=b", "a.avi"}),
         "set [a.avi] item:ICRD={N} x* item:abcd=* item:ISRF=a=b*"},
        {L({"set", "--item", "ikey=", "a.avi"}), "set [a.avi] item:IKEY=*"},
        {L({"set", "--item", "Date=x", "--item", "ICRD=y", "a.avi"}),
         "error: --item 'ICRD=y': the item Date is given twice."},
        {L({"set", "--item", "Title=x", "a.avi"}),
         "error: --item 'Title=x': Title is one of the six fields; use --title."},
        {L({"set", "--item", "isbj=x", "a.avi"}),
         "error: --item 'isbj=x': Category is one of the six fields; use --category."},
        {L({"set", "--item", "Datum=x", "a.avi"}),
         "error: --item 'Datum=x': give NAME=TEMPLATE, NAME an item's name (such as Date or "
         "Keywords) or an id of four printable characters (such as ICRD)."},
        {L({"set", "--item", "Date", "a.avi"}),
         "error: --item 'Date': give NAME=TEMPLATE, NAME an item's name (such as Date or "
         "Keywords) or an id of four printable characters (such as ICRD)."},
        {L({"set", "--item", "=x", "a.avi"}),
         "error: --item '=x': give NAME=TEMPLATE, NAME an item's name (such as Date or "
         "Keywords) or an id of four printable characters (such as ICRD)."},
        // --apply-to names items too; an item it names without --item keeps its old value,
        // and one --item it does not name is left to its template.
        {L({"set", "--title", "t", "--item", "IKEY=k", "--item", "Date=d", "--apply-to",
            "keywords,INAM", "--case", "upper", "a.avi"}),
         "set [a.avi] title=t apply=100000 case=2 item:IKEY=k* item:ICRD=d"},
        {L({"set", "--apply-to", "Software, xyzw", "--search", "a", "--replace", "b", "a.avi"}),
         "set [a.avi] search=a/b item:ISFT={N}* item:xyzw={N}*"},
        {L({"set", "--apply-to", "all", "--case", "lower", "--item", "IENG=e", "a.avi"}),
         "set [a.avi] apply=111111 case=1 item:IENG=e*"},
        {L({"set", "--apply-to", "Date", "--title", "x", "a.avi"}), "set [a.avi] title=x"},
        // --recode changes something on its own.
        {L({"set", "--recode", "--encoding", "windows-1252", "a.avi"}),
         "set [a.avi] windows-1252 recode"},
        {L({"set", "--recode=1", "a.avi"}), "error: --recode takes no value."},
        // --read-encoding: the code pages by number, cpNNNN, windows-NNNN or their names.
        {L({"set", "--read-encoding", "CP1252", "--recode", "a.avi"}),
         "set [a.avi] recode read=1252"},
        {L({"show", "--read-encoding=windows-1252", "--all", "a.avi"}),
         "show [a.avi] all read=1252"},
        {L({"export", "--read-encoding", "Latin1", "--all", "--json", "a.avi"}),
         "export [a.avi] json all read=28591"},
        {L({"import", "--read-encoding", "utf8", "t.csv"}), "import [t.csv] read=65001"},
        {L({"show", "--read-encoding", "koi8-r", "a.avi"}),
         "error: --read-encoding 'koi8-r': name a code page by its number (1251), as cp1251 or "
         "windows-1251, or as utf-8, iso-8859-1, shift_jis, gbk, euc-kr or big5; the code pages "
         "are 874, 932, 936, 949, 950, 1250 to 1258, 28591 and 65001."},
        {L({"show", "--read-encoding", "437", "a.avi"}),
         "error: --read-encoding '437': name a code page by its number (1251), as cp1251 or "
         "windows-1251, or as utf-8, iso-8859-1, shift_jis, gbk, euc-kr or big5; the code pages "
         "are 874, 932, 936, 949, 950, 1250 to 1258, 28591 and 65001."},
        {L({"show", "--read-encoding", "a.avi"}),
         "error: --read-encoding 'a.avi': name a code page by its number (1251), as cp1251 or "
         "windows-1251, or as utf-8, iso-8859-1, shift_jis, gbk, euc-kr or big5; the code pages "
         "are 874, 932, 936, 949, 950, 1250 to 1258, 28591 and 65001."},
        {L({"show", "--item", "Date=x", "a.avi"}), "error: unknown option '--item' for show."},
        {L({"import", "--all", "t.csv"}), "error: unknown option '--all' for import."},
        {L({"history", "--read-encoding", "1252"}),
         "error: unknown option '--read-encoding' for history."},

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
    // Rows do not depend on each other, and EXPECT_EQ lets the loop go on, so one run reports
    // every row that differs.
    for (const Case &c : cases) {
        // All rows fail at the same source line; the trace adds the argument list that tells them
        // apart.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Outcome() returns a std::string, so this compares the text and not the pointer held in
        // the row.
        EXPECT_EQ(Outcome(c.arguments), c.outcome);
    }
}

// The loop follows the field table, so a field added there is tested without a new row: its key
// must work as an option of set and must reach its own template and no other.
TEST(CliOptionsTest, EveryFieldOfTheFieldTableIsAnOptionOfSet)
{
    for (int field = 0; field < qm::tagstore::kFieldCount; ++field) {
        const QString key = QString::fromLatin1(qm::common::FieldAt(field).key);
        SCOPED_TRACE(key.toStdString());
        // --case=upper gives the apply flags something to act on. No --apply-to is given, so the
        // flag is expected for exactly the field that has a template.
        const ParsedCommandLine parsed = ParseCliArguments(
            {QStringLiteral("set"), QStringLiteral("--") + key, QStringLiteral("v"),
             QStringLiteral("--case=upper"), QStringLiteral("a.avi")});
        // This must stop the test on failure, because the checks below dereference parsed.options.
        ASSERT_TRUE(parsed.options) << parsed.usageError.toStdString();
        // Looking at every field, not just the one given, catches an option that writes to a wrong
        // index. With the first field given, its template is "v" and its flag is set, while each
        // other field keeps "{N}" and no flag.
        for (int other = 0; other < qm::tagstore::kFieldCount; ++other) {
            EXPECT_EQ(parsed.options->settings.templates[other],
                      other == field ? QStringLiteral("v") : QStringLiteral("{N}"));
            EXPECT_EQ(parsed.options->settings.applyCaseAndReplace[other], other == field);
        }
    }
}

// Every code page of the table is taken, or named as one this system cannot convert.
TEST(CliOptionsTest, ReadEncodingTakesEveryCodePageThisSystemConverts)
{
    // The pages are written out by hand, so the test does not lean on the table it checks.
    // Together with the loop below they make 16, the same set that the --read-encoding error
    // lists; a page added to the table needs adding here and in those messages.
    std::vector<unsigned> pages = {874, 932, 936, 949, 950, 28591, 65001};
    // Both ends count: 1250 to 1258 adds nine pages.
    for (unsigned page = 1250; page <= 1258; ++page) {
        pages.push_back(page);
    }
    for (const unsigned page : pages) {
        // The name is used twice: as one of the spellings typed, and as the name the refusal must
        // give for the page.
        const QString name = QString::fromStdString(qm::tagstore::CodePageName(page));
        SCOPED_TRACE(name.toStdString());
        // Three spellings must lead to the same page: the name as the table has it, the name in
        // capitals, and the bare number, such as "1252".
        for (const QString &form : {name, name.toUpper(), QString::number(page)}) {
            const ParsedCommandLine parsed =
                ParseCliArguments({QStringLiteral("show"), QStringLiteral("--read-encoding"), form,
                                   QStringLiteral("a.avi")});
            // Which converters exist depends on the system, so the expected result is chosen at
            // run time. A page the system lacks must still be recognised: it gets its own message
            // and not the one for an unknown name.
            if (qm::tagstore::CodePageAvailable(page)) {
                ASSERT_TRUE(parsed.options) << parsed.usageError.toStdString();
                EXPECT_EQ(parsed.options->readCodePage, page);
            } else {
                // The message quotes the spelling as typed and then gives the page's usual name,
                // so for the bare number the two parts differ.
                EXPECT_EQ(parsed.usageError,
                          QStringLiteral("--read-encoding '%1': this system cannot convert %2.")
                              .arg(form, name));
            }
        }
    }
}

// The checks run over the command table itself, so a new command has to meet them as soon as it is
// added: a unique name, a function to run, a usage line in the help, and a parse that accepts
// --json.
TEST(CliOptionsTest, EveryCommandIsParsedRunAndDescribed)
{
    const QString help = CliHelpText();
    std::set<std::string> names;
    // The loop variable has to stay a reference. The address checks below compare it with the
    // pointers that FindCliCommand() and the parser give, and a copy would have another address.
    for (const CliCommand &command : CliCommands()) {
        const QString name = QString(command.name);
        SCOPED_TRACE(name.toStdString());
        // insert() reports false in its second member when the name is already in the set.
        EXPECT_TRUE(names.insert(name.toStdString()).second) << "named twice";
        EXPECT_NE(command.run, nullptr);
        // Comparing addresses shows that the lookup returns this very entry, not merely one that
        // looks the same.
        EXPECT_EQ(FindCliCommand(name), &command);
        // The space after the name keeps a longer command that starts with the same letters from
        // counting as this one's usage line.
        EXPECT_TRUE(help.contains(QStringLiteral("quillmark-cli ") + name + u' '))
            << "no usage line";
        // Every command prints JSON for programs.
        QStringList operands = command.operands == Operands::Files   ? L({"a.avi"})
                               : command.operands == Operands::Table ? L({"t.csv"})
                                                                     : QStringList();
        // A command that takes templates gets one, because set with only a file ends in "nothing
        // to set" before the flags could be checked.
        if (command.options.testFlag(OptionGroup::Templates)) {
            operands << QStringLiteral("--title") << QStringLiteral("x");
        }
        // Likewise, a command that needs a template for new names gets --to, so that its absence
        // is not the error found.
        if (command.options.testFlag(OptionGroup::RenameTo)) {
            operands << QStringLiteral("--to") << QStringLiteral("{Title}");
        }
        // The flags are placed right after the command and the operands follow, so one call covers
        // both for every command.
        const ParsedCommandLine parsed = ParseCliArguments(
            QStringList{name, QStringLiteral("--json"), QStringLiteral("--dry-run")} + operands);
        // Either result is allowed, but each is held to the table: success must point back at this
        // entry, and a refusal is accepted only where the entry lacks the DryRun group.
        if (parsed.options) {
            EXPECT_EQ(parsed.options->command, &command);
            EXPECT_TRUE(parsed.options->json);
        } else {
            // Only a command that never writes refuses --dry-run.
            EXPECT_FALSE(command.options.testFlag(OptionGroup::DryRun));
            // The whole message is compared, so a refusal of --json or of an operand fails here
            // instead of passing as the expected one.
            EXPECT_EQ(parsed.usageError,
                      QStringLiteral("unknown option '--dry-run' for %1.").arg(name));
        }
    }
    // The parser answers "help" itself, as the first rows above show, so the table must not hold
    // it as a command. An empty name must find nothing either.
    EXPECT_EQ(FindCliCommand(u"help"), nullptr);
    EXPECT_EQ(FindCliCommand(u""), nullptr);
}

} // namespace
} // namespace qm::cli
