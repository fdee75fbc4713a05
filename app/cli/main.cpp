// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
//
// quillmark-cli: shows and sets the six tags of AVI files from the command line, with the
// desktop program's argument rules, template engine, tag component and save loop.
#include "app/cli/cli_command_table.h"
#include "app/cli/cli_commands.h"
#include "app/cli/cli_options.h"
#include "app/cli/console_sinks.h"
#include "app/cli/platform_terminal.h"
#include "common/core/app_translators.h"
#include "common/core/path_text.h"
#include "tagstore/reelcap_ctrl.h"

#include <QCoreApplication>

#include <optional>

using namespace qm::cli;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::optional<AppTranslators> translators;
    translators.emplace(QLocale::system());
    PrepareConsole();
    // Names are the system's bytes: taken as they are, so that a name that is not UTF-8
    // opens exactly the file named (Qt's own decoding would name another).
    const QStringList arguments = ArgumentsAsNames(argc, argv);

    const ParsedCommandLine parsed = ParseCliArguments(arguments);
    if (!parsed.options) {
        Print(stderr, QCoreApplication::translate(
                          "CliMain", "quillmark-cli: %1\nTry 'quillmark-cli --help'.\n")
                          .arg(parsed.usageError));
        return int(ExitStatus::UsageError);
    }
    const CliOptions &options = *parsed.options;
    if (options.json) {
        // JSON is for programs: every text in it, and so the whole run, stays in English.
        translators.reset();
    }
    switch (options.request) {
    case CliRequest::Help:
        Print(stdout, CliHelpText());
        return int(ExitStatus::Done);
    case CliRequest::Version:
        Print(stdout, CliVersionText());
        return int(ExitStatus::Done);
    case CliRequest::Run:
        break;
    }

    const Console console{stdout,
                          stderr,
                          IsTerminal(stdout),
                          IsTerminal(stderr),
                          TerminalColumns(IsTerminal(stdout) ? stdout : stderr),
                          CurrentFolderPath(),
                          stdin,
                          IsTerminal(stdin)};
    CReelcapctrl tagCtrl;
    tagCtrl.SetEncoding(options.encoding);
    if (options.readCodePage != 0) {
        tagCtrl.SetFallbackCodePage(options.readCodePage);
    }
    // Once a stop signal is caught (CatchStopSignals()), a wait for a file's lock ends.
    tagCtrl.SetLockWaitStop([] { return StopSignal() != 0; });
    return int(options.command->run(options, tagCtrl, console));
}
