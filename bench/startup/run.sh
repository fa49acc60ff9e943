#!/usr/bin/env bash
# Builds the start-up benchmark in release mode and starts the calculator (Form1) and a
# bare QWidget of the same size alternately, each quitting after its first paint; prints
# the median wall time and peak memory (RSS) of each, and the calculator's ratios.
# Needs a display; without one it starts a virtual one (Xvfb).
# Usage: bench/startup/run.sh [runs of each]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/bench"
runs=${1:-30}
readonly kWarmUpRuns=3 kWallGoal=1.30 kMemoryGoal=1.20

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target startup_form1 startup_bare >/dev/null

# Without a display, run again on a virtual one (Xvfb) of its own.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec "$root/scripts/with-xvfb.sh" "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bare="$build/bench/startup/startup_bare"
form1="$build/bench/startup/startup_form1"

# One run: wall time in microseconds, from before the start to the exit, and peak RSS in KiB.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$scratch/rss" "$1" >"$scratch/output" 2>&1 ||
    { echo "$1 failed:" >&2; cat "$scratch/output" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(<"$scratch/rss")"
}

for ((run = 0; run < kWarmUpRuns; ++run)); do measure "$bare" >/dev/null; measure "$form1" >/dev/null; done
for ((run = 0; run < runs; ++run)); do
  measure "$bare" >>"$scratch/bare"
  measure "$form1" >>"$scratch/form1"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare_wall=$(cut -d' ' -f1 "$scratch/bare" | median)
bare_rss=$(cut -d' ' -f2 "$scratch/bare" | median)
form1_wall=$(cut -d' ' -f1 "$scratch/form1" | median)
form1_rss=$(cut -d' ' -f2 "$scratch/form1" | median)

echo "Start-up to first paint, median of $runs runs each, alternating (platform: ${QT_QPA_PLATFORM:-${WAYLAND_DISPLAY:+wayland}${DISPLAY:+xcb on $DISPLAY}})"
awk -v bw="$bare_wall" -v br="$bare_rss" -v fw="$form1_wall" -v fr="$form1_rss" \
  -v wg="$kWallGoal" -v mg="$kMemoryGoal" 'BEGIN {
    printf "%-14s %12s %16s\n", "", "wall (ms)", "peak RSS (MiB)"
    printf "%-14s %12.1f %16.1f\n", "bare QWidget", bw / 1000, br / 1024
    printf "%-14s %12.1f %16.1f\n", "Form1", fw / 1000, fr / 1024
    printf "%-14s %12.2f %16.2f\n", "ratio", fw / bw, fr / br
    printf "%-14s %12.2f %16.2f\n", "goal", wg, mg
    exit (fw / bw <= wg && fr / br <= mg) ? 0 : 3
  }' || { echo "over the goal" >&2; exit 3; }
