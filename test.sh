#!/usr/bin/env bash
# Builds (installing what is missing), checks the format of our sources and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR="${BUILD_DIR:-build}"
./setup.sh

# Our own sources keep the tree's format (.clang-format); tables that read best one row per line
# say so with "clang-format off".
pastas=()
for p in model ui files reports editing app uninstall platform tests bench; do [ -d "$p" ] && pastas+=("$p"); done
find "${pastas[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort | xargs clang-format --dry-run -Werror

# The embedded engine keeps its lock tables in one folder for every process of the machine; the
# run gets a fresh one of its own, so that what another run left there (a process killed while it
# held one of the engine's locks) cannot stall this one.
FIREBIRD_LOCK="$(mktemp -d "${TMPDIR:-/tmp}/velt2007-fblock.XXXXXX")"
export FIREBIRD_LOCK
trap 'rm -rf "$FIREBIRD_LOCK"' EXIT

cd "$BUILD_DIR"
# Each test runs once: a test that fails, even once under load, fails the run.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
