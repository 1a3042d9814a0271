#!/usr/bin/env bash
# Builds the libFuzzer targets into ./build-fuzz (or $QD5_FUZZ_BUILD_DIR) with
# clang and runs every fuzz/fuzz_*.cpp target for a bounded time.
#
#   tools/fuzz.sh [seconds-per-target] [target...]
#
# Seconds default to $QD5_FUZZ_SECONDS or 60; the targets run side by side,
# up to one per core.  Each target keeps its corpus
# in build-fuzz/corpus/<target>; seed inputs in fuzz/seeds/<target> are read
# too.  Crashes land in build-fuzz/artifacts/<target>/.  Exits non-zero when a
# target finds a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${QD5_FUZZ_SECONDS:-60}}"
shift || true
dir="${QD5_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${QD5_FUZZ_BUILD_JOBS:-2}"

cmake -S . -B "$dir" -G Ninja \
  -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQD5_FUZZ=ON -DQD5_BUILD_TESTS=OFF -DQD5_BUILD_GUI=OFF >/dev/null
cmake --build "$dir" --target qd5-fuzz -j "$jobs"

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/fuzz_*.cpp; do
    [ -e "$src" ] || continue
    targets+=("$(basename "$src" .cpp)")
  done
fi

# One target's run; its summary goes to <dir>/<target>.summary.
run_target() {
  local t="$1" exe="$dir/fuzz/$1" corpus="$dir/corpus/$1" artifacts="$dir/artifacts/$1"
  local log="$dir/$1.log" summary="$dir/$1.summary"
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds+=("fuzz/seeds/$t")
  {
    echo "== $t: ${seconds}s"
    if "$exe" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 \
         -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
      grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|^#[0-9]+.*DONE' "$log" || true
      echo "   corpus: $(find "$corpus" -type f | wc -l) inputs"
    else
      echo "   FAILED, see $log and $artifacts"
      tail -n 40 "$log"
      return 1
    fi
  } >"$summary" 2>&1
}

# The targets run side by side, as many at a time as there are cores
# ($QD5_FUZZ_PARALLEL to choose); each keeps its own time bound.
parallel="${QD5_FUZZ_PARALLEL:-$(nproc)}"
status=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  run_target "$t" &
  pids+=("$!")
  names+=("$t")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$dir/${names[$i]}.summary"
done
exit "$status"
