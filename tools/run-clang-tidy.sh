#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Runs clang-tidy (checks in .clang-tidy) over the project's sources, using the compile
# commands of a build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
git ls-files -z '*.cpp' | grep -z -v -E '^(fuzz|bench)/' |
    xargs -0 -r -n 8 -P "$(nproc)" clang-tidy -p "$build" --quiet
