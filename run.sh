#!/usr/bin/env bash
# Builds the programs when needed (not the tests and benchmarks: ./setup.sh and ./test.sh build
# everything) and starts the program, with the build's folder as the program folder unless
# VELT2007_PASTA names another.
set -euo pipefail
PASTA="$(dirname "$0")"
cd "$PASTA"
# A window needs a display: said here in one line, before minutes of building, instead of Qt's abort.
# The command it gives works as written from where the user is: on a fresh machine xvfb-run comes
# only with the packages that setup.sh installs.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  printf -v RUN '%q' "$0"
  COMANDO="xvfb-run -a $RUN"
  if ! command -v xvfb-run >/dev/null 2>&1; then
    printf -v SETUP '%q' "$PASTA/setup.sh"
    COMANDO="$SETUP programas && $COMANDO"
  fi
  echo "run.sh: o Velt 2007 precisa de uma tela gráfica, e nenhuma foi encontrada (DISPLAY não está definido); numa máquina sem tela, xvfb-run dá uma tela virtual: $COMANDO" >&2
  exit 1
fi
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -x "$BUILD_DIR/app/Velt2007" ] || [ -n "$(find app model ui files reports editing uninstall platform resources CMakeLists.txt -newer "$BUILD_DIR/app/Velt2007" -type f -print -quit 2>/dev/null)" ]; then
  ./setup.sh programas
fi
export VELT2007_PASTA="${VELT2007_PASTA:-$PWD/$BUILD_DIR/app}"
exec "$BUILD_DIR/app/Velt2007"
