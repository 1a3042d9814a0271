#!/usr/bin/env bash
# Builds everything with AddressSanitizer (leaks included) and UBSan into
# ./build-asan (or $QD5_ASAN_BUILD_DIR) and runs the tests there.  Any report
# fails the test it happens in.  The window scenarios are left to the plain
# build: under a sanitizer they only repeat, far slower, what the editor's
# own tests here already cover.  So is the layout check, which runs the
# windows on a real X server: there the system's libxkbcommon-x11 trips the
# strict string checks (a strndup past its buffer) before any of our code runs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${QD5_ASAN_BUILD_DIR:-build-asan}"
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600 -E '^(WindowScenarios|WindowManagerScenarios|LayoutCheck)\.'
