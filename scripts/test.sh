#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Installs what is needed, builds Quillmark twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both builds headless; then runs every
# fuzz target briefly (clang build), and the tag store's tests as Windows programs under wine;
# then installs the plain build and its .deb and checks them, and configures every
# combination of the build options.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build test

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
jobs="$(nproc)"

run_build() {
    local dir="$1"
    shift
    cmake -S . -B "$dir" -G Ninja -DQM_WERROR=ON "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
}

# Every C++ file follows .clang-format.
tools/format-check.sh

run_build build-test -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
    run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON

# Each fuzz target for a short time, so that an old finding coming back is caught.
for target in $(scripts/fuzz.sh --list); do
    scripts/fuzz.sh "$target" "${QM_FUZZ_SECONDS:-30}"
done

# The tag store and its tests cross-built for Windows (mingw-w64) and run under wine.
scripts/windows-test.sh

# Install into a DESTDIR, validate the desktop files, render the manual pages, install and
# remove the .deb (about 40 s; reuses the plain build).
scripts/package-test.sh build-test

# Every combination of QM_TESTS, QM_BENCH and QM_FUZZ configures (about 20 s).
scripts/options-check.sh
