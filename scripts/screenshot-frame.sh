#!/usr/bin/env bash
# Makes the README's pictures of the window in a frame: its title bar under a window
# manager or a compositor, as the screen shows it, on a virtual display of its own.
# Usage: scripts/screenshot-frame.sh openbox|icewm|weston
#   openbox, icewm: the window manager on Xvfb      (docs/screenshot-openbox.png ...)
#   weston:         weston nested in Xvfb, where Qt leaves the title bar to the window
#                   (docs/screenshot-weston.png)
# The window manager or compositor is started for it and stopped by its PID.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/screenshot"
frame=${1:-}
case "$frame" in
  openbox | icewm | weston) ;;
  *) echo "usage: $0 openbox|icewm|weston" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=ON \
  -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target orvik_screenshot >/dev/null

output="$root/docs/screenshot-$frame.png"
program="$build/scripts/screenshot/orvik_screenshot"
mkdir -p "$root/docs"
if [ "$frame" = weston ]; then
  "$root/scripts/with-xvfb.sh" "$root/scripts/with-weston.sh" --nested "$program" --frame "$output"
else
  "$root/scripts/with-xvfb.sh" "$root/scripts/with-window-manager.sh" "$frame" \
    env QT_QPA_PLATFORM=xcb "$program" --frame "$output"
fi
echo "wrote $output"
