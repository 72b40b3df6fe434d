#!/usr/bin/env bash
# Configures and builds into a build folder: build/ (plain) or build-sanitize/ (TILO_SANITIZE=1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"

if [ "${TILO_SANITIZE:-0}" = "1" ]; then
  dir="${TILO_BUILD_DIR:-$top/build-sanitize}"
  flags=(-DTILO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  dir="${TILO_BUILD_DIR:-$top/build}"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$top" -B "$dir" "${flags[@]}" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
