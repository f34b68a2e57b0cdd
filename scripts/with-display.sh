#!/usr/bin/env bash
# Runs CMD with a display: the caller's own when it answers, else a private virtual X server
# (xvfb-run -a picks a free server number, so parallel runs do not collide) drawn by Mesa's
# software renderer.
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
if display_answers; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "with-display.sh: no display and no xvfb-run (install xvfb, see scripts/packages.txt)" >&2
  exit 1
fi
unset WAYLAND_DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$@"
