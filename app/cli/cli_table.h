// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "app/cli/cli_commands.h"

namespace qm::cli {

/// export: prints a table of every file and its six tags, CSV or JSON, to stdout or to
/// --output (written whole or not at all). Files inside the current folder are named
/// relative to it, others in full. A file whose tags cannot be read is named on stderr and
/// left out. Reads only.
ExitStatus RunExport(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

/// import: reads the table (CSV or JSON, told apart by its content), plans every row through
/// the batch core and writes each file as set does: under its lock, the kept tags taken from
/// the file as it is then. A table that cannot be read is named with its line and nothing is
/// written; each row that cannot be written is named with its line. With --dry-run, prints
/// the new tags as set --dry-run does and writes nothing.
ExitStatus RunImport(const CliOptions &options, CReelcapctrl &tagCtrl, const Console &console);

} // namespace qm::cli
