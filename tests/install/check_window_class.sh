#!/usr/bin/env bash
# Starts a program on a virtual X display and checks the class part of its window's
# WM_CLASS: a desktop matches it against StartupWMClass to find the entry, and so the
# name and icon, of a running window.
# Usage: check_window_class.sh PROGRAM EXPECTED_CLASS
set -euo pipefail
program=$1
expected=$2
readonly kWaitSteps=100 kStepSeconds=0.1

# On a display of its own: run again under with-xvfb.sh, which sets DISPLAY.
if [ -z "${ORVIK_OWN_DISPLAY:-}" ]; then
  ORVIK_OWN_DISPLAY=1 exec "$(dirname "$0")/../../scripts/with-xvfb.sh" "$0" "$@"
fi

pid=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# Keep the platform the display's, whatever the caller's environment says.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program" &
pid=$!

# Qt makes hidden helper windows too: look only at the program's shown ones.
shown_class() {
  local id
  for id in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
    xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q " = $pid\$" || continue
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p'
    return 0
  done
  return 1
}

for ((step = 0; step < kWaitSteps; step++)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $program exited before showing a window" >&2
    exit 1
  fi
  if class=$(shown_class); then
    if [ "$class" = "$expected" ]; then
      echo "window class of $program is $class"
      exit 0
    fi
    echo "FAIL: window class of $program is '$class', the desktop entry expects '$expected'" >&2
    exit 1
  fi
  sleep "$kStepSeconds"
done
echo "FAIL: $program showed no window" >&2
exit 1
