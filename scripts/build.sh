#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/) with the extra CMake options given.
# Parallel jobs: JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build_dir="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
jobs="${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
cmake --build "$build_dir" -j"$jobs"
