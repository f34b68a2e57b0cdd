#!/usr/bin/env bash
# Crash trials: scripts/crash-trials.sh N
#
# Each trial runs the game headless on a data folder of its own while it writes preferences, buys
# an item and the cars, claims daily rewards, takes a card gift and writes its ad settings copy
# (from a loopback ad-settings server started here), with a second process writing the level list
# over and over; both are killed with kill -9 at a moment drawn from the trial's seed. Then the
# stored state is judged (scripts/crash-trials/trial.py) and the game is started again on the same
# folder to read every value back. A failing trial's folder is kept with its seed for a replay:
#   CRASH_TRIALS_SEED=SEED scripts/crash-trials.sh 1
# ZUNKDRIVE names the program (default build/zunkdrive); CRASH_TRIALS_DIR the work folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
trials="${1:-}"
if ! [[ "$trials" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/crash-trials.sh N (N trials, 1 or more)" >&2
  exit 2
fi
exe="${ZUNKDRIVE:-$root/build/zunkdrive}"
if [[ ! -x "$exe" ]]; then
  echo "crash trials: $exe is missing; building it" >&2
  bash "$root/scripts/build.sh" >&2
fi
helper="$root/scripts/crash-trials/trial.py"
work="${CRASH_TRIALS_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/crash-trials.XXXXXX")}"
mkdir -p "$work"
first_seed="${CRASH_TRIALS_SEED:-$(((RANDOM << 15) | RANDOM))}"
export ALSOFT_DRIVERS=null

server_log="$work/server.log"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$root/assets/ad_settings" >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$server_log")"
  [[ -n "$port" ]] && break
  sleep 0.05
done
[[ -n "$port" ]] || { echo "crash trials: the ad-settings server did not start: $(cat "$server_log")" >&2; exit 1; }
server_url="http://127.0.0.1:$port/"
# Port 9 (discard) answers nothing: the restarted game reads its local copy.
no_server="http://127.0.0.1:9/"

# What an old or a new file may hold: the served documents, the packed copy, the level list.
reference="$work/reference"
rm -rf "$reference"
mkdir -p "$reference/served"
cp "$root/assets/ad_settings/advertisement_settings/"*.xml "$reference/served/"
rm -f "$reference/served/ApplicationBrands.xml"
cp "$root/assets/ZUNKAds/ManualXML/com.zunkgames.zunkdrive.xml" "$reference/served/packed.xml"
"$exe" --level-list "$reference/levels.xml" >/dev/null
# The packed copy as the game writes it on a first start without a server.
echo "frames 1" >"$reference/first.scn"
"$exe" --headless --data-dir "$reference/first" --ad-server "http://127.0.0.1:9/" \
  --script "$reference/first.scn" >/dev/null 2>&1
cp "$reference/first/com.zunkgames.zunkdrive.xml" "$reference/served/packed-written.xml"
python3 "$helper" writer >"$work/writer.scn"

now_ms() { date +%s%3N; }

# The writer once without a kill: its own checks pass, its end state is judged like any other,
# and its length bounds the kill moments.
full="$reference/full-run"
rm -rf "$full"
mkdir -p "$full"
start=$(now_ms)
"$exe" --headless --seed "$first_seed" --data-dir "$full/data" --ad-server "$server_url" \
  --script "$work/writer.scn" >"$full/writer.out" 2>&1 || {
  echo "crash trials: the writer fails without a kill; see $full/writer.out" >&2
  exit 1
}
span_ms=$(($(now_ms) - start))
"$exe" --level-list "$full/data/levels.xml" >/dev/null
python3 "$helper" check "$full/data" "$reference" >"$full/check.out" || {
  echo "crash trials: the writer's end state fails the check:" >&2
  cat "$full/check.out" >&2
  exit 1
}
# A tenth past the end, so some kills find a finished run.
span_ms=$((span_ms + span_ms / 10 + 1))

