#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (address and undefined-behaviour
# sanitizers) and runs the level loader target for a bounded time. Any crash, sanitizer report,
# timeout or memory blow-up fails the script.
#   TILO_FUZZ_SECONDS  run time (default 60)
#   TILO_FUZZ_DIR      build folder (default build-fuzz/)
# The run works on a copy of the seed corpus (fuzz/corpus/level_loader/ plus the bundled levels),
# so the checked-in corpus stays as small as it is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"

dir="${TILO_FUZZ_DIR:-$top/build-fuzz}"
seconds="${TILO_FUZZ_SECONDS:-60}"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DTILO_FUZZ=ON -DTILO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$dir" --target level_loader_fuzz -j "$jobs" >&2

work="$dir/corpus/level_loader"
artifacts="$dir/artifacts/"
mkdir -p "$work" "$artifacts"
cp "$top"/fuzz/corpus/level_loader/* "$work"/
cp "$top"/assets/level/* "$work"/

"$dir/fuzz/level_loader_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 "$work"
echo "fuzzing the level loader: no crash in ${seconds} s"
