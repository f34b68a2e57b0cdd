#!/usr/bin/env bash
# Builds the game and runs it; arguments go to zunkdrive (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
echo "Building zunkdrive (the first build takes a few minutes)..." >&2
BUILD_DIR="$root/build" bash "$root/scripts/build.sh" >/dev/null
exec "$root/build/zunkdrive" "$@"
