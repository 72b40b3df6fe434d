#!/usr/bin/env bash
# Builds everything and runs every test (set TILO_SANITIZE=1 for the sanitizer build,
# TILO_BUILD_TYPE for another build type, TILO_WERROR=1 to make warnings errors; see build.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(bash "$top/scripts/build.sh" | tail -n 1)
cd "$dir"
TZ=UTC ctest --output-on-failure -j "$(nproc)"
