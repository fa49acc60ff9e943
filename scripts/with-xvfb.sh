#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and ends the display after it:
# with-xvfb.sh COMMAND [ARGUMENTS...]. The command's exit status is the script's.
# The server picks a free display number itself and writes it out (-displayfd), so that
# runs at the same time cannot race for one, as they can with xvfb-run -a; it is stopped
# by its PID, never by a name.
set -euo pipefail
# shellcheck source=own-server.sh
. "$(dirname "$0")/own-server.sh"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" 2>"$scratch/server.log" &
own_server_started
# shellcheck disable=SC2317  # called by own_server_wait_for
display_written() { grep -qx '[0-9][0-9]*' "$scratch/display"; }
if ! own_server_wait_for display_written; then
  echo "with-xvfb.sh: Xvfb gave no display: $(cat "$scratch/server.log")" >&2
  exit 1
fi
display=$(grep -x '[0-9][0-9]*' "$scratch/display")

status=0
DISPLAY=:$display "$@" || status=$?
exit "$status"
