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
    /// A stop signal (SIGINT, SIGTERM, SIGHUP) ended a set: the status is this plus the
    /// signal's number. The file in hand was finished, no other written.
    Stopped = 128,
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

/// set: prints every file's new tags worked out from the templates (--dry-run), or writes
/// them file by file, each read, worked out and written under the file's lock. A file whose
/// tags cannot be read, or that changed after the batch read it, is named and not written; a
/// file that already holds its new tags is counted as unchanged, not as written. SIGINT,
/// SIGTERM and SIGHUP finish the file in hand and stop the batch (ExitStatus::Stopped).
ExitStatus RunSet(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

} // namespace qm::cli
