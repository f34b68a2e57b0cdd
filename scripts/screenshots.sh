#!/usr/bin/env bash
# Makes the README's screenshots again with the game itself: builds, then plays
# docs/screenshots/screenshots.scn in a 1280x720 window (the machine's display, else a private
# virtual one) on a throw-away data folder, writing the pictures into docs/screenshots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build_dir" bash "$root/scripts/build.sh" >/dev/null
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cd "$root/docs/screenshots"
"$root/scripts/with-display.sh" "$build_dir/zunkdrive" --window 1280x720 --seed 1 --data-dir "$data" \
  --script screenshots.scn
