#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds with, if any is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config ccache
      qt6-base-dev qt6-serialport-dev qt6-multimedia-dev
      libhidapi-dev libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
      clang libclang-rt-14-dev xvfb xauth xdotool fonts-noto-cjk pulseaudio pulseaudio-utils
      openbox x11-utils dbus-x11 at-spi2-core python3-pyatspi imagemagick)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
