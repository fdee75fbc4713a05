// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_options.h"

#include "common/core/field_table.h"
#include "editor/core/edit_settings.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLatin1StringView>

#include <algorithm>

namespace qm::cli {

namespace {

using qm::editor::CaseMode;

struct CaseName
{
    QLatin1StringView name;
    CaseMode mode;
};

constexpr std::array<CaseName, 5> kCaseNames = {{
    {QLatin1StringView("unchanged"), CaseMode::Unchanged},
    {QLatin1StringView("lower"), CaseMode::AllLowercase},
    {QLatin1StringView("upper"), CaseMode::AllUppercase},
    {QLatin1StringView("first"), CaseMode::FirstLetterUppercase},
    {QLatin1StringView("words"), CaseMode::FirstOfEachWordUppercase},
}};

/// The counter options, with the desktop program's edit dialog's ranges.
struct CounterLimit
{
    QLatin1StringView option;
    qm::editor::CounterRange range;
};
constexpr CounterLimit kCounterFrom{QLatin1StringView("--counter-from"),
                                    qm::editor::kCounterFromRange};
constexpr CounterLimit kCounterStep{QLatin1StringView("--counter-step"),
                                    qm::editor::kCounterStepRange};
constexpr CounterLimit kCounterDigits{QLatin1StringView("--counter-digits"),
                                      qm::editor::kCounterDigitsRange};

/// The encoding `name` stands for: utf-8 (utf8) or windows-1252 (cp1252), any letter case.
std::optional<qm::tagstore::TagEncoding> ParseEncoding(const QString &name)
{
    for (const char *utf8 : {"utf-8", "utf8"}) {
        if (name.compare(QLatin1StringView(utf8), Qt::CaseInsensitive) == 0) {
            return qm::tagstore::TagEncoding::Utf8;
        }
    }
    for (const char *cp1252 : {"windows-1252", "cp1252"}) {
        if (name.compare(QLatin1StringView(cp1252), Qt::CaseInsensitive) == 0) {
            return qm::tagstore::TagEncoding::Windows1252;
        }
    }
    return std::nullopt;
}

ParsedCommandLine UsageError(const QString &text)
{
    return ParsedCommandLine{std::nullopt, text};
}

int FieldIndex(QStringView name)
{
    for (int field = 0; field < int(qm::common::kFields.size()); ++field) {
        if (name.compare(QLatin1StringView(qm::common::FieldAt(field).key), Qt::CaseInsensitive) ==
            0) {
            return field;
        }
    }
    return -1;
}

/// Reads a counter value; on failure says why with the desktop program's words.
std::optional<int> ReadCounter(const CounterLimit &limit, const QString &value, QString &error)
{
    int number = 0;
    const qm::editor::CounterCheck check =
        qm::editor::ParseCounter(value, limit.range.minimum, limit.range.maximum, number);
    if (check != qm::editor::CounterCheck::Ok) {
        error =
            QStringLiteral("%1 '%2': %3")
                .arg(limit.option, value,
                     qm::editor::CounterMessage(check, limit.range.minimum, limit.range.maximum));
        return std::nullopt;
    }
    return number;
}

/// What the options of "set" have said so far, before the final checks.
struct SetRequest
{
    std::array<bool, 6> templateGiven{};
    std::optional<std::array<bool, 6>> applyTo;
    bool caseGiven = false;
    std::optional<QString> search;
    std::optional<QString> replace;
};

/// Handles one option of "set" that takes a value; returns false with `error` set when the
/// value is bad, and leaves `known` false when `name` is not such an option.
bool HandleSetValue(QStringView name, const QString &value, CliOptions &options,
                    SetRequest &request, bool &known, QString &error)
{
    known = true;
    qm::editor::ExpansionSettings &settings = options.settings;
    if (name.startsWith(u"--")) {
        const int field = FieldIndex(name.mid(2));
        if (field >= 0) {
            settings.templates[field] = value;
            request.templateGiven[field] = true;
            return true;
        }
    }
    if (name == u"--case") {
        for (const CaseName &c : kCaseNames) {
            if (value.compare(c.name, Qt::CaseInsensitive) == 0) {
                settings.caseMode = c.mode;
                request.caseGiven = c.mode != CaseMode::Unchanged;
                return true;
            }
        }
        error = QCoreApplication::translate(
                    "CliOptions", "--case '%1': use unchanged, lower, upper, first or words.")
                    .arg(value);
        return false;
    }
    if (name == u"--apply-to") {
        std::array<bool, 6> fields{};
        for (QStringView part : QStringView(value).split(u',')) {
            const QStringView trimmed = part.trimmed();
            if (trimmed.compare(QLatin1StringView("all"), Qt::CaseInsensitive) == 0) {
                fields.fill(true);
                continue;
            }
            const int field = FieldIndex(trimmed);
            if (field < 0) {
                error = QCoreApplication::translate(
                            "CliOptions", "--apply-to '%1': name fields from title, author, "
                                          "copyright, comment, category, genre (or all).")
                            .arg(value);
                return false;
            }
            fields[field] = true;
        }
        request.applyTo = fields;
        return true;
    }
    if (name == u"--search") {
        if (value.isEmpty()) {
            error = QCoreApplication::translate("CliOptions", "--search needs a text to find.");
            return false;
        }
        request.search = value;
        return true;
    }
    if (name == u"--replace") {
        request.replace = value;
        return true;
    }
    for (const CounterLimit *limit : {&kCounterFrom, &kCounterStep, &kCounterDigits}) {
        if (name == limit->option) {
            const std::optional<int> number = ReadCounter(*limit, value, error);
            if (!number) {
                return false;
            }
            if (limit == &kCounterFrom) {
                settings.counterFrom = *number;
            } else if (limit == &kCounterStep) {
                settings.counterStep = *number;
            } else {
                settings.counterDigits = *number;
            }
            return true;
        }
    }
    known = false;
    return false;
}

/// The checks that need every option of "set": a set must change something, and case
/// change and search/replace must have fields to act on.
bool FinishSet(CliOptions &options, const SetRequest &request, QString &error)
{
    if (request.search.has_value() != request.replace.has_value()) {
        error = QCoreApplication::translate(
            "CliOptions", "--search and --replace go together (use --replace '' to "
                          "delete the text found).");
        return false;
    }
    const bool anyTemplate = std::find(request.templateGiven.begin(), request.templateGiven.end(),
                                       true) != request.templateGiven.end();
    const bool textRules = request.caseGiven || request.search.has_value();
    if (!anyTemplate && !textRules) {
        error = QCoreApplication::translate(
            "CliOptions", "nothing to set: give a field template (such as --title), "
                          "--case or --search.");
        return false;
    }
    options.settings.applyCaseAndReplace = request.applyTo.value_or(request.templateGiven);
    const std::array<bool, 6> &apply = options.settings.applyCaseAndReplace;
    if (textRules && std::find(apply.begin(), apply.end(), true) == apply.end()) {
        error = QCoreApplication::translate("CliOptions",
                                            "--case and --search act on the fields given; name the "
                                            "fields with --apply-to.");
        return false;
    }
    if (request.search) {
        options.settings.searchText = *request.search;
        options.settings.replaceText = *request.replace;
    }
    if (options.json && !options.dryRun) {
        error = QCoreApplication::translate("CliOptions", "set prints JSON only with --dry-run.");
        return false;
    }
    return true;
}

/// The checks that need every option of "export" and "import".
bool FinishTable(const CliOptions &options, bool csvGiven, QString &error)
{
    if (options.command == Command::Export) {
        if (csvGiven && options.json) {
            error = QCoreApplication::translate("CliOptions", "give --csv or --json, not both.");
            return false;
        }
        // "export -o *.avi" would otherwise overwrite the first video with the table.
        if (QFileInfo(options.output)
                .suffix()
                .compare(QLatin1StringView("avi"), Qt::CaseInsensitive) == 0) {
            error = QCoreApplication::translate(
                        "CliOptions",
                        "--output '%1' names an AVI file; the table is written there, so give "
                        "it another name (such as tags.csv).")
                        .arg(options.output);
            return false;
        }
        return true;
    }
    if (options.inputs.size() != 1) {
        error = QCoreApplication::translate("CliOptions", "import takes one table, not %1.")
                    .arg(options.inputs.size());
        return false;
    }
    if (options.json && !options.dryRun) {
        error = QCoreApplication::translate(
            "CliOptions",
            "import prints JSON only with --dry-run (the table may be CSV or JSON: its "
            "content tells which).");
        return false;
    }
    return true;
}

/// history and redo take no arguments, undo at most a batch number.
ParsedCommandLine FinishJournalCommand(CliOptions &options, const QString &commandName)
{
    if (options.command == Command::Undo && options.inputs.size() == 1) {
        bool ok = false;
        options.batch = options.inputs.first().toLongLong(&ok);
        if (!ok || options.batch <= 0) {
            return UsageError(QCoreApplication::translate(
                                  "CliOptions", "undo '%1': give a batch number as history "
                                                "shows it.")
                                  .arg(options.inputs.first()));
        }
        options.inputs.clear();
    }
    if (!options.inputs.isEmpty()) {
        return UsageError(QCoreApplication::translate("CliOptions", "%1 takes no file arguments.")
                              .arg(commandName));
    }
    return ParsedCommandLine{options, {}};
}

bool IsHelpOption(const QString &argument)
{
    return argument == QLatin1StringView("--help") || argument == QLatin1StringView("-h");
}

} // namespace

ParsedCommandLine ParseCliArguments(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        return UsageError(QCoreApplication::translate("CliOptions", "no command given."));
    }
    CliOptions options;
    const QString &commandName = arguments.first();
    if (IsHelpOption(commandName) || commandName == QLatin1StringView("help")) {
        options.command = Command::Help;
        return ParsedCommandLine{options, {}};
    }
    if (commandName == QLatin1StringView("--version")) {
        options.command = Command::Version;
        return ParsedCommandLine{options, {}};
    }
    if (commandName == QLatin1StringView("show")) {
        options.command = Command::Show;
    } else if (commandName == QLatin1StringView("set")) {
        options.command = Command::Set;
    } else if (commandName == QLatin1StringView("export")) {
        options.command = Command::Export;
    } else if (commandName == QLatin1StringView("import")) {
        options.command = Command::Import;
    } else if (commandName == QLatin1StringView("history")) {
        options.command = Command::History;
    } else if (commandName == QLatin1StringView("undo")) {
        options.command = Command::Undo;
    } else if (commandName == QLatin1StringView("redo")) {
        options.command = Command::Redo;
    } else {
        return UsageError(
            QCoreApplication::translate("CliOptions", "unknown command '%1'.").arg(commandName));
    }
    // A field without its option keeps its old value.
    options.settings.templates.fill(QStringLiteral("{N}"));

