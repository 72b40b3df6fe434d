#!/usr/bin/env bash
# Configures and builds into a build folder: build/ (plain), build-sanitize/ (TILO_SANITIZE=1) or
# build-<type>/ for another build type (TILO_BUILD_TYPE=Release, Debug, ...).
#   TILO_WERROR=1     warnings are errors (CI); off by default, so a newer compiler's new warning
#                     never breaks a user's build
#   TILO_BUILD_DIR    the build folder instead
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"

werror=OFF
[ "${TILO_WERROR:-0}" = "1" ] && werror=ON
if [ "${TILO_SANITIZE:-0}" = "1" ]; then
  dir="${TILO_BUILD_DIR:-$top/build-sanitize}"
  flags=(-DTILO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
elif [ -n "${TILO_BUILD_TYPE:-}" ]; then
  dir="${TILO_BUILD_DIR:-$top/build-$(echo "$TILO_BUILD_TYPE" | tr '[:upper:]' '[:lower:]')}"
  flags=(-DCMAKE_BUILD_TYPE="$TILO_BUILD_TYPE")
else
  dir="${TILO_BUILD_DIR:-$top/build}"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$top" -B "$dir" "${flags[@]}" -DTILO_WERROR="$werror" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
