#!/usr/bin/env bash
# Builds (installing what is missing) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR="${BUILD_DIR:-build}"
./setup.sh
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
