#!/usr/bin/env bash
# Starts a program on a virtual X display and checks the class part of its window's
# WM_CLASS: a desktop matches it against StartupWMClass to find the entry, and so the
# name and icon, of a running window. Then checks that the window's frame is fixed, as the
# window manager is told it (see check_fixed_frame).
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
shown_window() {
  local id
  for id in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
    xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q " = $pid\$" || continue
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    echo "$id"
    return 0
  done
  return 1
}

# Only move and close: no minimise or maximise among the Motif functions (MWM_FUNC_ALL 0x1,
# MINIMIZE 0x8, MAXIMIZE 0x10) and decorations (MWM_DECOR_ALL 0x1, MINIMIZE 0x20, MAXIMIZE
# 0x40). Qt's X11 plugin adds resize to the functions of every framed window whatever its
# flags, so the size hints carry the fixed size (minimum = maximum), and a resize asked for
# by another program must end at that size again.
check_fixed_frame() {
  local id=$1 hints functions decorations fixed size step
  hints=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS([A-Z_]*) = //p')
  IFS=', ' read -r _ functions decorations _ <<<"$hints"
  if [ -z "$decorations" ] || ((functions & 0x19 || !(functions & 0x20) || decorations & 0x61)); then
    echo "FAIL: Motif hints '$hints' offer more than move and close" >&2
    return 1
  fi
  fixed=$(xprop -id "$id" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]* by [0-9]*\)$/\1/p')
  if [ -z "$fixed" ] || ! xprop -id "$id" WM_NORMAL_HINTS | grep -q "maximum size: $fixed\$"; then
    echo "FAIL: the size hints fix no size" >&2
    return 1
  fi
  xdotool windowsize "$id" 700 400
  for ((step = 0; step < kWaitSteps; step++)); do
    size=$(xwininfo -id "$id" | sed -n 's/^ *\(Width\|Height\): //p' | paste -sd' ' || true)
    [ "$size" = "${fixed/ by / }" ] && break
    sleep "$kStepSeconds"
  done
  if [ "$size" != "${fixed/ by / }" ]; then
    echo "FAIL: after a resize to 700x400 the window is $size, not $fixed" >&2
    return 1
  fi
  echo "frame of $program: Motif hints $hints, fixed at $fixed, kept after a resize"
}

for ((step = 0; step < kWaitSteps; step++)); do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $program exited before showing a window" >&2
    exit 1
  fi
  if id=$(shown_window); then
    class=$(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
    if [ "$class" = "$expected" ]; then
      echo "window class of $program is $class"
      check_fixed_frame "$id"
      exit
    fi
    echo "FAIL: window class of $program is '$class', the desktop entry expects '$expected'" >&2
    exit 1
  fi
  sleep "$kStepSeconds"
done
echo "FAIL: $program showed no window" >&2
exit 1
