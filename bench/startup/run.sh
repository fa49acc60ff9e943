#!/usr/bin/env bash
# Builds the start-up benchmark in release mode and starts the calculator (Form1), a bare
# QWidget of the same size and that window with one caption, each ending once its first
# paint has reached the display (Qt's teardown is no part of a start; see
# quit_after_first_paint.h), on two platforms: offscreen (no X server's cost to hide the
# window's own) and X11.
# start_timer starts each program itself (fork, exec, wait4: no shell or time(1) between),
# the programs of a platform interleaved, and gives the median wall time and peak memory
# (RSS) of each, and the medians of their ratios to the bare window's in the same round,
# which a change in the machine's load moves far less than the ratio of the medians; they
# are printed side by side with Form1's goals.
# Where valgrind is installed, the instructions of one offscreen start of each are counted
# too (callgrind): they move far less with the machine's load than the wall times.
# The caption shows what any text costs (Qt reads the system's fonts: fontconfig's start),
# which Form1 cannot avoid; the bare window with Qt's SVG module loaded, what loading the
# module costs, which Form1 links to draw its pictures where the build did not render them.
# X11 is the display in DISPLAY; without one the script starts a virtual one (Xvfb).
# Each start waits a moment first, so that it finds the X server idle, as a start from a
# desktop does: back to back, a start meets the server still busy with the program before
# it, and the order of the programs, not the programs, made the figures.
# Usage: bench/startup/run.sh [runs of each]   (BENCH_BUILD: another build directory;
# FORM1_BEFORE: another startup_form1, such as an older commit's, timed beside the others)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
runs=${1:-30}
readonly kWarmUpRuns=3 kSettleSeconds=0.1
# Form1's against the bare window's: offscreen wall, RSS; X11 wall, RSS.
readonly kGoals=(1.25 1.20 1.20 1.20)
readonly kPlatforms=(offscreen xcb)

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target startup_form1 startup_bare startup_bare_svg startup_caption \
  start_timer >/dev/null

# Without a display, run again on a virtual one (Xvfb) of its own.
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/scripts/with-xvfb.sh" "$0" "$@"
fi
# The platform is named for each start; a Wayland session must not take the X11 ones.
unset WAYLAND_DISPLAY

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The bare window first: the others are measured against it.
names=("bare QWidget" "bare + Qt SVG" "one caption" "Form1")
programs=("$build/bench/startup/startup_bare" "$build/bench/startup/startup_bare_svg"
  "$build/bench/startup/startup_caption" "$build/bench/startup/startup_form1")
readonly kForm1=3
if [ -n "${FORM1_BEFORE:-}" ]; then
  names+=("Form1 before")
  programs+=("$FORM1_BEFORE")
fi

# For each platform, a line for each program: its median wall time (us) and peak RSS
# (KiB), and the medians of their ratios to the bare window's in the same round.
figures=()
for platform in "${kPlatforms[@]}"; do
  commands=()
  for program in "${programs[@]}"; do
    commands+=(-- "QT_QPA_PLATFORM=$platform" "$program")
  done
  measured=$("$build/bench/startup/start_timer" "$runs" "$kWarmUpRuns" "$kSettleSeconds" \
    "$scratch/output" "${commands[@]}") || { cat "$scratch/output" >&2; exit 1; }
  figures+=("$measured")
done

# Instructions of one offscreen start of each; none counted without valgrind.
instructions=()
for program in "${programs[@]}"; do
  count=0
  if command -v valgrind >/dev/null; then
    count=$(QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      "$program" 2>&1 | sed -n 's/.*Collected : \([0-9]*\)$/\1/p')
  fi
  instructions+=("$count")
done

echo "Start-up to first paint, medians of $runs interleaved runs each"
echo "(in brackets, the median of the ratios to the bare window's figure in the same round)"
names_list=$(printf '%s|' "${names[@]}")
all_figures="${figures[*]}"
awk -v display="$DISPLAY" -v goals="${kGoals[*]}" -v figures="${all_figures//$'\n'/ }" \
  -v counted="${instructions[*]}" -v names_list="${names_list%|}" -v form1=$((kForm1 + 1)) '
  # The figure of program p in column c, with its ratio to the bare window (p = 1).
  function cell(c, p, scale) {
    return sprintf(p == 1 ? "%.1f" : "%.1f (%.2fx)", f[c, p] / scale, r[c, p])
  }
  BEGIN {
    n = split(names_list, names, "|"); split(figures, v, " "); split(counted, ir, " ")
    split(goals, g, " ")
    # Columns: offscreen wall, RSS; xcb wall, RSS; offscreen instructions. v holds four
    # figures a program, offscreen first: wall, RSS, their ratios.
    for (p = 1; p <= n; ++p) {
      o = 4 * (p - 1); x = o + 4 * n
      f[1, p] = v[o + 1]; f[2, p] = v[o + 2]; r[1, p] = v[o + 3]; r[2, p] = v[o + 4]
      f[3, p] = v[x + 1]; f[4, p] = v[x + 2]; r[3, p] = v[x + 3]; r[4, p] = v[x + 4]
      f[5, p] = ir[p]; r[5, p] = ir[1] ? ir[p] / ir[1] : 0
    }
    printf "%-14s %-34s %-34s %s\n", "", "offscreen", "xcb on " display, "offscreen"
    format = "%-14s %16s %17s %16s %17s %17s\n"
    printf format, "", "wall (ms)", "peak RSS (MiB)", "wall (ms)", "peak RSS (MiB)", \
      "instructions (M)"
    for (p = 1; p <= n; ++p)
      printf format, names[p], cell(1, p, 1000), cell(2, p, 1024), cell(3, p, 1000), \
        cell(4, p, 1024), ir[p] ? cell(5, p, 1e6) : "-"
    printf "%-14s %16s %17s %16s %17s\n", "goal Form1", sprintf("(%.2fx)", g[1]), \
      sprintf("(%.2fx)", g[2]), sprintf("(%.2fx)", g[3]), sprintf("(%.2fx)", g[4])
    within = 1
    for (c = 1; c <= 4; ++c) within = within && r[c, form1] <= g[c]
    exit within ? 0 : 3
  }' || { echo "Form1 is over the goal" >&2; exit 3; }
