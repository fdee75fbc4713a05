#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Installs from Debian's archive what building, running and testing Quillmark need.
# Usage: scripts/install-deps.sh [build|test|run|package|windows]...   (default: build)
set -euo pipefail

# qt6-tools-dev: the CMake part of Qt's translation tools; qt6-l10n-tools: lupdate, lrelease.
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev qt6-base-dev
          qt6-tools-dev qt6-l10n-tools)
for group in "${@:-build}"; do
    case "$group" in
        build) ;;
        test) packages+=(ffmpeg gstreamer1.0-tools gstreamer1.0-plugins-base
                         gstreamer1.0-plugins-good libbenchmark-dev clang clang-format
                         strace acl desktop-file-utils appstream dpkg-dev man-db
                         libimage-exiftool-perl mediainfo
                         bash-completion qt6-translations-l10n) ;;
        run) packages+=(qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n) ;;
        package) packages+=(dpkg-dev) ;;
        windows) packages+=(g++-mingw-w64-x86-64-posix wine64) ;;
        *) echo "unknown group: $group" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 \
    "${missing[@]}"
