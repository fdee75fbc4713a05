// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "common/core/tag_text.h"
#include "tagstore/tag_set.h"

#include <QFlags>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <span>

class CReelcapctrl;

namespace qm::cli {

struct CliOptions;
struct Console;
enum class ExitStatus;

/// A group of options a command may accept.
enum class OptionGroup : unsigned
{
    Json = 1U << 0,     ///< --json
    DryRun = 1U << 1,   ///< --dry-run
    NoUndo = 1U << 2,   ///< --no-undo
    Encoding = 1U << 3, ///< --encoding E
    Csv = 1U << 4,      ///< --csv
    Output = 1U << 5,   ///< -o, --output FILE
    /// The six field templates (their names from the field table), --case, --apply-to,
    /// --search and --replace.
    Templates = 1U << 6,
    /// --clear and --yes
    Clear = 1U << 7,
    /// --all: every INFO item besides the six as well
    AllItems = 1U << 8,
    /// --read-encoding CP
    ReadEncoding = 1U << 9,
    /// --item NAME=TEMPLATE and --recode
    ItemTemplates = 1U << 10,
    /// --counter-from, --counter-step and --counter-digits
    Counter = 1U << 11,
    /// --to TEMPLATE
    RenameTo = 1U << 12,
    /// --from-name PATTERN
    FromName = 1U << 13,
};
Q_DECLARE_FLAGS(OptionGroups, OptionGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(OptionGroups)

/// What a command takes besides its options.
enum class Operands
{
    Files,         ///< one FILE or LIST at least
    Table,         ///< one TABLE at least (the command's check may ask for exactly one)
    None,          ///< nothing
    OptionalBatch, ///< at most one batch number, greater than 0
};

/// What the options of one command line said beyond CliOptions, for a command's own check.
struct GivenOptions
{
    FieldMask templateGiven{};
    std::optional<FieldMask> applyTo;
    /// The items --apply-to names besides the fields, in the order named.
    QList<quint32> applyToItems;
    /// --apply-to all: every item given with --item too.
    bool applyToAllItems = false;
    bool caseGiven = false;
    bool csvGiven = false;
    std::optional<QString> search;
    std::optional<QString> replace;
};

/// Runs a command whose command line was read and checked.
using RunFunction = ExitStatus (*)(const CliOptions &options, CReelcapctrl &tagCtrl,
                                   const Console &console);
/// The checks that need every option of a command line; false with `error` set (translated)
/// when it cannot be used. May complete `options` from `given`.
using CheckFunction = bool (*)(CliOptions &options, const GivenOptions &given, QString &error);
/// A part of --help, translated.
using HelpFunction = QString (*)();

/// One command of quillmark-cli. The parser, main() and --help all read the table of these,
/// so a command is added by adding its row (and its run function).
struct CliCommand
{
    /// The command's word on the command line ("set").
    QLatin1StringView name;
    /// What follows the name in its usage line ("[--json] FILE|LIST..."), in English, marked
    /// for translation in context "CliOptions".
    const char *synopsis;
    OptionGroups options;
    Operands operands;
    /// Final checks after the operands are counted; null where there are none.
    CheckFunction check;
    RunFunction run;
    /// Its part of --help; null where another command's part describes it.
    HelpFunction help;
};

/// Every command, in the order --help describes them.
std::span<const CliCommand> CliCommands();

/// The command named `name` (exactly, letter case counts), or null.
const CliCommand *FindCliCommand(QStringView name);

/// The text of --help.
QString CliHelpText();

/// The text of --version: the tool's and the tag component's versions.
QString CliVersionText();

} // namespace qm::cli
