// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "app/cli/cli_options.h"

#include "app/cli/cli_command_table.h"

#include "common/core/field_table.h"
#include "editor/core/edit_settings.h"
#include "tagstore/info/code_page.h"
#include "tagstore/info/info_list.h"
#include "tagstore/info/info_names.h"

#include <QCoreApplication>
#include <QLatin1StringView>

#include <array>

namespace qm::cli {

namespace {

using qm::editor::CaseMode;

// One accepted word of --case and the mode it selects. SetCase compares the words without regard
// to letter case.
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
    // The option's name is kept with its range so that the error message and the rule table use
    // the same spelling.
    QLatin1StringView option;
    qm::editor::CounterRange range;
};
// This and the two limits below are template arguments of SetCounter by reference, so they must
// stay objects with static storage; a local variable would not compile there.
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

// A result without options means failure and the text says why. Callers test `options`, so a
// message must never be returned together with them.
ParsedCommandLine UsageError(const QString &text)
{
    return ParsedCommandLine{std::nullopt, text};
}

// The position in kFields, which also indexes the templates and the field masks. Letter case is
// ignored, so "Title" and "title" give the same field; -1 means that no field has the name.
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
    // The number is written to a local and returned only after an Ok check, so a value out of
    // range cannot reach the settings.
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

// The chain picks which bool to set, and its last arm, dryRun, has no test of its own. A new flag
// that uses SetFlag in kOptionRules therefore needs an arm here, or it would turn on the dry run.
bool SetFlag(CliOptions &options, GivenOptions &given, QStringView name, const QString &, QString &)
{
    (name == u"--json"      ? options.json
     : name == u"--csv"     ? given.csvGiven
     : name == u"--no-undo" ? options.noUndo
     : name == u"--clear"   ? options.clear
     : name == u"--yes"     ? options.yes
     : name == u"--all"     ? options.allItems
     : name == u"--recode"  ? options.recode
                            : options.dryRun) = true;
    return true;
}

bool SetOutput(CliOptions &options, GivenOptions &, QStringView name, const QString &value,
               QString &error)
{
    // Stored before the check, which does no harm: on an error ParseCliArguments returns only the
    // message and drops the options.
    options.output = value;
    if (value.isEmpty()) {
        // Uses the name as typed, so the message says "-o" or "--output" to match the command
        // line.
        error = QCoreApplication::translate("CliOptions", "%1 needs a file name.").arg(name);
        return false;
    }
    return true;
}

bool SetEncoding(CliOptions &options, GivenOptions &, QStringView, const QString &value,
                 QString &error)
{
    if (const std::optional<qm::tagstore::TagEncoding> encoding = ParseEncoding(value)) {
        options.encoding = *encoding;
        return true;
    }
    error = QCoreApplication::translate("CliOptions", "--encoding '%1': use utf-8 or windows-1252.")
                .arg(value);
    return false;
}

bool SetReadEncoding(CliOptions &options, GivenOptions &, QStringView, const QString &value,
                     QString &error)
{
    // Zero means the name is not known. A known page can still be one this system cannot convert,
    // so the second check has its own message and fails now, not when the first file is read.
    const unsigned page = qm::tagstore::CodePageByName(value.toStdString());
    if (page == 0) {
        error = QCoreApplication::translate(
                    "CliOptions",
                    "--read-encoding '%1': name a code page by its number (1251), as cp1251 or "
                    "windows-1251, or as utf-8, iso-8859-1, shift_jis, gbk, euc-kr or big5; the "
                    "code pages are 874, 932, 936, 949, 950, 1250 to 1258, 28591 and 65001.")
                    .arg(value);
        return false;
    }
    if (!qm::tagstore::CodePageAvailable(page)) {
        error = QCoreApplication::translate("CliOptions",
                                            "--read-encoding '%1': this system cannot convert %2.")
                    .arg(value, QString::fromStdString(qm::tagstore::CodePageName(page)));
        return false;
    }
    options.readCodePage = page;
    return true;
}

QString ItemLabel(quint32 id)
{
    return QString::fromStdString(qm::tagstore::InfoItemLabel(id));
}

// The value is split at the first "=" only, so a template may contain more of them: "ICRD=a=b"
// gives the item ICRD the template "a=b". An empty template, as in "ICRD=", is accepted.
bool SetItem(CliOptions &options, GivenOptions &, QStringView, const QString &value, QString &error)
{
    const qsizetype equals = value.indexOf(u'=');
    const QString name = value.left(equals);
    const std::optional<quint32> id =
        equals <= 0 ? std::nullopt : qm::tagstore::InfoIdByName(name.toStdString());
    if (!id) {
        error = QCoreApplication::translate(
                    "CliOptions",
                    "--item '%1': give NAME=TEMPLATE, NAME an item's name (such as Date or "
                    "Keywords) or an id of four printable characters (such as ICRD).")
                    .arg(value);
        return false;
    }
    // An item that backs one of the six fields is turned away, so the same value cannot be set
    // both by --item and by the field's own option.
    if (const int field = qm::tagstore::FieldOfId(*id); field >= 0) {
        //: %2 is a field's name, such as Title; %3 its option, such as title.
        error = QCoreApplication::translate("CliOptions", "--item '%1': %2 is one of the six "
                                                          "fields; use --%3.")
                    .arg(value, ItemLabel(*id), QLatin1StringView(qm::common::FieldAt(field).key));
        return false;
    }
    // Compares ids and not the typed names, so an item given once by name and once by its four
    // characters is still found to be a duplicate.
    for (const ItemTemplate &item : std::as_const(options.items)) {
        if (item.id == *id) {
            error = QCoreApplication::translate("CliOptions",
                                                "--item '%1': the item %2 is given twice.")
                        .arg(value, ItemLabel(*id));
            return false;
        }
    }
    options.items.append(ItemTemplate{*id, value.mid(equals + 1), false});
    return true;
}

bool SetTemplate(CliOptions &options, GivenOptions &given, QStringView name, const QString &value,
                 QString &)
{
    // Drops the leading "--". FindOption sends a name here only after the same lookup succeeded,
    // so the index is valid.
    const int field = FieldIndex(name.mid(2));
    Q_ASSERT(field >= 0);
    options.settings.templates[field] = value;
    // Recorded apart from the template, because the template alone cannot show it: a field without
    // an option holds "{N}", and a user may also type exactly that.
    given.templateGiven[field] = true;
    return true;
}

bool SetCase(CliOptions &options, GivenOptions &given, QStringView, const QString &value,
             QString &error)
{
    for (const CaseName &c : kCaseNames) {
        if (value.compare(c.name, Qt::CaseInsensitive) == 0) {
            options.settings.caseMode = c.mode;
            // "--case unchanged" counts as not given, since it changes nothing. It also resets the
            // mark when it follows an earlier --case, as the last one wins.
            given.caseGiven = c.mode != CaseMode::Unchanged;
            return true;
        }
    }
    error = QCoreApplication::translate("CliOptions",
                                        "--case '%1': use unchanged, lower, upper, first or words.")
                .arg(value);
    return false;
}

/// Takes one part of --apply-to into `given`; false when it names neither a field, an item
/// nor all.
bool TakeApplyPart(QStringView part, FieldMask &fields, GivenOptions &given)
{
    // Sets every field and the flag for all items. Ids collected from other parts stay in the
    // list.
    if (part.compare(QLatin1StringView("all"), Qt::CaseInsensitive) == 0) {
        fields.fill(true);
        given.applyToAllItems = true;
        return true;
    }
    int field = FieldIndex(part);
    // Field keys are tried first; only a part that is no field key is looked up as an item.
    const std::optional<quint32> id =
        field >= 0 ? std::nullopt : qm::tagstore::InfoIdByName(part.toString().toStdString());
    if (id) {
        // An id may stand for one of the fields, in which case the field's mark is set and the
        // item list stays as it is. Other ids are added once, however often they are named.
        field = qm::tagstore::FieldOfId(*id);
        if (field < 0 && !given.applyToItems.contains(*id)) {
            given.applyToItems.append(*id);
        }
    }
    if (field >= 0) {
        fields[field] = true;
    }
    return field >= 0 || id.has_value();
}

// Each --apply-to replaces the one before it: the item list and the flag are cleared, and the mask
// starts empty and is stored only once all the parts are accepted.
bool SetApplyTo(CliOptions &, GivenOptions &given, QStringView, const QString &value,
                QString &error)
{
    FieldMask fields{};
    given.applyToItems.clear();
    given.applyToAllItems = false;
    for (QStringView part : QStringView(value).split(u',')) {
        // Parts are trimmed, so a quoted "title, genre" works like "title,genre".
        if (!TakeApplyPart(part.trimmed(), fields, given)) {
            QStringList keys;
            for (const qm::common::FieldInfo &info : qm::common::kFields) {
                keys.append(QString::fromLatin1(info.key));
            }
            //: %2 lists the field names, such as "title, author, genre".
            error = QCoreApplication::translate("CliOptions",
                                                "--apply-to '%1': name fields from %2, items by "
                                                "name or four-character id (such as Date or "
                                                "ICRD), or all.")
                        .arg(value, keys.join(QLatin1StringView(", ")));
            return false;
        }
    }
    given.applyTo = fields;
    return true;
}

bool SetSearch(CliOptions &, GivenOptions &given, QStringView, const QString &value, QString &error)
{
    // An empty search text has nothing to match and is refused, while SetReplace below accepts an
    // empty value, which puts nothing in place of the text found.
    if (value.isEmpty()) {
        error = QCoreApplication::translate("CliOptions", "--search needs a text to find.");
        return false;
    }
    given.search = value;
    return true;
}

bool SetReplace(CliOptions &, GivenOptions &given, QStringView, const QString &value, QString &)
{
    given.replace = value;
    return true;
}

bool SetRenameTo(CliOptions &options, GivenOptions &, QStringView, const QString &value, QString &)
{
    // Checked with the command line whole: "rename" without --to is named the same way.
    options.renameTo = value;
    return true;
}

bool SetFromName(CliOptions &options, GivenOptions &, QStringView, const QString &value,
                 QString &error)
{
    QString why;
    // The pattern is parsed here so that a mistake in it is reported before any file is touched.
    // The parsed form is kept for the work, and the typed text is stored beside it only when it
    // parsed.
    options.namePattern = qm::editor::NamePattern::Parse(value, why);
    if (!options.namePattern) {
        error = QStringLiteral("--from-name '%1': %2").arg(value, why);
        return false;
    }
    options.fromName = value;
    return true;
}

template <const CounterLimit &limit, int qm::editor::ExpansionSettings::*member>
bool SetCounter(CliOptions &options, GivenOptions &, QStringView, const QString &value,
                QString &error)
{
    // The limit and the target member are template parameters because OptionRule holds a plain
    // function pointer, which cannot carry data. On failure the setting keeps its earlier value.
    const std::optional<int> number = ReadCounter(limit, value, error);
    if (number) {
        options.settings.*member = *number;
    }
    return number.has_value();
}

/// One option: its names, the group that commands accept it by, and what its value does.
struct OptionRule
{
    // Empty only in the last rule, which covers the field templates and is found by its position
    // and not by name.
    QLatin1StringView name;
    /// A one-letter form ("-o"); empty where there is none.
    QLatin1StringView shortName;
    // A command lists the groups it accepts, and TakeOption refuses an option whose group is not
    // among them, so one group can admit several options at once.
    OptionGroup group;
    // Decides how TakeOption reads the command line: with true it may consume the next argument,
    // with false it rejects an inline value.
    bool takesValue;
    /// Takes the value in (flags get an empty one); false with `error` set when it is bad.
    bool (*apply)(CliOptions &options, GivenOptions &given, QStringView name, const QString &value,
                  QString &error);
};

using qm::editor::ExpansionSettings;
constexpr auto kSetCounterFrom = &SetCounter<kCounterFrom, &ExpansionSettings::counterFrom>;
constexpr auto kSetCounterStep = &SetCounter<kCounterStep, &ExpansionSettings::counterStep>;
constexpr auto kSetCounterDigits = &SetCounter<kCounterDigits, &ExpansionSettings::counterDigits>;

// The field template rule must stay last, because FindOption returns the back of the array for it.
// The size must match the number of entries: with a larger one the array would end in an empty
// rule whose `apply` is null.
constexpr std::array<OptionRule, 22> kOptionRules = {{
    {QLatin1StringView("--json"), {}, OptionGroup::Json, false, &SetFlag},
    {QLatin1StringView("--all"), {}, OptionGroup::AllItems, false, &SetFlag},
    {QLatin1StringView("--recode"), {}, OptionGroup::ItemTemplates, false, &SetFlag},
    {QLatin1StringView("--item"), {}, OptionGroup::ItemTemplates, true, &SetItem},
    {QLatin1StringView("--read-encoding"), {}, OptionGroup::ReadEncoding, true, &SetReadEncoding},
    {QLatin1StringView("--clear"), {}, OptionGroup::Clear, false, &SetFlag},
    {QLatin1StringView("--yes"), {}, OptionGroup::Clear, false, &SetFlag},
    {QLatin1StringView("--dry-run"), {}, OptionGroup::DryRun, false, &SetFlag},
    {QLatin1StringView("--no-undo"), {}, OptionGroup::NoUndo, false, &SetFlag},
    {QLatin1StringView("--csv"), {}, OptionGroup::Csv, false, &SetFlag},
    {QLatin1StringView("--output"), QLatin1StringView("-o"), OptionGroup::Output, true, &SetOutput},
    {QLatin1StringView("--encoding"), {}, OptionGroup::Encoding, true, &SetEncoding},
    {QLatin1StringView("--case"), {}, OptionGroup::Templates, true, &SetCase},
    {QLatin1StringView("--apply-to"), {}, OptionGroup::Templates, true, &SetApplyTo},
    {QLatin1StringView("--search"), {}, OptionGroup::Templates, true, &SetSearch},
    {QLatin1StringView("--replace"), {}, OptionGroup::Templates, true, &SetReplace},
    {kCounterFrom.option, {}, OptionGroup::Counter, true, kSetCounterFrom},
    {kCounterStep.option, {}, OptionGroup::Counter, true, kSetCounterStep},
    {kCounterDigits.option, {}, OptionGroup::Counter, true, kSetCounterDigits},
    {QLatin1StringView("--to"), {}, OptionGroup::RenameTo, true, &SetRenameTo},
    {QLatin1StringView("--from-name"), {}, OptionGroup::FromName, true, &SetFromName},
    // The six field templates: "--" and a field's key from the field table, any letter case.
    {{}, {}, OptionGroup::Templates, true, &SetTemplate},
}};

/// The rule of option `name` (without an "=value"), or null when no command knows it.
const OptionRule *FindOption(QStringView name)
{
    // Listed names must match exactly, including letter case. The tests for empty names keep the
    // rules without a short form, and the field rule, from matching by accident.
    for (const OptionRule &rule : kOptionRules) {
        if ((!rule.name.isEmpty() && name == rule.name) ||
            (!rule.shortName.isEmpty() && name == rule.shortName)) {
            return &rule;
        }
    }
    // Tried after the listed names, so a fixed option would win over a field with the same key.
    // Letter case does not matter here: "--Title" is found as "--title" is.
    if (name.startsWith(u"--") && FieldIndex(name.mid(2)) >= 0) {
        return &kOptionRules.back();
    }
    return nullptr;
}

bool IsHelpOption(const QString &argument)
{
    return argument == QLatin1StringView("--help") || argument == QLatin1StringView("-h");
}

/// Checks the FILE, TABLE or BATCH arguments against what `command` takes.
ParsedCommandLine CheckOperands(CliOptions &options, const CliCommand &command)
{
    const QString commandName = QString(command.name);
    switch (command.operands) {
    case Operands::Files:
        if (options.inputs.isEmpty()) {
            return UsageError(QCoreApplication::translate("CliOptions", "no files given."));
        }
        break;
    case Operands::Table:
        if (options.inputs.isEmpty()) {
            return UsageError(QCoreApplication::translate("CliOptions", "no table given."));
        }
        break;
    case Operands::OptionalBatch:
        // Only a single operand is read as a batch number. "undo 12" sets the batch to 12, while
        // "undo 0" and "undo 12x" are refused.
        if (options.inputs.size() == 1) {
            bool ok = false;
            options.batch = options.inputs.first().toLongLong(&ok);
            if (!ok || options.batch <= 0) {
                return UsageError(QCoreApplication::translate(
                                      "CliOptions", "undo '%1': give a batch number as history "
                                                    "shows it.")
                                      .arg(options.inputs.first()));
            }
            // The number has been taken in, so the list is emptied; otherwise the check this case
            // falls through to would refuse it as a file.
            options.inputs.clear();
        }
        // With no operand the next check passes and no batch number is set. With two or more the
        // list is still full, and the check rejects them.
        [[fallthrough]];
    case Operands::None:
        if (!options.inputs.isEmpty()) {
            return UsageError(
                QCoreApplication::translate("CliOptions", "%1 takes no file arguments.")
                    .arg(commandName));
        }
        break;
    }
    return ParsedCommandLine{options, {}};
}
/// Takes in the option at `arguments[i]` and its value, inline ("--title=x") or the next
/// argument (then `i` moves on to it); false with `error` set when `command` does not know it
/// or its value is missing or bad.
bool TakeOption(const QStringList &arguments, qsizetype &i, const CliCommand &command,
                CliOptions &options, GivenOptions &given, QString &error)
{
    // Bound to this element before `i` may move on to the value, so `argument` and the view `name`
    // keep referring to the option itself.
    const QString &argument = arguments[i];
    // Only long options take an inline value. "--title=a=b" splits at the first "=" into "--title"
    // and "a=b", while "-o=x" is looked up whole and is not found.
    const qsizetype equals =
        argument.startsWith(QLatin1StringView("--")) ? argument.indexOf(u'=') : qsizetype(-1);
    const QStringView name =
        equals < 0 ? QStringView(argument) : QStringView(argument).left(equals);
    // Tells "--title=", which gives an empty value, from "--title", which gives none and takes the
    // next argument.
    const std::optional<QString> inlineValue =
        equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1));

    const OptionRule *rule = FindOption(name);
    // An option that another command knows gets the same message as one that does not exist, and
    // the message names the command, so the user can see where it was refused.
    if (rule == nullptr || !command.options.testFlag(rule->group)) {
        error = QCoreApplication::translate("CliOptions", "unknown option '%1' for %2.")
                    .arg(argument, command.name);
        return false;
    }
    if (!rule->takesValue) {
        if (inlineValue) {
            error = QCoreApplication::translate("CliOptions", "%1 takes no value.").arg(name);
            return false;
        }
        return rule->apply(options, given, name, QString(), error);
    }
    if (!inlineValue && i + 1 >= arguments.size()) {
        error = QCoreApplication::translate("CliOptions", "%1 needs a value.").arg(name);
        return false;
    }
    // The next argument is the value even when it begins with "-": --replace -x.
    const QString value = inlineValue ? *inlineValue : arguments[++i];
    return rule->apply(options, given, name, value, error);
}

} // namespace

