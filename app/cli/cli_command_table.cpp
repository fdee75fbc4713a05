// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_command_table.h"

#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_table.h"
#include "common/core/avi_name.h"
#include "common/core/field_table.h"
#include "editor/core/rename_template.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace qm::cli {

namespace {

/// set --apply-to: which --item templates case change and search/replace act on. An item it
/// names without --item gets "{N}", as a field without its template keeps its old value.
void ApplyToItems(CliOptions &options, const GivenOptions &given, bool textRules)
{
    // The flag is set for each template, also without --case or --search, since CheckSet() reads
    // it afterwards. Without --apply-to each --item template takes part; with it, only those it
    // names, or all of them when it says so.
    for (ItemTemplate &item : options.items) {
        item.caseAndReplace =
            !given.applyTo || given.applyToAllItems || given.applyToItems.contains(item.id);
    }
    // Without --case or --search, an item named only in --apply-to would get a template that
    // merely repeats its old value, so none is added.
    if (!textRules) {
        return;
    }
    // Only ids named one by one can add a template. The word "all" by itself widens the flag above
    // to the --item templates already there and brings in no further items.
    for (const quint32 id : given.applyToItems) {
        const bool listed = std::any_of(options.items.begin(), options.items.end(),
                                        [id](const ItemTemplate &item) { return item.id == id; });
        // The search covers entries appended by earlier rounds of this loop, so an id repeated in
        // --apply-to is added once. With a template for ICRD and --apply-to naming ICRD once and a
        // second id twice, the list ends with two entries.
        if (!listed) {
            options.items.append(ItemTemplate{id, QStringLiteral("{N}"), true});
        }
    }
}

/// set --from-name: each field the pattern fills gets its value from the name alone, so no
/// template of its own and no case change or search/replace either.
bool CheckFromName(const CliOptions &options, const GivenOptions &given, bool textRules,
                   QString &error)
{
    // The pattern is dereferenced without a test, so the caller must have checked that --from-name
    // was given. The mask shares its index with `templateGiven`, `applyCaseAndReplace` and the
    // field table.
    const FieldMask filled = options.namePattern->Fields();
    for (int field = 0; field < int(filled.size()); ++field) {
        if (!filled[field]) {
            continue;
        }
        // Any template counts, even an empty one, because the flag records that the option was
        // given and not its text. The message is filled by one arg() call with three values, which
        // replaces the markers in a single pass; a "%2" inside the user's pattern is therefore
        // printed as it stands.
        if (given.templateGiven[field]) {
            //: %2 is a field's name, such as Title; %3 its option, such as title.
            error = QCoreApplication::translate("CliOptions",
                                                "--from-name '%1' fills %2, which --%3 sets "
                                                "too: give each field once.")
                        .arg(options.fromName, qm::common::DisplayName(field),
                             QLatin1StringView(qm::common::FieldAt(field).key));
            // Checking ends at the first conflict, so the message names one field even when
            // several clash.
            return false;
        }
        // This needs the mask that CheckSet() has stored by now. Without --apply-to the mask
        // equals `templateGiven`, which the test above has just found false for this field, so
        // only an explicit --apply-to can lead here. For example, --from-name '{Title}' --case
        // upper --apply-to title is refused.
        if (textRules && options.settings.applyCaseAndReplace[field]) {
            error = QCoreApplication::translate("CliOptions",
                                                "--case and --search act on templates; %1 comes "
                                                "from --from-name '%2'.")
                        .arg(qm::common::DisplayName(field), options.fromName);
            return false;
        }
    }
    return true;
}

/// set: it must change something, and case change and search/replace need fields to act on.
bool CheckSet(CliOptions &options, const GivenOptions &given, QString &error)
{
    // Presence is compared, not text, so --replace '' counts as given. The later read of
    // `*given.replace` relies on this test: once it has passed, a present search text implies a
    // present replacement.
    if (given.search.has_value() != given.replace.has_value()) {
        error = QCoreApplication::translate(
            "CliOptions", "--search and --replace go together (use --replace '' to "
                          "delete the text found).");
        return false;
    }
    const bool anyTemplate = std::find(given.templateGiven.begin(), given.templateGiven.end(),
                                       true) != given.templateGiven.end();
    const bool textRules = given.caseGiven || given.search.has_value();
    // A lone --case passes here although it names no field; the test of `anyApplied` below catches
    // it with a message that points to --apply-to. A lone --from-name or --recode is enough to go
    // on.
    if (!anyTemplate && !textRules && options.items.isEmpty() && !options.recode &&
        !options.namePattern) {
        error = QCoreApplication::translate(
            "CliOptions", "nothing to set: give a field template (such as --title), --item, "
                          "--recode, --case or --search.");
        return false;
    }
    // Without --apply-to, the fields whose templates were given are the ones acted on: --title T
    // --case upper changes the case of the title only. An explicit --apply-to replaces that
    // default entirely and is not merged with it.
    options.settings.applyCaseAndReplace = given.applyTo.value_or(given.templateGiven);
    // Must run before `anyApplied` is worked out, since it sets the items' flags and may append
    // items that --apply-to names.
    ApplyToItems(options, given, textRules);
    const FieldMask &apply = options.settings.applyCaseAndReplace;
    const bool anyApplied =
        std::find(apply.begin(), apply.end(), true) != apply.end() ||
        std::any_of(options.items.begin(), options.items.end(),
                    [](const ItemTemplate &item) { return item.caseAndReplace; });
    // Reached by "set --case upper" with nothing else: no template was given, so the mask is all
    // false and there are no items. Refusing it here keeps a batch from running whose text rules
    // would touch nothing.
    if (textRules && !anyApplied) {
        error = QCoreApplication::translate("CliOptions",
                                            "--case and --search act on the fields and items "
                                            "given; name them with --apply-to.");
        return false;
    }
    // The search settings keep their earlier values when --search is absent; both texts are set
    // together or not at all.
    if (given.search) {
        options.settings.searchText = *given.search;
        options.settings.replaceText = *given.replace;
    }
    // Comes last because CheckFromName() reads the field mask stored above. The test of
    // `namePattern` in front of it is what allows that function to dereference the pattern.
    return !options.namePattern || CheckFromName(options, given, textRules, error);
}

// Like the other checks it returns false only after filling `error`, and leaves `error` alone on
// success. The unnamed parameter is there because the command table calls all checks through one
// signature.
bool CheckRename(CliOptions &options, const GivenOptions &, QString &error)
{
    // An empty template is treated apart from a faulty one, so that a user who left out --to sees
    // an example instead of a complaint about the template's syntax.
    if (options.renameTo.isEmpty()) {
        error = QCoreApplication::translate(
            "CliOptions", "rename needs the template of the new names: --to TEMPLATE, such as "
                          "--to '{Author} - {Title}'.");
        return false;
    }
    // RenameTemplateError() gives the reason as text, and an empty text means that the template is
    // accepted. The check happens before any file is looked at, so one bad template ends the
    // command instead of failing file by file.
    const QString why = qm::editor::RenameTemplateError(options.renameTo);
    if (!why.isEmpty()) {
        error = QStringLiteral("--to '%1': %2").arg(options.renameTo, why);
        return false;
    }
    return true;
}

bool CheckExport(CliOptions &options, const GivenOptions &given, QString &error)
{
    // CSV is the default, so `options.json` alone cannot show a contradiction; `csvGiven` records
    // that --csv was actually typed.
    if (given.csvGiven && options.json) {
        error = QCoreApplication::translate("CliOptions", "give --csv or --json, not both.");
        return false;
    }
    // "export -o *.avi" would otherwise overwrite the first video with the table.
    if (qm::common::IsAviName(options.output)) {
        error = QCoreApplication::translate(
                    "CliOptions",
                    "--output '%1' names an AVI file; the table is written there, so give "
                    "it another name (such as tags.csv).")
                    .arg(options.output);
        // Only the name is tested, so the command is refused whether or not such a file exists.
        return false;
    }
    return true;
}

bool CheckImport(CliOptions &options, const GivenOptions &, QString &error)
{
    // None is refused as well as two or more: three operands give "import takes one table, not 3."
    if (options.inputs.size() != 1) {
        error = QCoreApplication::translate("CliOptions", "import takes one table, not %1.")
                    .arg(options.inputs.size());
        return false;
    }
    return true;
}

bool CheckHistory(CliOptions &options, const GivenOptions &, QString &error)
{
    // The two tests are independent: --clear --yes passes both, --json alone passes both, and
    // --yes --json fails the first because nothing is to be deleted.
    if (options.yes && !options.clear) {
        error = QCoreApplication::translate("CliOptions", "--yes goes with --clear.");
        return false;
    }
    if (options.clear && options.json) {
        error = QCoreApplication::translate("CliOptions", "give --clear or --json, not both.");
        return false;
    }
    return true;
}

// The parts of --help, one text each, so that a new command or option asks translators for its
// own part only.

/// The usage lines: one per command of the table, then help and version.
QString UsageHelp(std::span<const CliCommand> commands)
{
    //: The parts of --help are joined with a blank line. Keep the option names, the values of
    //: --case and --apply-to, the tokens and the command lines as they are, and each line
    //: under 80 columns. %1: the usage lines, one per command; the lines after the first are
    //: indented to where %1 begins.
    const QString form = QCoreApplication::translate("CliOptions", "Usage: %1");
    // The width is measured in the translated text, so the later lines line up in each language.
    // "Usage: %1" has its marker at index 7, which gives seven spaces. A translation that lost the
    // marker yields -1, and the lower bound of 0 turns that into no indent instead of a negative
    // length.
    const QString indent(std::max<qsizetype>(form.indexOf(QLatin1StringView("%1")), 0), u' ');
    QStringList lines;
    // The table's synopsis is only marked for translation there, since the table is built before a
    // translator can be installed. The lookup happens here, when the help is asked for.
    for (const CliCommand &command : commands) {
        lines.append(QStringLiteral("quillmark-cli ") + command.name + u' ' +
                     QCoreApplication::translate("CliOptions", command.synopsis));
    }
    // Help and version are options without a row in the command table, so their line is added by
    // hand.
    lines.append(QStringLiteral("quillmark-cli --help | --version"));
    // The separator carries the indent, so the first line, which stands behind "Usage: ", gets
    // none.
    return form.arg(lines.join(u'\n' + indent)) + u'\n';
}

// Each help part must end with a newline: CliHelpText() joins the parts with one more, and that
// makes the blank line between them. Qt looks a translation up by its English source text, so even
// a small edit to one of these texts shows it in English until the translations are updated.
QString AboutHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "Reads and writes the six tags of AVI files: Title, Author, Copyright, Comment,\n"
        "Category and Genre. FILE is an AVI file: its name ends in \".avi\", or in \".AVI\"\n"
        "in another letter case when the file is an AVI file. Any other argument is a LIST,\n"
        "a text file that names one AVI file per line (relative names are taken from the\n"
        "list's own folder).\n");
}

