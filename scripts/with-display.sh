#!/usr/bin/env bash
# Runs CMD with a display: the caller's own when it answers, else a private virtual X server drawn
# by Mesa's software renderer. The server picks a free display number itself (-displayfd), so
# parallel runs never race for one the way xvfb-run -a can.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: with-display.sh CMD [ARG...]" >&2
  exit 2
fi
display_answers() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null 2>&1; then
    timeout 5 xdpyinfo >/dev/null 2>&1
  fi
}
# Under the sanitizers, the display libraries' own allocations are not our leaks.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if display_answers; then
  exec "$@"
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with-display.sh: no display and no Xvfb (install xvfb, see scripts/packages.txt)" >&2
  exit 1
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Only local connections (no TCP). -noreset: the server would otherwise reset each time its last
# client leaves, and refuse the next window that opens during the reset.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 200); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-display.sh: the virtual display did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "with-display.sh: the virtual display did not start within 10 s" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
status=0
"$@" || status=$?
exit "$status"
