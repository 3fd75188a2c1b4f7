#!/usr/bin/env bash
# Builds the programs when needed (not the tests and benchmarks: ./setup.sh and ./test.sh build
# everything) and starts the program, with the build's folder as the program folder unless
# VELT2007_PASTA names another.
set -euo pipefail
cd "$(dirname "$0")"
# A window needs a display: said here in one line, before minutes of building, instead of Qt's abort.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: o Velt 2007 precisa de uma tela gráfica, e nenhuma foi encontrada (DISPLAY não está definido); numa máquina sem tela, xvfb-run dá uma tela virtual: xvfb-run -a ./run.sh" >&2
  exit 1
fi
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -x "$BUILD_DIR/app/Velt2007" ] || [ -n "$(find app model ui files reports editing uninstall platform resources CMakeLists.txt -newer "$BUILD_DIR/app/Velt2007" -type f -print -quit 2>/dev/null)" ]; then
  ./setup.sh programas
fi
export VELT2007_PASTA="${VELT2007_PASTA:-$PWD/$BUILD_DIR/app}"
exec "$BUILD_DIR/app/Velt2007"
