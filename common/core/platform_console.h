// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

/// Whether the process's standard output is an interactive terminal.
bool StdoutIsTerminal();
