#!/usr/bin/env bash
# Builds the Debian package of the editor, qd5-sim and qd5ctl:
#   bash tools/package.sh      ->  build-package/qd5-editor_<version>_<arch>.deb
# Optimised build (stripped in the package) installed under /usr, so that the
# editor finds its guide in /usr/share/doc/qd5-editor; library dependencies
# come from dpkg-shlibdeps.
# Set QD5_PACKAGE_DIR for another build folder (not a development build:
# it is configured for /usr without tests), QD5_JOBS for fewer parallel jobs.
# The package is checked with lintian when that is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
missing=()
for p in dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
dir="${QD5_PACKAGE_DIR:-build-package}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DQD5_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "${QD5_JOBS:-$(nproc)}"
rm -f "$dir"/qd5-editor_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls -1 "$dir"/qd5-editor_*.deb)
echo "$deb"
if command -v lintian >/dev/null; then
  lintian --info "$deb" || true
fi
