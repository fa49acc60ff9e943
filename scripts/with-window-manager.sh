#!/usr/bin/env bash
# Runs a command under an X11 window manager of its own on the display in DISPLAY (a
# with-xvfb.sh inside), and stops the window manager after it by its PID, never by a name:
# with-window-manager.sh openbox|icewm COMMAND [ARGUMENTS...]. The window manager reads a
# fresh user's settings, never those of whoever runs this. The command's exit status is the
# script's.
set -euo pipefail
readonly kWaitSteps=100 kStepSeconds=0.1

manager=${1:-}
shift || true
case "$manager" in
  openbox) options=(--sm-disable) ;;
  icewm) options=() ;;
  *) echo "usage: $0 openbox|icewm COMMAND [ARGUMENTS...]" >&2; exit 2 ;;
esac
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager.sh: no X display" >&2; exit 2; }

home=$(mktemp -d)
server=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

HOME=$home XDG_CONFIG_HOME=$home "$manager" "${options[@]}" >"$home/log" 2>&1 &
server=$!
# Running once it names itself on the root window.
for ((step = 0; step < kWaitSteps; step++)); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    break
  fi
  kill -0 "$server" 2>/dev/null || break
  sleep "$kStepSeconds"
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "with-window-manager.sh: $manager did not start: $(cat "$home/log")" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
