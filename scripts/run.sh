#!/usr/bin/env bash
# Builds the game and runs its main job: the host program `tilo`, headless on the bundled assets.
# Without arguments it plays the bundled demo script; any arguments go to `tilo` as they are.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(bash "$top/scripts/build.sh" | tail -n 1)
if [ ! -x "$dir/desktop/tilo" ]; then
  echo "built everything; the host program tilo is not part of the build yet"
  exit 0
fi
if [ $# -eq 0 ]; then
  exec "$dir/desktop/tilo" --assets "$top/assets" "$top/desktop/demo.tilo"
fi
exec "$dir/desktop/tilo" --assets "$top/assets" "$@"
