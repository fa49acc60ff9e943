#!/usr/bin/env bash
# Runs a command as a client of a Wayland compositor of its own, weston, and ends the
# compositor after it: with-weston.sh [--nested] COMMAND [ARGUMENTS...]. The command's exit
# status is the script's. The command gets WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland.
#   (default)  weston's headless backend: no screen, no keyboard or pointer
#   --nested   weston's X11 backend, as a window on the X display in DISPLAY (a with-xvfb.sh
#              inside), whose keyboard and pointer are weston's own; the command gets
#              ORVIK_WESTON_NESTED=1
# The compositor listens on a socket named for this script's process, in a runtime
# directory of its own, and is stopped by its PID, never by a name.
set -euo pipefail
readonly kWidth=1024 kHeight=768

backend=(--backend=headless-backend.so)
nested=
if [ "${1:-}" = --nested ]; then
  shift
  [ -n "${DISPLAY:-}" ] || { echo "with-weston.sh: --nested needs an X display" >&2; exit 2; }
  backend=(--backend=x11-backend.so --use-pixman)
  nested=1
fi

# shellcheck source=own-server.sh
. "$(dirname "$0")/own-server.sh"

# The runtime directory holds the socket; weston wants it private.
chmod 700 "$scratch"
socket=orvik-test-$$
# No on-screen keyboard popping up over every text box.
printf '[input-method]\npath=\n' >"$scratch/weston.ini"
XDG_RUNTIME_DIR=$scratch weston "${backend[@]}" --socket="$socket" --width=$kWidth \
  --height=$kHeight --idle-time=0 --config="$scratch/weston.ini" \
  >"$scratch/weston.log" 2>&1 &
own_server_started
# shellcheck disable=SC2317  # called by own_server_wait_for
socket_made() { [ -S "$scratch/$socket" ]; }
if ! own_server_wait_for socket_made; then
  echo "with-weston.sh: weston did not start: $(cat "$scratch/weston.log")" >&2
  exit 1
fi

# Nested, weston's window takes the X keyboard, and gives it to the window it activates.
if [ -n "$nested" ]; then
  xdotool search --sync --class '^Weston Compositor$' windowfocus --sync >/dev/null
fi

status=0
XDG_RUNTIME_DIR=$scratch WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
  ORVIK_WESTON_NESTED=$nested "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "with-weston.sh: weston's log:" >&2
  cat "$scratch/weston.log" >&2
fi
exit "$status"
