#!/usr/bin/env bash
# Makes the README's pictures from the real window, off screen: types the example code
# 02 1C B8 01 00 00 00, presses the button and saves the window with its CRC, A2.
# Usage: scripts/screenshot.sh [scheme] [scale]
#   scheme: default (Qt's own colours: docs/screenshot.png) or a colour scheme of qt6ct,
#           such as darker (docs/screenshot-darker.png), set through qt6ct as a desktop
#           sets it; the names are those of /usr/share/qt6ct/colors/*.conf
#   scale:  2 makes a picture for high-DPI screens
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/screenshot"
scheme=${1:-default}
scale=${2:-1}
readonly kSchemes=/usr/share/qt6ct/colors

"$root/scripts/setup.sh" run
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=ON \
  -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target orvik_screenshot >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
settings=()
output="$root/docs/screenshot.png"
if [ "$scheme" != default ]; then
  if [ ! -f "$kSchemes/$scheme.conf" ]; then
    known=("$kSchemes"/*.conf)
    known=("${known[@]##*/}")
    echo "no colour scheme '$scheme' in $kSchemes (apt-get install qt6ct); known:" \
      "${known[*]%.conf}" >&2
    exit 2
  fi
  # qt6ct's own settings, in a configuration directory of their own.
  mkdir -p "$scratch/qt6ct"
  printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' \
    "$kSchemes/$scheme.conf" >"$scratch/qt6ct/qt6ct.conf"
  settings=(XDG_CONFIG_HOME="$scratch" QT_QPA_PLATFORMTHEME=qt6ct)
  output="$root/docs/screenshot-$scheme.png"
fi

mkdir -p "$root/docs"
env "${settings[@]}" QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$scale" \
  "$build/scripts/screenshot/orvik_screenshot" "$output"
echo "wrote $output"
