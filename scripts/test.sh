#!/usr/bin/env bash
# Builds everything and runs every test (set TILO_SANITIZE=1 for the sanitizer build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(bash "$top/scripts/build.sh" | tail -n 1)
cd "$dir"
TZ=UTC ctest --output-on-failure -j "$(nproc)"