// The options listed here have to match the groups of the "show" row in the command table: JSON,
// all items and read encoding. A group added to the row needs its lines here too.
QString ShowHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "show  prints the six tags of every file: a table on a terminal, otherwise one\n"
        "      tab-separated line per file after a header line.\n"
        "  --json                 print one JSON array of objects instead; a file that\n"
        "                         is missing or cannot be read has an \"error\", one\n"
        "                         that was read has \"items\": every other INFO item by\n"
        "                         its id, such as \"ICRD\": \"2024-05-01\"\n"
        "  --all                  add a column for each other INFO item any file has,\n"
        "                         headed by its name (Date, Keywords, ...) or its id\n"
        "  --read-encoding CP     the code page of tags that name none and are not\n"
        "                         UTF-8: windows-1250 to windows-1258, windows-874,\n"
        "                         shift_jis, gbk, euc-kr, big5, iso-8859-1 or a number\n"
        "                         (default windows-1252)\n");
}

/// set --from-name, apart so that translators are asked for this part only.
QString FromNameHelp()
{
    // The lines begin with the same indent as the options of set, because SetHelp() appends this
    // text directly to its own list without a heading or a blank line.
    return QCoreApplication::translate(
        "CliOptions",
        "  --from-name PATTERN    take values out of each file's name (without its\n"
        "                         extension), such as '{Author} - {Title}': literal text\n"
        "                         must match with its letter case, each token takes the\n"
        "                         shortest text that lets the rest match, {*} matches text\n"
        "                         that is not kept; fields not in it keep their values,\n"
        "                         and a file whose name does not match is named and not\n"
        "                         written\n");
}

