#!/usr/bin/env bash
# Builds romcrc and the plain C loop (the anchor) in release mode and times them on a million
# lines each, interleaved; prints the median wall times side by side with the ratios.
# Usage: bench/romcrc/run.sh [runs of each]   (BENCH_BUILD: another build directory)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
runs=${1:-9}
readonly kLines=1000000

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target romcrc romcrc_plain_loop >/dev/null
romcrc="$build/cli/romcrc"
loop="$build/bench/romcrc/romcrc_plain_loop"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
repeat() { yes "$1" | head -n "$kLines" || true; }
repeat '28 44 20 82 3C FD E6 D0' >"$scratch/clean"
repeat '28 44 20 82 3C FD E6 D1' >"$scratch/wrong"
repeat '28 44 2O 82 3C FD E6 D0' >"$scratch/unreadable"
repeat 'hello world' >"$scratch/words"
repeat '28 44 200 82 3C FD E6 D0' >"$scratch/long_byte"
repeat '28 44 20 82 3C FD E6 DG' >"$scratch/last_byte"
awk -v lines="$kLines" 'BEGIN {
  for (i = 0; i < lines; ++i)
    printf "[%5d.%06d] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 crc 39\n",
      100 + i / 1000, (i % 1000) * 1000
}' >"$scratch/kernel.log"

# The two programs agree on the clean lines before anything is timed; the loop knows no
# family names.
"$loop" <"$scratch/clean" >"$scratch/loop.out"
"$romcrc" <"$scratch/clean" | sed 's/  DS18B20$//' >"$scratch/romcrc.out"
cmp -s "$scratch/loop.out" "$scratch/romcrc.out" || { echo "romcrc and the loop disagree" >&2; exit 1; }

# name|command|input
cases=(
  "loop|$loop|clean"
  "clean|$romcrc|clean"
  "wrong|$romcrc|wrong"
  "unreadable|$romcrc|unreadable"
  "words|$romcrc|words"
  "long_byte|$romcrc|long_byte"
  "last_byte|$romcrc|last_byte"
  "to_arduino|$romcrc --to=arduino|clean"
  "scan|$romcrc --scan|kernel.log"
)

# One run's wall time in microseconds; answers and errors go to /dev/null.
measure() {
  local start end
  start=$(date +%s%N)
  $1 <"$scratch/$2" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

for ((run = 0; run < runs; ++run)); do
  for entry in "${cases[@]}"; do
    IFS='|' read -r name command input <<<"$entry"
    measure "$command" "$input" >>"$scratch/times.$name"
  done
done

median() { sort -n "$scratch/times.$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1e6 }'; }
loop_s=$(median loop) clean_s=$(median clean) wrong_s=$(median wrong)
unreadable_s=$(median unreadable) scan_s=$(median scan)
words_s=$(median words) long_byte_s=$(median long_byte) last_byte_s=$(median last_byte)
to_arduino_s=$(median to_arduino)

echo "medians of $runs interleaved runs, $kLines lines each"
awk -v loop="$loop_s" -v clean="$clean_s" -v wrong="$wrong_s" -v unreadable="$unreadable_s" \
  -v words="$words_s" -v long_byte="$long_byte_s" -v last_byte="$last_byte_s" \
  -v to_arduino="$to_arduino_s" \
  -v scan="$scan_s" -v scan_mb="$(($(stat -c %s "$scratch/kernel.log") / 1000000))" '
  function row(work, seconds, against, ratio) { printf "%-40s %8.3f s   %s %.2fx\n", work, seconds, against, ratio }
  BEGIN {
    printf "%-40s %8.3f s\n", "plain C loop, clean lines", loop
    row("romcrc, clean lines", clean, "speed against the loop:", loop / clean)
    row("romcrc, wrong check bytes", wrong, "time against clean lines:", wrong / clean)
    row("romcrc, unreadable lines", unreadable, "time against clean lines:", unreadable / clean)
    row("romcrc, words without a code", words, "time against clean lines:", words / clean)
    row("romcrc, a byte of three digits", long_byte, "time against clean lines:", long_byte / clean)
    row("romcrc, a letter in the last byte", last_byte, "time against clean lines:", last_byte / clean)
    row("romcrc --to=arduino, clean lines", to_arduino, "time against clean lines:", to_arduino / clean)
    row("romcrc --scan, kernel log (" scan_mb " MB)", scan, "time against the loop:", scan / loop)
  }'
