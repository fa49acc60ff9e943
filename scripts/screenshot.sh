#!/usr/bin/env bash
# Makes docs/screenshot.png from the real window, off screen: types the example code
# 02 1C B8 01 00 00 00, presses the button and saves the window with its CRC, A2.
# Usage: scripts/screenshot.sh [scale]   (scale 2 makes a picture for high-DPI screens)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/screenshot"
scale=${1:-1}

"$root/scripts/setup.sh" run
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=ON \
  -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target orvik_screenshot >/dev/null

mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$scale" \
  "$build/scripts/screenshot/orvik_screenshot" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