// Covers the option groups of the "set" row except --no-undo, which JournalHelp() explains once
// for the commands that share it. The list goes on in FromNameHelp(); as the first text ends with
// a newline, the two read as one list.
QString SetHelp()
{
    return QCoreApplication::translate(
               "CliOptions",
               "set   computes every file's new tags from templates and writes them.\n"
               "  --title T, --author T, --copyright T, --comment T, --category T, --genre T\n"
               "                         the template of that field; a field not given keeps\n"
               "                         its value, and an empty template removes it\n"
               "  --case MODE            unchanged, lower, upper, first (first letter upper\n"
               "                         case) or words (first letter of each word upper case)\n"
               "  --search TEXT --replace TEXT\n"
               "                         replace every TEXT found (case-sensitive), after --case\n"
               "  --apply-to FIELD,...   the fields --case and --search act on (title, author,\n"
               "                         copyright, comment, category, genre, an item's name\n"
               "                         or id, or all); default: those whose template is given\n"
               "  --item NAME=T          the template of another INFO item, NAME its name\n"
               "                         (Date, Keywords, Software, ...) or its four-character\n"
               "                         id (ICRD); {N} is its old value and an empty T removes\n"
               "                         it; may be given for several items\n"
               "  --recode               write every item of each file again in the encoding of\n"
               "                         --encoding, read with the code page it was read in\n"
               "                         (items in UTF-16 keep their bytes)\n"
               "  --counter-from N       value of {C} for the first file, 0 to 1024 (default 1)\n"
               "  --counter-step N       added for each further file, 1 to 255 (default 1)\n"
               "  --counter-digits N     at least N digits, with leading zeros, 1 to 10 (default "
               "1)\n"
               "  --encoding E           utf-8 (the default, marked so that every reader reads\n"
               "                         it) or windows-1252, for readers that know only that;\n"
               "                         a file whose values it cannot hold is not written\n"
               "  --read-encoding CP     the code page of tags that name none, as for show\n"
               "  --dry-run              print the new tags of every file and write nothing\n"
               "  --json                 print every file's outcome and the tags it now holds as\n"
               "                         one JSON array (with --dry-run: the new tags, as show\n"
               "                         --json prints them)\n") +
           FromNameHelp();
}

