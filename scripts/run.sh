#!/usr/bin/env bash
# Installs what is missing, builds the calculator in release mode and starts it.
# Usage: scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

"$root/scripts/setup.sh" run
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target orvik

program="$build/app/orvik"
# A platform named explicitly (offscreen, vnc, ...) needs no display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MESSAGE
Orvik is built ($program), but there is no display to show its window on:
neither DISPLAY nor WAYLAND_DISPLAY is set.
  - From a desktop session, run scripts/run.sh in a terminal of that session.
  - Over SSH, connect with X forwarding (ssh -X) or name the display: DISPLAY=:0 scripts/run.sh
  - To check that it starts without a screen: xvfb-run -a scripts/run.sh
    (xvfb-run comes with the package xvfb: sudo apt-get install xvfb)
MESSAGE
  exit 1
fi
exec "$program"
