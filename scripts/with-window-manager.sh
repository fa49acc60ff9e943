#!/usr/bin/env bash
# Runs a command under an X11 window manager of its own on the display in DISPLAY (a
# with-xvfb.sh inside), and stops the window manager after it by its PID, never by a name:
# with-window-manager.sh openbox|icewm COMMAND [ARGUMENTS...]. The window manager reads a
# fresh user's settings, never those of whoever runs this. The command's exit status is the
# script's.
set -euo pipefail
manager=${1:-}
shift || true
case "$manager" in
  openbox) options=(--sm-disable) ;;
  icewm) options=() ;;
  *) echo "usage: $0 openbox|icewm COMMAND [ARGUMENTS...]" >&2; exit 2 ;;
esac
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager.sh: no X display" >&2; exit 2; }

# shellcheck source=own-server.sh
. "$(dirname "$0")/own-server.sh"

HOME=$scratch XDG_CONFIG_HOME=$scratch "$manager" "${options[@]}" >"$scratch/log" 2>&1 &
own_server_started
# Running once it names itself on the root window.
# shellcheck disable=SC2317  # called by own_server_wait_for
names_itself() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! own_server_wait_for names_itself; then
  echo "with-window-manager.sh: $manager did not start: $(cat "$scratch/log")" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