// The counter, the {F} and {C} tokens and the code page refer back to set, so this part depends on
// the set part standing earlier in the help. That order comes from the order of rows in the
// command table.
QString RenameHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "rename  gives every file a new name from a template; the extension stays and the\n"
        "        file stays in its folder. No file is ever replaced: a name another file\n"
        "        has, or that two files of the batch would get (also in another letter\n"
        "        case), is refused and named. Prints each old and new name; history lists\n"
        "        the batch and undo gives the old names back.\n"
        "  --to TEMPLATE          the new name without extension: {Title}, {Author},\n"
        "                         {Copyright}, {Comment}, {Category}, {Genre} the file's\n"
        "                         value ({Title1-20} its characters 1 to 20), {F} and {C}\n"
        "                         as for set; no / or \\ of its own. / \\ : * ? \" < > | in\n"
        "                         a value become _\n"
        "  --counter-from N, --counter-step N, --counter-digits N\n"
        "                         the counter {C}, as for set\n"
        "  --read-encoding CP     the code page of tags that name none, as for show\n"
        "  --dry-run              print the new names and rename nothing\n"
        "  --json                 print each file's new name and outcome as one JSON array\n");
}

// The promise that --json prints what show --json prints ties the two commands together; a change
// to the shape of one has to be made to the other or described here. The leading apostrophe is
// likewise half of a pair with import, which takes it off again.
QString ExportHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "export  prints a table of every file and its six tags, for a spreadsheet or a\n"
        "        script: CSV (the default) with a header row File, Title, Author, Copyright,\n"
        "        Comment, Category, Genre, in UTF-8 with a byte-order mark; a cell that\n"
        "        begins with = + - or @ gets a leading ' so that a spreadsheet shows it as\n"
        "        text (import takes it off). With -o, files are named relative to the\n"
        "        table's folder (in full on another file system), so the table travels\n"
        "        with them; on standard output, files inside the current folder are named\n"
        "        relative to it, others in full.\n"
        "  --csv                  print CSV (the default)\n"
        "  --json                 print one JSON array of objects, as show --json does\n"
        "  --all                  add a column for each other INFO item any file has,\n"
        "                         headed by its name (Date, Keywords, ...) or its id\n"
        "  --read-encoding CP     the code page of tags that name none, as for show\n"
        "  -o, --output FILE      write the table to FILE instead of standard output\n");
}

