#!/usr/bin/env bash
# Builds qd5-bench in its own Release build directory (build-bench, or
# $QD5_BENCH_DIR) and runs it.  Extra arguments go to the benchmark program,
# e.g. --benchmark_repetitions=5 --benchmark_filter=Fft.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${QD5_BENCH_DIR:-build-bench}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQD5_BUILD_BENCH=ON -DQD5_BUILD_TESTS=OFF -DQD5_BUILD_GUI=OFF >/dev/null
cmake --build "$dir" --target qd5-bench -j "$(nproc)"
"$dir/bench/qd5-bench" "$@"
