#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Configures Quillmark once for every combination of the options that change which targets
# exist (QM_TESTS, QM_BENCH, QM_FUZZ), each in a scratch folder; with --build, builds each too.
# QM_WERROR and QM_SANITIZE change compiler flags only and are covered by the normal test run.
# The fuzzers need clang with QM_SANITIZE=ON, so those combinations use both. The configure
# step alone catches a target linking a library that its combination does not define
# (cmake/link-check.cmake), the usual way a rarely built combination breaks.
# Usage: scripts/options-check.sh [--build] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

build=0
if [ "${1:-}" = "--build" ]; then
    build=1
    shift
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failed=()
for tests in ON OFF; do
    for bench in ON OFF; do
        for fuzz in ON OFF; do
            name="tests-$tests-bench-$bench-fuzz-$fuzz"
            args=("-DQM_TESTS=$tests" "-DQM_BENCH=$bench" "-DQM_FUZZ=$fuzz" "$@")
            if [ $fuzz = ON ]; then
                args+=(-DCMAKE_CXX_COMPILER=clang++ -DQM_SANITIZE=ON)
            fi
            echo "== $name"
            log="$scratch/$name.log"
            if ! cmake -S . -B "$scratch/$name" -G Ninja "${args[@]}" >"$log" 2>&1; then
                cat "$log"
                failed+=("$name (configure)")
                continue
            fi
            if [ $build = 1 ] &&
                ! cmake --build "$scratch/$name" -j "$(nproc)" >>"$log" 2>&1; then
                tail -n 40 "$log"
                failed+=("$name (build)")
            fi
            rm -rf "${scratch:?}/$name"
        done
    done
done

if [ ${#failed[@]} -gt 0 ]; then
    printf 'failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "every combination $([ $build = 1 ] && echo "configured and built" || echo configured)"