// The difference between an empty cell and a missing column is the rule users depend on: the first
// removes a tag, the second keeps it. A table cut down to File and Title therefore leaves the
// other five tags alone. --no-undo also applies to import and is described in JournalHelp().
QString ImportHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "import  writes the tags a table gives to the files it names: CSV as export\n"
        "        writes it (any of the six columns, in any order) or JSON as export --json\n"
        "        writes it. A column the table has sets that tag, an empty cell removes it,\n"
        "        a column it lacks keeps it. Relative names are taken from the table's own\n"
        "        folder. Check a table from others with --dry-run: it writes the files it\n"
        "        names, wherever they are. A table that cannot be read is named with its\n"
        "        line and nothing is written; a row naming a missing or unreadable file,\n"
        "        or a file another row also names, is named with its line and not written.\n"
        "        Columns named by another INFO item's name or id, as export --all writes\n"
        "        them (or a JSON entry's \"items\"), set those items the same way; a cell\n"
        "        that equals the item's value as read leaves the item as it is.\n"
        "  --encoding E           utf-8 (the default) or windows-1252, as for set\n"
        "  --read-encoding CP     the code page of tags that name none, as for show\n"
        "  --dry-run              print the new tags of every file and write nothing\n"
        "  --json                 print each row's outcome as set --json does\n");
}

/// history, undo and redo, with --no-undo, which set, import, rename and redo share.
QString JournalHelp()
{
    // One part serves three rows of the command table: "history" points to it, while "undo" and
    // "redo" have a null help pointer so that it is not printed three times. The text for
    // --no-undo is a separate translation, joined without a blank line because the first text ends
    // with a newline.
    return QCoreApplication::translate(
               "CliOptions",
               "history  lists the saved batches, newest first: number, start, files written,\n"
               "      undone or not, and the templates. Every set and import, and every save of\n"
               "      the desktop program, is kept in a journal (the last 50) so that it can be\n"
               "      undone.\n"
               "undo  gives the files of the newest batch not yet undone (or of batch BATCH) "
               "their\n"
               "      old tags back, exactly as they were. A file changed since the batch wrote "
               "it\n"
               "      is named and left alone.\n"
               "redo  writes the new tags of the batch the last undo took back again; a new batch\n"
               "      clears what can be redone.\n"
               "  --clear                history: delete the journals, with the old tags they "
               "keep\n"
               "                         for undo (asks first on a terminal); a journal that a\n"
               "                         batch still at work holds is kept and named\n"
               "  --yes                  with --clear: delete without asking (needed when\n"
               "                         standard input is not a terminal)\n"
               "  --dry-run              undo, redo: print what would be written, write nothing\n"
               "  --json                 print the batches, or the files and their tags, as "
               "JSON\n") +
           QCoreApplication::translate(
               "CliOptions",
               "  --no-undo              set, import, rename, redo: write without a journal, so\n"
               "                         that the batch cannot be undone (without it, a batch\n"
               "                         whose journal cannot be written changes no file)\n");
}

// Kept outside the command parts because set and rename both use {F} and {C}. Positions count from
// 1 and include both ends: for a file named holiday.avi, {F3-8} stands for "liday", as the name
// has only seven characters.
QString TokensHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "Template tokens: {F} the file name without extension, {F3-8} its characters 3\n"
        "to 8, {N} the field's old value, {N1-4} its characters 1 to 4, {C} the counter.\n");
}

QString ExitStatusHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "Exit status: 0 when every file was shown or written, 1 when any file failed\n"
        "or was left alone (each is named on stderr with the reason) or there was nothing\n"
        "to undo or redo, 2 for a usage error.\n");
}

QString ExampleHelp()
{
    return QCoreApplication::translate(
        "CliOptions",
        "Example: quillmark-cli set --title '{C} - {F}' --counter-digits 2 --dry-run *.avi\n");
}

// Adapts RunHistory() to the function type of the table's run column: listing or clearing journals
// needs no tag component, so that argument is dropped here.
ExitStatus RunHistoryCommand(const CliOptions &options, CReelcapctrl &, const Console &console)
{
    return RunHistory(options, console);
}

