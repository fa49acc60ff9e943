#!/usr/bin/env bash
# Installs the Debian packages that Orvik needs and the machine lacks.
# Usage: scripts/setup.sh run|test|bench
# A second run finds everything present and installs nothing.
set -euo pipefail

build_packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  libxcb1-dev fonts-dejavu-core)
test_packages=(clang-format libgtest-dev libbenchmark-dev libboost-dev desktop-file-utils appstream
  dpkg-dev file xvfb x11-utils xdotool time owserver ow-shell clang libclang-rt-14-dev
  qt6-translations-l10n libfuse3-dev pkg-config weston qt6-wayland openbox icewm wmctrl lintian
  man-db bash-completion zsh valgrind)

case "${1:-}" in
  run) wanted=("${build_packages[@]}") ;;
  # The benchmarks need what the tests need: valgrind, among it, counts their instructions.
  test | bench) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo." >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
