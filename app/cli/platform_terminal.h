// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <QString>

#include <cstdio>

namespace qm::cli {

/// Makes the console take UTF-8 output (Windows); nothing elsewhere.
void PrepareConsole();

/// Whether `stream` (stdin, stdout or stderr) is an interactive terminal.
bool IsTerminal(std::FILE *stream);

/// Width of the terminal behind `stream` in character cells; 80 when unknown.
int TerminalColumns(std::FILE *stream);

/// From now on SIGINT, SIGTERM and SIGHUP (Windows: Ctrl-C, Ctrl-Break) end nothing: they
/// only note that a stop was asked for, which StopSignal() tells.
void CatchStopSignals();

/// The first stop signal caught since CatchStopSignals(), 0 when none.
int StopSignal();

/// "SIGINT", "SIGTERM", "SIGHUP" or "signal N".
QString SignalName(int signal);

} // namespace qm::cli
