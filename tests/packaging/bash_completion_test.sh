#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# The bash completion of quillmark-cli, called as bash calls it: each case gives the words of
# the command line (the last one is being completed) and the offers expected, sorted.
# Usage: bash_completion_test.sh <completion script> [bash-completion's main script]
# With the second argument the file names come from bash-completion's _filedir, as they do
# in an interactive shell; without it, from the script's own fallback.
set -uo pipefail
if [ -n "${2:-}" ]; then
    # shellcheck source=/dev/null
    source "$2"
fi
# shellcheck source=/dev/null
source "$1"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir sub
touch "day 1.avi" list.txt -- "--odd.avi"

failures=0
check()
{
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quillmark_cli 2>/dev/null
    local got
    got="$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')"
    if [ "$got" != "$expected" ]; then
        echo "FAIL: quillmark-cli ${COMP_WORDS[*]:1}<TAB>: expected '$expected', got '$got'"
        failures=$((failures + 1))
    fi
}

check "--help|--version|export|help|history|import|redo|rename|set|show|undo" quillmark-cli ""
check "set|show" quillmark-cli s
check "--all|--help|--json|--read-encoding" quillmark-cli show -
check "--dry-run|--help|--json" quillmark-cli undo -
check "--clear|--help|--json|--yes" quillmark-cli history -
check "" quillmark-cli redo ""
check "--case|--category" quillmark-cli set --ca
check "--counter-digits|--counter-from|--counter-step" quillmark-cli set a.avi --counter-
check "first" quillmark-cli set --case f
check "first|lower|unchanged|upper|words" quillmark-cli set --case ""
check "upper" quillmark-cli set --case = up
check "title,all|title,author" quillmark-cli set --apply-to title,a
check "" quillmark-cli set --title ""
check "" quillmark-cli set --counter-from ""
check "" quillmark-cli frobnicate ""
check "--odd.avi|day 1.avi|list.txt|sub" quillmark-cli show ""
check "day 1.avi" quillmark-cli set --title x d
check "--odd.avi" quillmark-cli set --title x -- -
check "--all|--csv|--help|--json|--output|--read-encoding" quillmark-cli export -
check "--dry-run|--encoding|--help|--json|--no-undo|--read-encoding" quillmark-cli import -
check "--read-encoding|--recode|--replace" quillmark-cli set --re
check "" quillmark-cli set --item ""
check "windows-874" quillmark-cli show --read-encoding windows-8
check "shift_jis" quillmark-cli import --read-encoding = sh
check "--dry-run|--help|--json|--no-undo" quillmark-cli redo -
check "--dry-run|--help|--json" quillmark-cli undo -
check "utf-8|windows-1252" quillmark-cli set --encoding ""
check "windows-1252" quillmark-cli import --encoding w
check "list.txt" quillmark-cli export --output l
check "day 1.avi" quillmark-cli import d
check "--counter-digits|--counter-from|--counter-step|--dry-run|--help|--json|--no-undo|--read-encoding|--to" quillmark-cli rename -
check "" quillmark-cli rename --to ""
check "day 1.avi" quillmark-cli rename --to '{Title}' d
check "--from-name" quillmark-cli set --fr
check "" quillmark-cli set --from-name ""

if [ $failures -gt 0 ]; then
    echo "$failures completion cases failed"
    exit 1
fi
echo "every completion case passed"
