#!/usr/bin/env bash
# A soak run of MINUTES of real time: one headless game plays every scene in turn against a flaky
# loopback ad-settings server, sampling memory, open files and frame times each minute; exits 1
# on growth or a stalled frame. Output in build/soak (samples.csv, soak.log). Options after
# MINUTES go to scripts/soak/soak.py (--pace, --stall-ms, --out, --seed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -lt 1 ]]; then
  echo "usage: scripts/soak.sh MINUTES [--pace F] [--stall-ms MS] [--out DIR] [--seed N]" >&2
  exit 2
fi
minutes="$1"
shift
exe="${BUILD_DIR:-$root/build}/zunkdrive"
if [[ ! -x "$exe" ]]; then
  BUILD_DIR="${BUILD_DIR:-$root/build}" bash "$root/scripts/build.sh"
fi
exec python3 "$root/scripts/soak/soak.py" --exe "$exe" --minutes "$minutes" --out "${BUILD_DIR:-$root/build}/soak" "$@"