passed=0
failed=0
declare -A phases=()
declare -a moments=()
mid_ad=0
mid_list=0
after_end=0
# One trial. Its shell messages (the note bash gives of a job killed by a signal) go to the
# work folder's shell.log; a failure is told on the real stderr, fd 3.
run_trial() {
  local seed=$1
  RANDOM=$seed
  delay_ms=$((((RANDOM << 15) | RANDOM) % span_ms))
  moments+=("$delay_ms")
  trial="$work/trial-$seed"
  data="$trial/data"
  rm -rf "$trial"
  mkdir -p "$data"
  (
    while :; do
      "$exe" --level-list "$data/levels.xml" >/dev/null 2>&1 &
      echo $! >"$trial/level-list.pid"
      wait $! || true
    done
  ) &
  lister=$!
  "$exe" --headless --seed "$seed" --data-dir "$data" --ad-server "$server_url" \
    --script "$work/writer.scn" >"$trial/writer.out" 2>&1 &
  game=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  { kill -9 "$game" || after_end=$((after_end + 1)); } 2>/dev/null
  kill -9 "$lister" 2>/dev/null || true
  wait "$lister" 2>/dev/null || true
  kill -9 "$(cat "$trial/level-list.pid" 2>/dev/null)" 2>/dev/null || true
  { wait "$game" || true; } 2>/dev/null
  # The server stays up for the next trial.
  problems=()
  if ! python3 "$helper" check "$data" "$reference" >"$trial/check.out" 2>&1; then
    problems+=("$(grep -v '^phase ' "$trial/check.out" || true)")
  fi
  phase="$(sed -n 's/^phase \([^;]*\).*/\1/p' "$trial/check.out" | head -n1)"
  phase="${phase:-unknown}"
  phases[$phase]=$((${phases[$phase]:-0} + 1))
  grep -q 'mid-write:.*com\.zunkgames\.zunkdrive\.xml\.tmp\.' "$trial/check.out" && mid_ad=$((mid_ad + 1))
  grep -q 'mid-write:.*levels\.xml\.tmp\.' "$trial/check.out" && mid_list=$((mid_list + 1))
  if [[ -f "$trial/check.scn" ]]; then
    if ! "$exe" --headless --seed "$seed" --data-dir "$data" --ad-server "$no_server" \
      --script "$trial/check.scn" >"$trial/restart.out" 2>&1; then
      problems+=("the restarted game failed (exit $?): $(grep -E 'failed|error|zunkdrive:' "$trial/restart.out" | head -n5)")
    fi
    if grep -q 'moved it to' "$trial/restart.out" "$data/zunkdrive.log" 2>/dev/null; then
      problems+=("the restarted game moved the preference store aside")
    fi
    if grep -q 'Ad settings local copy not used' "$trial/restart.out" "$data/zunkdrive.log" 2>/dev/null; then
      problems+=("the restarted game refused its ad settings copy")
    fi
    # The level list read back by writing it again, which also clears a killed write's leftovers.
    if ! "$exe" --level-list "$data/levels.xml" >"$trial/level-list.out" 2>&1; then
      problems+=("the level list could not be written again: $(head -n3 "$trial/level-list.out")")
    fi
    leftover="$(find "$data" -name 'com.zunkgames.zunkdrive.xml.tmp.*' -o -name 'levels.xml.tmp.*' \
      -o -name 'prefs.sqlite.*' | head -n1)"
    [[ -z "$leftover" ]] || problems+=("after the restart the folder still holds $leftover")
  fi
  if ((${#problems[@]} == 0)); then
    passed=$((passed + 1))
    rm -rf "$trial"
  else
    failed=$((failed + 1))
    {
      echo "crash trial seed $seed (killed ${delay_ms} ms after the start, phase $phase) failed:"
      printf '  %s\n' "${problems[@]}"
      echo "  data kept in $trial; replay: CRASH_TRIALS_SEED=$seed scripts/crash-trials.sh 1"
    } >&3
  fi
}

exec 3>&2
for ((i = 0; i < trials; i++)); do
  run_trial $((first_seed + i)) 2>>"$work/shell.log"
done

during=""
for phase in before\ first\ commit boot prefs1 store garage level gift day2 prefs2 day3 done unknown; do
  [[ -n "${phases[$phase]:-}" ]] && during+="${during:+, }$phase ${phases[$phase]}"
done
mapfile -t sorted < <(printf '%s\n' "${moments[@]}" | sort -n)
tenths=(0 0 0 0 0 0 0 0 0 0)
for moment in "${moments[@]}"; do
  tenths[$((moment * 10 / span_ms))]=$((${tenths[$((moment * 10 / span_ms))]} + 1))
done
echo "crash trials: kill moments ${sorted[0]}..${sorted[-1]} ms of a ${span_ms} ms run" \
  "(median ${sorted[$((${#sorted[@]} / 2))]} ms; by tenth of the run: ${tenths[*]}), first seed $first_seed, in $work"
echo "crash trials: $trials runs, $passed passed, $failed failed; kills during: $during;" \
  "mid-write: ad settings copy $mid_ad, level list $mid_list; after the end $after_end"
if ((failed > 0)); then exit 1; fi
rm -rf "$reference"
[[ -n "${CRASH_TRIALS_DIR:-}" ]] || rmdir "$work" 2>/dev/null || rm -rf "$work"
