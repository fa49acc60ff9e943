# Sourced by the with-*.sh scripts: the server each runs a command under (an X server, a
# window manager, a compositor) is its own, started in a scratch directory of its own and
# stopped by its PID when the script ends, never by a name.
#   own_server_started          after starting it in the background: remembers its PID
#   own_server_wait_for CHECK   runs CHECK until it succeeds, the server ends, or 10 s pass;
#                               succeeds when CHECK did
# shellcheck shell=bash
readonly kOwnServerWaitSteps=100 kOwnServerStepSeconds=0.1

scratch=$(mktemp -d)
own_server_pid=
# shellcheck disable=SC2317  # run by the trap
own_server_stop() {
  if [ -n "$own_server_pid" ]; then
    kill "$own_server_pid" 2>/dev/null || true
    wait "$own_server_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap own_server_stop EXIT

own_server_started() {
  own_server_pid=$!
}

own_server_wait_for() {
  local step
  for ((step = 0; step < kOwnServerWaitSteps; step++)); do
    "$@" && return 0
    kill -0 "$own_server_pid" 2>/dev/null || break
    sleep "$kOwnServerStepSeconds"
  done
  "$@"
}
