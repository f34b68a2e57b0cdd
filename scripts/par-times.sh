#!/usr/bin/env bash
# Par times: drives every level of assets/levels.json with every car of assets/vehicles.json by
# the autopilot, headless, several games at a time (a derby or race once for each number of
# opponents a player can choose), and sets each level's "timeLimit" to its slowest car's time
# plus a margin that shrinks from +60% on the first level to +15% on the last (level i of n:
# +60% - 45% * i / (n - 1), rounded up to whole seconds, at least 10 s); the table of times goes
# into README.md between its par-times markers. Exits 1, naming level and car, when a car cannot
# finish a level in time.
#   --check    plays the limits in the content and writes nothing (CI)
#   --jobs N   games at a time (default: the cores this shell may use)
# The game is BUILD_DIR/zunkdrive (default build/), built first when it is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${BUILD_DIR:-$root/build}/zunkdrive"
if [[ ! -x "$exe" ]]; then
  BUILD_DIR="${BUILD_DIR:-$root/build}" bash "$root/scripts/build.sh"
fi
exec python3 "$root/scripts/par-times/par_times.py" --exe "$exe" --assets "$root/assets" \
  --readme "$root/README.md" "$@"
