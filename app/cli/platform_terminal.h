// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdio>

namespace qm::cli {

/// Makes the console take UTF-8 output (Windows); nothing elsewhere.
void PrepareConsole();

/// Whether `stream` (stdout or stderr) is an interactive terminal.
bool IsTerminal(std::FILE *stream);

/// Width of the terminal behind `stream` in character cells; 80 when unknown.
int TerminalColumns(std::FILE *stream);

} // namespace qm::cli
