#!/usr/bin/env bash
# Builds the start-up benchmark in release mode and starts the calculator (Form1), a bare
# QWidget of the same size and that window with one caption alternately, each quitting
# after its first paint, on two platforms: offscreen (no X server's cost to hide the
# window's own) and X11. Prints the median wall time and peak memory (RSS) of each side by
# side, and their ratios to the bare window; the goals are Form1's. The caption shows what
# any text costs (Qt reads the system's fonts), which Form1 cannot avoid.
# X11 is the display in DISPLAY; without one the script starts a virtual one (Xvfb).
# Each start waits a moment first, so that it finds the X server idle, as a start from a
# desktop does: back to back, a start meets the server still busy with the program before
# it, and the order of the programs, not the programs, made the figures.
# Usage: bench/startup/run.sh [runs of each]   (BENCH_BUILD: another build directory)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
runs=${1:-30}
readonly kWarmUpRuns=3 kWallGoal=1.30 kMemoryGoal=1.20 kSettleSeconds=0.1
readonly kPlatforms=(offscreen xcb)

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target startup_form1 startup_bare startup_caption >/dev/null

# Without a display, run again on a virtual one (Xvfb) of its own.
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/scripts/with-xvfb.sh" "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

readonly kPrograms=(bare caption form1)
declare -A programs=([bare]="$build/bench/startup/startup_bare"
  [caption]="$build/bench/startup/startup_caption" [form1]="$build/bench/startup/startup_form1")

# One run of PROGRAM on PLATFORM: wall time in microseconds, from before the start to the
# exit, and peak RSS in KiB.
measure() {
  local platform=$1 program=$2 start end
  sleep "$kSettleSeconds"
  start=$(date +%s%N)
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" /usr/bin/time -f %M -o "$scratch/rss" \
    "$program" >"$scratch/output" 2>&1 ||
    { echo "$program failed on $platform:" >&2; cat "$scratch/output" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(<"$scratch/rss")"
}

# Interleaved, so that a change in the machine's load reaches every figure alike.
for ((run = 0; run < kWarmUpRuns + runs; ++run)); do
  for platform in "${kPlatforms[@]}"; do
    for program in "${kPrograms[@]}"; do
      figures=$(measure "$platform" "${programs[$program]}")
      ((run < kWarmUpRuns)) || echo "$figures" >>"$scratch/$platform.$program"
    done
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
medians=()
for platform in "${kPlatforms[@]}"; do
  for program in "${kPrograms[@]}"; do
    for field in 1 2; do medians+=("$(cut -d' ' -f$field "$scratch/$platform.$program" | median)"); done
  done
done

echo "Start-up to first paint, median of $runs runs each, alternating"
awk -v display="$DISPLAY" -v wg="$kWallGoal" -v mg="$kMemoryGoal" -v m="${medians[*]}" 'BEGIN {
    # m: for offscreen then xcb, for the bare window, the caption and Form1: wall, RSS
    split(m, v, " ")
    split("bare QWidget|one caption|Form1", names, "|")
    row = "%-14s %12.1f %15.1f %12.1f %15.1f\n"
    printf "%-14s %-28s %-28s\n", "", "offscreen", "xcb on " display
    printf "%-14s %12s %15s %12s %15s\n", "", "wall (ms)", "peak RSS (MiB)", "wall (ms)", "peak RSS (MiB)"
    for (p = 1; p <= 3; ++p) {
      o = 2 * p - 1; x = o + 6
      printf row, names[p], v[o] / 1000, v[o + 1] / 1024, v[x] / 1000, v[x + 1] / 1024
    }
    for (p = 2; p <= 3; ++p) {
      o = 2 * p - 1; x = o + 6
      printf "%-14s %12.2f %15.2f %12.2f %15.2f\n", "ratio " (p == 2 ? "caption" : "Form1"), \
        v[o] / v[1], v[o + 1] / v[2], v[x] / v[7], v[x + 1] / v[8]
    }
    printf "%-14s %12.2f %15.2f %12.2f %15.2f\n", "goal Form1", wg, mg, wg, mg
    within = v[5] / v[1] <= wg && v[6] / v[2] <= mg && v[11] / v[7] <= wg && v[12] / v[8] <= mg
    exit within ? 0 : 3
  }' || { echo "over the goal" >&2; exit 3; }
