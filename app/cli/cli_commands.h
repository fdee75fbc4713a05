// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

#include <cstdio>

class CReelcapctrl;

namespace qm::cli {

struct CliOptions;

/// Exit status of the tool.
enum class ExitStatus
{
    /// Every file was shown or written.
    Done = 0,
    /// Some file was missing, unreadable or not written; each is named on stderr.
    SomeFailed = 1,
    /// The command line could not be used; nothing was read or written.
    UsageError = 2,
};

/// Where the tool writes, and what it knows about it.
struct Console
{
    std::FILE *out;
    std::FILE *err;
    bool outIsTerminal;
    bool errIsTerminal;
    /// Terminal width in character cells.
    int columns;
    /// Folder that relative arguments are resolved against.
    QString currentDir;
};

/// show: prints the six tags of every file. Reads only.
ExitStatus RunShow(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

/// set: computes every file's new tags from the templates, then prints them (--dry-run) or
/// writes them through the editor's save loop. A file whose old tags cannot be read is
/// neither previewed nor written.
ExitStatus RunSet(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

} // namespace qm::cli
