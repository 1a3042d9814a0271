#!/usr/bin/env bash
# Saves a picture of every page of the main window into docs/screenshots/:
# builds, starts the emulated box (qd5-sim) on a free loopback port, and runs
# `qd5-editor --screenshots docs/screenshots` on a virtual X server (Xvfb),
# which, once the link is online, shows channel tabs 0..12 and the
# connection page one after the other and saves each (tab-NN-name.png,
# page-07-connection.png) and the system, save and input panels
# (panel-NAME.png), then quits.  Further arguments go to the editor, e.g.
#   bash tools/screenshots.sh docs/screenshots/en --language en
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
dir="${QD5_BUILD_DIR:-build}"
out="${1:-docs/screenshots}"
mkdir -p "$out"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

"$dir/qd5-sim" --host 127.0.0.1 --port "$port" --no-pty &
sim_pid=$!
trap 'kill -INT "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

mode_dir=$(mktemp -d)
xvfb-run -a -s "-screen 0 1400x1000x24 -nolisten tcp" \
  "$dir/qd5-editor" --no-hid --tcp "127.0.0.1:$port" --mode-dir "$mode_dir" \
  --screenshots "$out" --screenshot-timeout-ms 60000 "${@:2}"
rm -rf "$mode_dir"
ls -1 "$out"
