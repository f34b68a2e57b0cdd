#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/, clang with AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/ and fuzzes every reader of outside input.
#
#   scripts/fuzz.sh [SECONDS]   runs each harness for SECONDS (default 600), FUZZ_PARALLEL at a time
#                               (default: as many as there are cores, up to the number of harnesses)
#   scripts/fuzz.sh --check     runs each harness once over its seed corpus and regression inputs
#
# Seeds come from fuzz/corpus/<harness>/ and fuzz/regressions/<harness>/ and are only read; what a
# run finds goes to the work folder (FUZZ_WORK, default build-fuzz/work/<harness>/), outside the
# repository. A crash is minimised and copied to fuzz/regressions/<harness>/, and the run exits 1.
# FUZZ_HARNESSES="png levels" limits a run to some harnesses.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
work="${FUZZ_WORK:-$build_dir/work}"
mode=fuzz
seconds=600
case "${1:-}" in
  --check) mode=check ;;
  "") ;;
  *[!0-9]* | 0) echo "usage: scripts/fuzz.sh [SECONDS | --check]" >&2; exit 2 ;;
  *) seconds="$1" ;;
esac

bash "$root/scripts/setup.sh"
compiler="$(command -v clang++ || command -v clang++-14 || true)"
[ -n "$compiler" ] || { echo "fuzz.sh: clang++ not found" >&2; exit 1; }
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root/fuzz" -B "$build_dir" "${generator[@]}" -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
fi
cmake --build "$build_dir" -j"${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}" >/dev/null

# Every harness the build made (fuzz/CMakeLists.txt lists them).
harnesses="${FUZZ_HARNESSES:-$(cd "$build_dir" && ls fuzz_* | sed 's/^fuzz_//' | tr '\n' ' ')}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# The seed and regression folders of a harness that exist.
seeds() {
  for dir in "$root/fuzz/corpus/$1" "$root/fuzz/regressions/$1"; do
    [ -d "$dir" ] && echo "$dir"
  done
}

run_one() {
  local h="$1" dir="$work/$1"
  rm -rf "$dir/artifacts" "$dir/empty"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/empty"
  local common=(-dict="$root/fuzz/$h.dict" -rss_limit_mb=2048 -timeout=20 -artifact_prefix="$dir/artifacts/"
                -print_final_stats=1)
  if [ "$mode" = check ]; then
    # The first folder receives new entries: an empty one here, so the repository stays as it is.
    (cd "$dir" && "$build_dir/fuzz_$h" "${common[@]}" -runs=0 "$dir/empty" $(seeds "$h")) >"$dir/log" 2>&1
  else
    (cd "$dir" && "$build_dir/fuzz_$h" "${common[@]}" -max_total_time="$seconds" "$dir/corpus" $(seeds "$h")) \
      >"$dir/log" 2>&1
  fi
}

echo "== fuzzing: ${mode/fuzz/$seconds s each}: $harnesses =="
parallel="${FUZZ_PARALLEL:-$(nproc)}"
pids=()
for h in $harnesses; do
  run_one "$h" &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

status=0
printf '%-20s %10s %14s %8s %8s  %s\n' harness exec/s executions cov ft result
for h in $harnesses; do
  dir="$work/$h"
  log="$dir/log"
  final_stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  cov="$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)"
  ft="$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)"
  result=ok
  crashes=$(find "$dir/artifacts" -type f 2>/dev/null | sort)
  if [ -n "$crashes" ] || ! grep -q '^stat::number_of_executed_units' "$log"; then
    status=1
    result="FAILED (log: $log)"
    mkdir -p "$root/fuzz/regressions/$h"
    for crash in $crashes; do
      small="$crash.min"
      (cd "$dir" && "$build_dir/fuzz_$h" -minimize_crash=1 -max_total_time=30 -exact_artifact_path="$small" \
        "$crash") >"$crash.minimise.log" 2>&1 || true
      [ -s "$small" ] || small="$crash"
      cp "$small" "$root/fuzz/regressions/$h/$(basename "$crash")"
      result="$result; $(basename "$crash") -> fuzz/regressions/$h/$(basename "$crash")"
    done
  fi
  printf '%-20s %10s %14s %8s %8s  %s\n' "$h" "$(final_stat average_exec_per_sec)" "$(final_stat number_of_executed_units)" \
    "${cov:--}" "${ft:--}" "$result"
done
exit "$status"