// Expects the arguments without the program's name, so the first one is the command. The result
// holds either the options or an error text, and nothing is run from here.
ParsedCommandLine ParseCliArguments(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        return UsageError(QCoreApplication::translate("CliOptions", "no command given."));
    }
    CliOptions options;
    const QString &commandName = arguments.first();
    if (IsHelpOption(commandName) || commandName == QLatin1StringView("help")) {
        options.request = CliRequest::Help;
        return ParsedCommandLine{options, {}};
    }
    if (commandName == QLatin1StringView("--version")) {
        options.request = CliRequest::Version;
        return ParsedCommandLine{options, {}};
    }
    const CliCommand *command = FindCliCommand(commandName);
    if (command == nullptr) {
        return UsageError(
            QCoreApplication::translate("CliOptions", "unknown command '%1'.").arg(commandName));
    }
    options.request = CliRequest::Run;
    // A pointer to the command's own entry and not a copy, so whoever runs the command finds it
    // here. It is null again when help is asked for later on the line.
    options.command = command;
    // A field without its option keeps its old value.
    options.settings.templates.fill(QStringLiteral("{N}"));

    GivenOptions given;
    bool optionsEnded = false;
    // Operands and options may be mixed in any order. TakeOption moves `i` past a value it
    // consumes, so this loop does not see that value: in "--replace --help" the second word is the
    // replacement and not a request for help.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-')) {
            options.inputs.append(argument);
            continue;
        }
        // After a bare "--" the rest are operands, which lets a file name begin with "-".
        if (argument == QLatin1StringView("--")) {
            optionsEnded = true;
            continue;
        }
        // Ends the parsing at once, so mistakes further right are not reported, but a bad option
        // before it has already returned its error.
        if (IsHelpOption(argument)) {
            options.request = CliRequest::Help;
            options.command = nullptr;
            return ParsedCommandLine{options, {}};
        }
        QString error;
        if (!TakeOption(arguments, i, *command, options, given, error)) {
            return UsageError(error);
        }
    }

    ParsedCommandLine parsed = CheckOperands(options, *command);
    // Rules that concern several options run only here, when the whole line has been read, so the
    // order of the options does not affect them. `given` tells the check what was typed, which the
    // settings alone cannot show.
    if (parsed.options && command->check != nullptr) {
        QString error;
        if (!command->check(*parsed.options, given, error)) {
            return UsageError(error);
        }
    }
    return parsed;
}

} // namespace qm::cli
