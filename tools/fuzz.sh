#!/usr/bin/env bash
# Runs the libFuzzer targets (fuzz/*.cpp, built in the clang tree, build/clang).
#   tools/fuzz.sh NAME [SECONDS]     one target, 600 s unless told (NAME: scene, saved_text, ...)
#   tools/fuzz.sh --all [SECONDS]    every target in turn, 30 s each unless told (what CI runs)
#   tools/fuzz.sh --list             the targets' names
# FUZZ_SEED=N fixes the random seed (CI uses 1, so a fault it finds is found again the same way).
# Seeds: fuzz/corpus/NAME (the scene target also reads the shipped scenes and assets and the tests'
# fixtures). What a run learns is kept in build/clang/fuzz/work/NAME, not committed. Any crash, leak,
# hang (10 s on one input), running out of memory or sanitizer report fails the run and leaves the
# input in fuzz/fixtures/NAME/: commit it with the mend, and the clang tree's test fuzz.NAME.fixtures
# replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

targets() { for f in fuzz/*.cpp; do basename "$f" .cpp; done; }

# The scene target's extra seeds: every shipped scene and asset, every fixture JSON of the tests.
seed_dirs() {
  local name="$1"
  echo "fuzz/corpus/$name"
  if [ "$name" = scene ]; then
    find assets -mindepth 1 -maxdepth 1 -type d
    find tests -type d -name fixtures
  fi
}

run_one() {
  local name="$1" seconds="$2"
  local binary="build/clang/fuzz/fuzz_$name"
  local work="build/clang/fuzz/work/$name" found="fuzz/fixtures/$name" log="build/clang/fuzz/logs/$name.log"
  mkdir -p "$work" "$found" "$(dirname "$log")"
  local seeds=()
  while read -r dir; do seeds+=("$dir"); done < <(seed_dirs "$name")
  echo "fuzz $name: ${seconds}s"
  local status=0
  # FUZZ_SEED fixes libFuzzer's random seed, so that what a run tries can be tried again.
  local seed=()
  if [ -n "${FUZZ_SEED:-}" ]; then seed=(-seed="$FUZZ_SEED"); fi
  # The targets write their input to a file; in memory when the machine has a memory folder.
  local scratch="${TMPDIR:-/tmp}"
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi
  TMPDIR="$scratch" ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}" \
    "$binary" "${seed[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$found/" "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ "$status" -ne 0 ]; then
    echo "fuzz $name FAILED (exit $status); input kept in $found/, log: $log" >&2
    grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" | head -20 >&2 || true
    return 1
  fi
  echo "fuzz $name: ${runs:-?} inputs, no fault"
}

mode="${1:-}"
if [ -z "$mode" ]; then
  sed -n '2,5p' "$0" | sed 's/^# //' >&2
  exit 2
fi
if [ "$mode" = --list ]; then
  targets
  exit 0
fi
if [ ! -f build/clang/build.ninja ]; then cmake --preset clang >/dev/null; fi
if [ "$mode" = --all ]; then
  seconds="${2:-30}"
  cmake --build --preset clang --target fuzzers
  failed=0
  for name in $(targets); do run_one "$name" "$seconds" || failed=1; done
  exit "$failed"
fi
if [ ! -f "fuzz/$mode.cpp" ]; then
  echo "no fuzz target $mode; the targets are: $(targets | tr '\n' ' ')" >&2
  exit 2
fi
cmake --build --preset clang --target "fuzz_$mode"
run_one "$mode" "${2:-600}"
