#!/usr/bin/env bash
# Installs what the build needs (Debian 12) and builds the tree, or only the targets named
# (./setup.sh programas: the programs and the libraries they load). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"

PACOTES=(build-essential cmake ninja-build qt6-base-dev firebird-dev libfbclient2
  firebird3.0-server-core firebird3.0-utils libzip-dev zlib1g-dev libjpeg-dev libgtest-dev
  libgmock-dev xvfb xauth ccache poppler-utils fonts-liberation2 clang-format qt6-translations-l10n)

faltando=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
if [ ${#faltando[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${faltando[@]}"
fi

# The cache keys on paths relative to the source folder, so that another checkout of the same
# sources (at another path) compiles from the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" --parallel --target "$@"
else
  cmake --build "$BUILD_DIR" --parallel
fi
