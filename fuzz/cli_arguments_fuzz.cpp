// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// Runs quillmark-cli's argument parser over fuzzed argument lists (NUL-separated, UTF-8) and
// checks what it promises: a command line is either a usage error in words or a command of
// the table with the operands that command takes, help wins wherever it is asked for as an
// option, every operand is an argument given, and no option lets a table overwrite a video or
// JSON stand in for a write.
#include "app/cli/cli_command_table.h"
#include "app/cli/cli_options.h"
#include "common/core/avi_name.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_support.h"

#include <QStringList>

namespace qm::fuzz {

namespace {

using qm::cli::CliRequest;
using qm::cli::Operands;

/// Whether the first argument asks for help, which no later argument can overrule.
bool HelpAsFirstToken(const QStringList &arguments)
{
    const QString &first = arguments.first();
    return first == QLatin1StringView("help") || first == QLatin1StringView("--help") ||
           first == QLatin1StringView("-h");
}

bool IsSubsequence(const QStringList &part, const QStringList &whole)
{
    qsizetype at = 0;
    for (const QString &item : part) {
        while (at < whole.size() && whole[at] != item) {
            ++at;
        }
        if (at == whole.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

} // namespace

void CheckCliArguments(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    QStringList arguments;
    while (in.Remaining() > 0) {
        const std::string_view piece = in.Until(0);
        arguments.append(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    }

    const qm::cli::ParsedCommandLine parsed = qm::cli::ParseCliArguments(arguments);
    const qm::cli::ParsedCommandLine again = qm::cli::ParseCliArguments(arguments);
    QM_FUZZ_CHECK(parsed.options.has_value() == again.options.has_value());
    QM_FUZZ_CHECK(parsed.usageError == again.usageError);
    if (!parsed.options) {
        QM_FUZZ_CHECK(!parsed.usageError.isEmpty());
        return;
    }
    QM_FUZZ_CHECK(parsed.usageError.isEmpty());
    QM_FUZZ_CHECK(!arguments.isEmpty());
    const qm::cli::CliOptions &options = *parsed.options;
    if (HelpAsFirstToken(arguments)) {
        QM_FUZZ_CHECK(options.request == CliRequest::Help);
    }
    if (options.request != CliRequest::Run) {
        QM_FUZZ_CHECK(options.command == nullptr);
        return;
    }

    // A command of the table, named by the first argument, run with what it accepts.
    const qm::cli::CliCommand *command = options.command;
    QM_FUZZ_CHECK(command != nullptr);
    QM_FUZZ_CHECK(command == qm::cli::FindCliCommand(arguments.first()));
    QM_FUZZ_CHECK(command->run != nullptr);
    QM_FUZZ_CHECK(IsSubsequence(options.inputs, arguments.mid(1)));
    switch (command->operands) {
    case Operands::Files:
        QM_FUZZ_CHECK(!options.inputs.isEmpty());
        break;
    case Operands::Table:
        QM_FUZZ_CHECK(options.inputs.size() == 1);
        break;
    case Operands::OptionalBatch:
        QM_FUZZ_CHECK(options.batch >= 0);
        QM_FUZZ_CHECK(options.inputs.isEmpty());
        break;
    case Operands::None:
        QM_FUZZ_CHECK(options.batch == 0);
        QM_FUZZ_CHECK(options.inputs.isEmpty());
        break;
    }
    const qm::cli::OptionGroups accepted = command->options;
    QM_FUZZ_CHECK(!options.dryRun || accepted.testFlag(qm::cli::OptionGroup::DryRun));
    QM_FUZZ_CHECK(!options.noUndo || accepted.testFlag(qm::cli::OptionGroup::NoUndo));
    QM_FUZZ_CHECK(options.output.isEmpty() || accepted.testFlag(qm::cli::OptionGroup::Output));
    QM_FUZZ_CHECK(!qm::common::IsAviName(options.output));
    // Clearing the history asks or is told to; it prints no JSON.
    QM_FUZZ_CHECK(!options.clear || accepted.testFlag(qm::cli::OptionGroup::Clear));
    QM_FUZZ_CHECK(!options.yes || options.clear);
    QM_FUZZ_CHECK(!options.clear || !options.json);
    const qm::editor::ExpansionSettings &settings = options.settings;
    if (!accepted.testFlag(qm::cli::OptionGroup::Templates)) {
        for (const QString &text : settings.templates) {
            QM_FUZZ_CHECK(text == QLatin1StringView("{N}"));
        }
        QM_FUZZ_CHECK(settings.caseMode == qm::editor::CaseMode::Unchanged);
        QM_FUZZ_CHECK(settings.searchText.isEmpty());
    }
    QM_FUZZ_CHECK(settings.counterDigits >= 1 && settings.counterDigits <= 10);
    QM_FUZZ_CHECK(settings.counterStep >= 1 && settings.counterStep <= 255);
    QM_FUZZ_CHECK(settings.counterFrom >= 0 && settings.counterFrom <= 1024);
}

} // namespace qm::fuzz

#ifndef QM_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    qm::fuzz::CheckCliArguments(data, size);
    return 0;
}
#endif
