#!/usr/bin/env bash
# Installs what is missing, builds, starts the emulated box (qd5-sim) on
# 127.0.0.1:8899 with a pseudo-terminal, checks that it answers, then starts
# the editor (qd5-editor --tcp 127.0.0.1:8899).  Without a
# display (no DISPLAY or WAYLAND_DISPLAY) the editor runs on a virtual X
# server (Xvfb); either way it saves a screenshot once the link is online
# (the path is printed) and keeps running.  Ctrl-C ends everything.
# Extra arguments go to qd5-sim (see qd5-sim --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
dir="${QD5_BUILD_DIR:-build}"
sim="$dir/qd5-sim"
editor="$dir/qd5-editor"
host=127.0.0.1
port=8899
shot="$(pwd)/$dir/qd5-editor-online.png"

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -INT "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$sim" --host "$host" --port "$port" "$@" &
pids+=($!)
sim_pid=$!

# Wait until it listens (at most about 5 s), then probe it.
for _ in $(seq 1 50); do
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "qd5-sim did not start (is port $port in use?)" >&2
    exit 1
  fi
  if (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; then
    break
  fi
  sleep 0.1
done
echo "--- probing the box at $host:$port"
"$sim" --probe "$host:$port" || echo "--- the box did not answer the probe (a fault option?)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # A free display number for a virtual X server.
  n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  echo "--- no display: the editor runs on Xvfb $DISPLAY"
fi

echo "--- qd5-editor --tcp $host:$port (screenshot once online: $shot)"
"$editor" --tcp "$host:$port" --screenshot "$shot" --screenshot-keep &
pids+=($!)
editor_pid=$!
echo "--- qd5-sim and qd5-editor keep running; Ctrl-C ends them"
wait "$editor_pid" || true
