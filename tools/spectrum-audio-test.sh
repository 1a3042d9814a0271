#!/usr/bin/env bash
# The spectrum's real sound path: the test starts a private PulseAudio server
# (null sink, its monitor remapped as the default input), plays a 1 kHz tone
# into it and checks that the tallest spectrum bar sits at 1 kHz, then that
# silence leaves the bars at the bottom.  Needs pulseaudio and
# pulseaudio-utils (tools/install-deps.sh installs them); without them the
# test skips.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${QD5_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
exec "$dir/tests/qd5-tests-ui" --gtest_filter='GraphAudio.*'
