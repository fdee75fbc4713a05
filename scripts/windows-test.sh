#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Cross-builds the tag store (standard library only) and its GoogleTest tests for 64-bit
# Windows with mingw-w64 and runs them under wine, headless. The Qt-based layers are not built:
# Debian packages no Qt for mingw.
# Usage: scripts/windows-test.sh [BUILD_DIR]      (default build-mingw)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-mingw}"

scripts/install-deps.sh windows

# A two-line project around cmake/mingw-tagstore.cmake: the top-level project needs Qt.
mkdir -p "$build/project"
cat >"$build/project/CMakeLists.txt.new" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(QuillmarkWindowsChecks LANGUAGES C CXX)
set(QM_ROOT "$root")
include("\${QM_ROOT}/cmake/mingw-tagstore.cmake")
CMAKE
# Rewrite only when it differs, so an unchanged build is not reconfigured.
if ! cmp -s "$build/project/CMakeLists.txt.new" "$build/project/CMakeLists.txt"; then
    mv "$build/project/CMakeLists.txt.new" "$build/project/CMakeLists.txt"
else
    rm "$build/project/CMakeLists.txt.new"
fi

cmake -S "$build/project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
nice -n 10 cmake --build "$build" -j 2

# A private, throw-away wine prefix; no display, no menu entries.
prefix="$(mktemp -d)"
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
export WINEDEBUG=-all
unset DISPLAY
ctest --test-dir "$build" --output-on-failure --no-tests=error --timeout 900