using enum OptionGroup;

//: The usage line of a command after its name. Keep the option names as they are.
const std::array<CliCommand, 8> kCommands = {{
    {QLatin1StringView("show"),
     QT_TRANSLATE_NOOP("CliOptions", "[--json] [--all] [--read-encoding CP] FILE|LIST..."),
     Json | AllItems | ReadEncoding, Operands::Files, nullptr, &RunShow, &ShowHelp},
    {QLatin1StringView("set"), QT_TRANSLATE_NOOP("CliOptions", "[OPTIONS] FILE|LIST..."),
     Json | DryRun | NoUndo | Encoding | Templates | Counter | ItemTemplates | FromName |
         ReadEncoding,
     Operands::Files, &CheckSet, &RunSet, &SetHelp},
    {QLatin1StringView("export"),
     QT_TRANSLATE_NOOP("CliOptions", "[--csv|--json] [--all] [-o FILE] FILE|LIST..."),
     Json | Csv | Output | AllItems | ReadEncoding, Operands::Files, &CheckExport, &RunExport,
     &ExportHelp},
    {QLatin1StringView("import"),
     QT_TRANSLATE_NOOP("CliOptions", "[--dry-run] [--json] [--read-encoding CP] TABLE"),
     Json | DryRun | NoUndo | Encoding | ReadEncoding, Operands::Table, &CheckImport, &RunImport,
     &ImportHelp},
    {QLatin1StringView("rename"),
     QT_TRANSLATE_NOOP("CliOptions", "--to TEMPLATE [OPTIONS] FILE|LIST..."),
     Json | DryRun | NoUndo | Counter | RenameTo | ReadEncoding, Operands::Files, &CheckRename,
     &RunRename, &RenameHelp},
    {QLatin1StringView("history"), QT_TRANSLATE_NOOP("CliOptions", "[--json] | --clear [--yes]"),
     Json | Clear, Operands::None, &CheckHistory, &RunHistoryCommand, &JournalHelp},
    // history's part of --help describes undo and redo too.
    {QLatin1StringView("undo"), QT_TRANSLATE_NOOP("CliOptions", "[BATCH] [--dry-run] [--json]"),
     Json | DryRun, Operands::OptionalBatch, nullptr, &RunUndo, nullptr},
    {QLatin1StringView("redo"), QT_TRANSLATE_NOOP("CliOptions", "[--dry-run] [--json]"),
     Json | DryRun | NoUndo, Operands::None, nullptr, &RunRedo, nullptr},
}};

} // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
// The order of the rows is also the order of the usage lines and the help parts.
std::span<const CliCommand> CliCommands()
{
    return kCommands;
}

// The pointer leads into the constant table, so it stays valid and must not be deleted. A name
// that matches no row gives null, which the caller has to test before using it.
const CliCommand *FindCliCommand(QStringView name)
{
    // The comparison is exact, including letter case: "set" is found, "Set" and "se" are not.
    for (const CliCommand &command : kCommands) {
        if (name == command.name) {
            return &command;
        }
    }
    return nullptr;
}

QString CliHelpText()
{
    // Usage and the definition of FILE and LIST come first, because the command parts use those
    // words without explaining them again.
    QStringList parts{UsageHelp(kCommands), AboutHelp()};
    for (const CliCommand &command : kCommands) {
        // A null help pointer is a valid entry, meaning that another row's text describes the
        // command; calling it without this test would crash.
        if (command.help != nullptr) {
            parts.append(command.help());
        }
    }
    // The parts that belong to no single command close the help, after the commands that refer to
    // them.
    parts << TokensHelp() << ExitStatusHelp() << ExampleHelp();
    // Since each part already ends with a newline, this separator shows as a blank line between
    // parts, and the whole text still ends with a single newline.
    return parts.join(u'\n');
}

QString CliVersionText()
{
    // The component's version is passed with its explicit length, so the conversion does not
    // depend on a terminating zero. The text ends with its own newline and can be printed as it
    // is.
    return QCoreApplication::translate("CliOptions", "quillmark-cli %1\ntag component %2\n")
        .arg(QStringLiteral(QM_VERSION),
             QString::fromUtf8(CReelcapctrl::Version().data(),
                               qsizetype(CReelcapctrl::Version().size())));
}

} // namespace qm::cli
