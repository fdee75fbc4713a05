#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Checks what installing Quillmark gives, from a build folder that is already built:
# cmake --install into a DESTDIR; the desktop entry and the AppStream metadata pass their
# validators; the manual pages render without a warning; the .deb made by CPack installs with
# apt (its dependencies from the archive), quillmark-cli --version runs from /usr/bin, and
# dpkg -r removes every file the package put there.
# Needs root (or sudo) for the .deb steps; refuses to run when a quillmark package is already
# installed, as it installs and removes its own.
# Usage: scripts/package-test.sh [build folder]   (default: build-test, made by scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-test}"
app_id=example.bluefern.quillmark
started=$SECONDS
work="$(mktemp -d)"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
installed=0
cleanup()
{
    if [ $installed = 1 ]; then
        "${sudo_cmd[@]}" dpkg -r quillmark >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

step()
{
    echo "== [$((SECONDS - started)) s] $*"
}

fail()
{
    echo "package-test: $*" >&2
    exit 1
}

step "install into a DESTDIR"
cmake --build "$build" >/dev/null
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr="$work/root/usr"
for file in bin/quillmark bin/quillmark-cli \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
    share/man/man1/quillmark.1.gz share/man/man1/quillmark-cli.1.gz \
    share/bash-completion/completions/quillmark-cli share/zsh/vendor-completions/_quillmark-cli \
    share/fish/vendor_completions.d/quillmark-cli.fish; do
    [ -f "$usr/$file" ] || fail "cmake --install did not install $file"
done
version="$("$usr/bin/quillmark-cli" --version | head -n 1)"
version="${version#quillmark-cli }"
echo "installed $(find "$work/root" -type f | wc -l) files; version $version"

step "desktop entry and AppStream metadata"
# The validator exits 0 on warnings: any output counts as a fault.
report="$(desktop-file-validate "$usr/share/applications/$app_id.desktop" 2>&1)" ||
    fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate rejected the metadata"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata does not name release $version"

step "manual pages"
for page in quillmark quillmark-cli; do
    MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$work/$page.txt" \
        2>"$work/$page.err" || fail "man -l $page.1.gz failed: $(cat "$work/$page.err")"
    [ ! -s "$work/$page.err" ] || fail "man -l $page.1.gz warns: $(cat "$work/$page.err")"
    grep -q "^SYNOPSIS" "$work/$page.txt" || fail "$page.1 rendered without a SYNOPSIS"
    grep -q "$version" "$work/$page.txt" || fail "$page.1 does not name version $version"
    echo "$page.1: $(wc -l <"$work/$page.txt") lines"
done

step "the .deb"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb="$(find "$work/deb" -maxdepth 1 -name 'quillmark_*.deb')"
[ -n "$deb" ] || fail "cpack made no .deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the .deb is not version $version"
depends="$(dpkg-deb -f "$deb" Depends)"
[[ $depends == *libqt6core6* && $depends == *qt6-qpa-plugins* ]] ||
    fail "the .deb depends on: $depends"
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes; Depends: $depends"

if dpkg-query -W -f='${Status}' quillmark 2>/dev/null | grep -q "ok installed"; then
    fail "a quillmark package is installed already; remove it first (dpkg -r quillmark)"
fi
step "apt-get install the .deb"
installed=1
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install of the .deb failed: $(cat "$work/apt.log")"
[ "$(/usr/bin/quillmark-cli --version | head -n 1)" = "quillmark-cli $version" ] ||
    fail "/usr/bin/quillmark-cli --version does not say $version"
if ldd /usr/bin/quillmark /usr/bin/quillmark-cli | grep "not found"; then
    fail "the installed programs miss a library"
fi
dpkg-query -L quillmark | while read -r path; do
    [ -d "$path" ] || echo "$path"
done >"$work/files"
echo "the package installed $(wc -l <"$work/files") files; quillmark-cli --version runs"

step "dpkg -r"
"${sudo_cmd[@]}" dpkg -r quillmark >/dev/null
installed=0
left=()
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "dpkg -r left ${left[*]}"
echo "every file removed"
echo "package test passed in $((SECONDS - started)) s"
