#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and ends the display after it:
# with-xvfb.sh COMMAND [ARGUMENTS...]. The command's exit status is the script's.
# The server picks a free display number itself and writes it out (-displayfd), so that
# runs at the same time cannot race for one, as they can with xvfb-run -a; it is stopped
# by its PID, never by a name.
set -euo pipefail
readonly kWaitSteps=100 kStepSeconds=0.1

scratch=$(mktemp -d)
server=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" 2>"$scratch/server.log" &
server=$!
display=
for ((step = 0; step < kWaitSteps; step++)); do
  display=$(grep -x '[0-9][0-9]*' "$scratch/display" || true)
  if [ -n "$display" ] || ! kill -0 "$server" 2>/dev/null; then
    break
  fi
  sleep "$kStepSeconds"
done
if [ -z "$display" ]; then
  echo "with-xvfb.sh: Xvfb gave no display: $(cat "$scratch/server.log")" >&2
  exit 1
fi

status=0
DISPLAY=:$display "$@" || status=$?
exit "$status"