    SetRequest request;
    bool csvGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-')) {
            options.inputs.append(argument);
            continue;
        }
        if (argument == QLatin1StringView("--")) {
            optionsEnded = true;
            continue;
        }
        if (IsHelpOption(argument)) {
            options.command = Command::Help;
            return ParsedCommandLine{options, {}};
        }
        const qsizetype equals =
            argument.startsWith(QLatin1StringView("--")) ? argument.indexOf(u'=') : qsizetype(-1);
        const QStringView name =
            equals < 0 ? QStringView(argument) : QStringView(argument).left(equals);
        const std::optional<QString> inlineValue =
            equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1));

        const bool writes = options.command == Command::Set || options.command == Command::Import ||
                            options.command == Command::Undo || options.command == Command::Redo;
        const bool exports = options.command == Command::Export;
        const bool journals = writes && options.command != Command::Undo;
        if (name == u"--json" || (writes && name == u"--dry-run") ||
            (exports && name == u"--csv") || (journals && name == u"--no-undo")) {
            if (inlineValue) {
                return UsageError(
                    QCoreApplication::translate("CliOptions", "%1 takes no value.").arg(name));
            }
            (name == u"--json"      ? options.json
             : name == u"--csv"     ? csvGiven
             : name == u"--no-undo" ? options.noUndo
                                    : options.dryRun) = true;
            continue;
        }
        if (exports && (name == u"--output" || name == u"-o")) {
            if (!inlineValue && i + 1 >= arguments.size()) {
                return UsageError(QStringLiteral("%1 needs a value.").arg(name));
            }
            options.output = inlineValue ? *inlineValue : arguments[++i];
            if (options.output.isEmpty()) {
                return UsageError(
                    QCoreApplication::translate("CliOptions", "%1 needs a file name.").arg(name));
            }
            continue;
        }
        if ((options.command == Command::Set || options.command == Command::Import) &&
            name == u"--encoding") {
            if (!inlineValue && i + 1 >= arguments.size()) {
                return UsageError(
                    QCoreApplication::translate("CliOptions", "%1 needs a value.").arg(name));
            }
            const QString value = inlineValue ? *inlineValue : arguments[++i];
            if (const std::optional<qm::tagstore::TagEncoding> encoding = ParseEncoding(value)) {
                options.encoding = *encoding;
                continue;
            }
            return UsageError(QCoreApplication::translate(
                                  "CliOptions", "--encoding '%1': use utf-8 or windows-1252.")
                                  .arg(value));
        }
        if (options.command == Command::Set) {
            QString value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                value = arguments[i + 1];
            }
            bool known = false;
            QString error;
            const bool handled = HandleSetValue(name, value, options, request, known, error);
            if (known && !inlineValue && i + 1 >= arguments.size()) {
                return UsageError(
                    QCoreApplication::translate("CliOptions", "%1 needs a value.").arg(name));
            }
            if (known && !handled) {
                return UsageError(error);
            }
            if (known) {
                i += inlineValue ? 0 : 1;
                continue;
            }
        }
        return UsageError(QCoreApplication::translate("CliOptions", "unknown option '%1' for %2.")
                              .arg(argument, commandName));
    }

    if (options.command == Command::History || options.command == Command::Undo ||
        options.command == Command::Redo) {
        return FinishJournalCommand(options, commandName);
    }
    if (options.inputs.isEmpty()) {
        return UsageError(options.command == Command::Import
                              ? QCoreApplication::translate("CliOptions", "no table given.")
                              : QCoreApplication::translate("CliOptions", "no files given."));
    }
    if (options.command == Command::Set) {
        QString error;
        if (!FinishSet(options, request, error)) {
            return UsageError(error);
        }
    }
    if (options.command == Command::Export || options.command == Command::Import) {
        QString error;
        if (!FinishTable(options, csvGiven, error)) {
            return UsageError(error);
        }
    }
    return ParsedCommandLine{options, {}};
}

