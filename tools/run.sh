#!/usr/bin/env bash
# Installs what is missing, builds, starts the emulated box (qd5-sim) on
# 127.0.0.1:8899 with a pseudo-terminal, reads it with `qd5ctl read`, and
# keeps it running until Ctrl-C (try `qd5ctl watch` or `qd5ctl --help` in
# another terminal).  Extra arguments go to qd5-sim (see qd5-sim --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
sim="${QD5_BUILD_DIR:-build}/qd5-sim"
ctl="${QD5_BUILD_DIR:-build}/qd5ctl"
host=127.0.0.1
port=8899

"$sim" --host "$host" --port "$port" "$@" &
pid=$!
trap 'kill -INT "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT INT TERM

# Wait until it listens (at most about 5 s), then probe it.
for _ in $(seq 1 50); do
  if ! kill -0 "$pid" 2>/dev/null; then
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
if [ -x "$ctl" ]; then
  echo "--- qd5ctl --tcp $host:$port read"
  "$ctl" --tcp "$host:$port" read || echo "--- qd5ctl ended with exit code $?"
fi
echo "--- qd5-sim keeps running; Ctrl-C ends it"
wait "$pid"
