#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (address and undefined-behaviour
# sanitizers) and runs every target for a bounded time, several at once: the level loader and
# the readers of stored data (tagged records and key files, the stage list and its progress, the
# wallet, the player's other saves, the event saves, layouts and property lists). Any crash,
# sanitizer report, broken rule, timeout or memory blow-up fails the script.
#   TILO_FUZZ_SECONDS  the time the whole run may take, shared out among the targets (default
#                      120, what CI runs; a longer run by hand: 3600 and more). Targets run
#                      TILO_FUZZ_JOBS at a time, so each gets the budget divided by the number of
#                      rounds, and at least 10 s.
#   TILO_FUZZ_TARGETS  the targets to run, by name without "_fuzz" (default: every fuzz/*_fuzz.cpp)
#   TILO_FUZZ_JOBS     targets running at once (default: the cores, at most 8)
#   TILO_FUZZ_DIR      build folder (default build-fuzz/)
#   TILO_WERROR=1      warnings are errors
# Every target gets the dictionary fuzz/numbers.dict and works on a copy of its seed corpus
# (fuzz/corpus/<target>/; the level loader's gets the bundled levels too), so the checked-in
# corpus stays as small as it is. The input that broke a target is kept in
# <build folder>/artifacts/<target>/, and the end of its log is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"

dir="${TILO_FUZZ_DIR:-$top/build-fuzz}"
budget="${TILO_FUZZ_SECONDS:-120}"
cores=$(nproc)
[ "$cores" -gt 8 ] && cores=8
jobs="${TILO_FUZZ_JOBS:-$cores}"
[ "$jobs" -lt 1 ] && jobs=1
werror=OFF
[ "${TILO_WERROR:-0}" = "1" ] && werror=ON

if [ -n "${TILO_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$TILO_FUZZ_TARGETS"
else
  targets=()
  for src in "$top"/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

rounds=$(((${#targets[@]} + jobs - 1) / jobs))
seconds=$((budget / rounds))
[ "$seconds" -lt 10 ] && seconds=10
echo "fuzzing ${#targets[@]} targets, $jobs at a time, ${seconds} s each" >&2

CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -DTILO_FUZZ=ON -DTILO_BENCH=OFF \
  -DTILO_WERROR="$werror" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$dir" -j "$cores" --target "${targets[@]/%/_fuzz}" >&2

# One target: its working corpus, its run, its log; the status goes to <log>.status.
run_target() {
  local name=$1
  local work="$dir/corpus/$name" artifacts="$dir/artifacts/$name/" log="$dir/logs/$name.log"
  mkdir -p "$work" "$artifacts" "$dir/logs"
  if [ -d "$top/fuzz/corpus/$name" ]; then cp "$top/fuzz/corpus/$name"/* "$work"/; fi
  if [ "$name" = level_loader ]; then cp "$top"/assets/level/* "$work"/; fi
  local status=0
  "$dir/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -rss_limit_mb=2048 -dict="$top/fuzz/numbers.dict" -artifact_prefix="$artifacts" \
    -print_final_stats=1 "$work" \
    >"$log" 2>&1 || status=$?
  echo "$status" >"$log.status"
}

started=$(date +%s)
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
wait

failed=()
for name in "${targets[@]}"; do
  log="$dir/logs/$name.log"
  status=$(cat "$log.status" 2>/dev/null || echo missing)
  runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 || true)
  if [ "$status" = 0 ]; then
    echo "fuzzing $name: no fault in ${seconds} s (${runs:-no run count})"
  else
    failed+=("$name")
    echo "fuzzing $name FAILED (status $status); the end of $log:"
    tail -n 60 "$log"
    echo "the input that broke it: $(ls "$dir/artifacts/$name/" 2>/dev/null | tr '\n' ' ')"
  fi
done
echo "fuzzing took $(($(date +%s) - started)) s"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