QString CliHelpText()
{
    // One text per part, so that a new command or option asks translators for its own part
    // only.
    //: The parts of --help are joined with a blank line. Keep the option names, the values of
    //: --case and --apply-to, the tokens and the command lines as they are, and each line
    //: under 80 columns.
    const QString usage = QCoreApplication::translate(
        "CliOptions", "Usage: quillmark-cli show [--json] FILE|LIST...\n"
                      "       quillmark-cli set [OPTIONS] FILE|LIST...\n"
                      "       quillmark-cli export [--csv|--json] [--output FILE] FILE|LIST...\n"
                      "       quillmark-cli import [--dry-run [--json]] TABLE\n"
                      "       quillmark-cli history [--json]\n"
                      "       quillmark-cli undo [BATCH] [--dry-run] [--json]\n"
                      "       quillmark-cli redo [--dry-run] [--json]\n"
                      "       quillmark-cli --help | --version\n");
    const QString about = QCoreApplication::translate(
        "CliOptions",
        "Reads and writes the six tags of AVI files: Title, Author, Copyright, Comment,\n"
        "Category and Genre. FILE is an AVI file: its name ends in \".avi\", or in \".AVI\"\n"
        "in another letter case when the file is an AVI file. Any other argument is a LIST,\n"
        "a text file that names one AVI file per line (relative names are taken from the\n"
        "list's own folder).\n");
    const QString show = QCoreApplication::translate(
        "CliOptions",
        "show  prints the six tags of every file: a table on a terminal, otherwise one\n"
        "      tab-separated line per file after a header line.\n"
        "  --json                 print one JSON array of objects instead\n");
    const QString set = QCoreApplication::translate(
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
        "                         copyright, comment, category, genre or all); default:\n"
        "                         the fields whose template is given\n"
        "  --counter-from N       value of {C} for the first file, 0 to 1024 (default 1)\n"
        "  --counter-step N       added for each further file, 1 to 255 (default 1)\n"
        "  --counter-digits N     at least N digits, with leading zeros, 1 to 10 (default 1)\n"
        "  --encoding E           utf-8 (the default, marked so that every reader reads\n"
        "                         it) or windows-1252, for readers that know only that;\n"
        "                         a file whose values it cannot hold is not written\n"
        "  --dry-run              print the new tags of every file and write nothing\n"
        "  --json                 with --dry-run: print them as show --json does\n");
    const QString exportPart = QCoreApplication::translate(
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
        "  -o, --output FILE      write the table to FILE instead of standard output\n");
    const QString importPart = QCoreApplication::translate(
        "CliOptions",
        "import  writes the tags a table gives to the files it names: CSV as export\n"
        "        writes it (any of the six columns, in any order) or JSON as export --json\n"
        "        writes it. A column the table has sets that tag, an empty cell removes it,\n"
        "        a column it lacks keeps it. Relative names are taken from the table's own\n"
        "        folder. Check a table from others with --dry-run: it writes the files it\n"
        "        names, wherever they are. A table that cannot be read is named with its\n"
        "        line and nothing is written; a row naming a missing or unreadable file,\n"
        "        or a file another row also names, is named with its line and not written.\n"
        "  --encoding E           utf-8 (the default) or windows-1252, as for set\n"
        "  --dry-run              print the new tags of every file and write nothing\n"
        "  --json                 with --dry-run: print them as show --json does\n");
    const QString journal = QCoreApplication::translate(
        "CliOptions",
        "history  lists the saved batches, newest first: number, start, files written,\n"
        "      undone or not, and the templates. Every set and import, and every save of\n"
        "      the desktop program, is kept in a journal (the last 50) so that it can be\n"
        "      undone.\n"
        "undo  gives the files of the newest batch not yet undone (or of batch BATCH) their\n"
        "      old tags back, exactly as they were. A file changed since the batch wrote it\n"
        "      is named and left alone.\n"
        "redo  writes the new tags of the batch the last undo took back again; a new batch\n"
        "      clears what can be redone.\n"
        "  --dry-run              undo, redo: print what would be written, write nothing\n"
        "  --json                 print the batches, or the files and their tags, as JSON\n");
    const QString noUndo = QCoreApplication::translate(
        "CliOptions",
        "  --no-undo              set, import, redo: write without a journal, so that the\n"
        "                         batch cannot be undone (without it, a batch whose\n"
        "                         journal cannot be written writes no file)\n");
    const QString tokens = QCoreApplication::translate(
        "CliOptions",
        "Template tokens: {F} the file name without extension, {F3-8} its characters 3\n"
        "to 8, {N} the field's old value, {N1-4} its characters 1 to 4, {C} the counter.\n");
    const QString exitStatus = QCoreApplication::translate(
        "CliOptions",
        "Exit status: 0 when every file was shown or written, 1 when any file failed\n"
        "or was left alone (each is named on stderr with the reason) or there was nothing\n"
        "to undo or redo, 2 for a usage error.\n");
    const QString example = QCoreApplication::translate(
        "CliOptions",
        "Example: quillmark-cli set --title '{C} - {F}' --counter-digits 2 --dry-run *.avi\n");
    return QStringList{usage,  about,      show,   set, exportPart, importPart, journal + noUndo,
                       tokens, exitStatus, example}
        .join(u'\n');
}

QString CliVersionText()
{
    return QCoreApplication::translate("CliOptions", "quillmark-cli %1\ntag component %2\n")
        .arg(QStringLiteral(QM_VERSION),
             QString::fromUtf8(CReelcapctrl::Version().data(),
                               qsizetype(CReelcapctrl::Version().size())));
}

} // namespace qm::cli
