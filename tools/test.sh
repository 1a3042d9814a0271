#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build's
# tests, then the same tests built with AddressSanitizer and UBSan, then
# every fuzz target for a bounded time ($QD5_FUZZ_SECONDS, 60 by default).
# QD5_QUICK=1 stops after the plain build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { printf '\n==== %s (%d s so far)\n' "$1" "$SECONDS"; }

stage "dependencies"
bash tools/install-deps.sh
stage "build"
bash tools/build.sh
stage "tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${QD5_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
if [ "${QD5_QUICK:-0}" = 1 ]; then
  exit 0
fi
stage "tests with AddressSanitizer and UBSan"
bash tools/sanitize.sh
stage "fuzzing"
bash tools/fuzz.sh "${QD5_FUZZ_SECONDS:-60}"
stage "done"
