#!/usr/bin/env bash
# Builds romcrc and the plain C loop (the anchor) in release mode and times them on a million
# lines each, interleaved, with what a user would type instead for a log (grep -oP, grep -oE
# in a UTF-8 locale and in C, ripgrep where it is installed) and cat as the limit; prints
# the median wall times side by side with the ratios.
# Usage: bench/romcrc/run.sh [runs of each]   (BENCH_BUILD: another build directory)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
runs=${1:-9}
readonly kLines=1000000

# shellcheck source=common.sh
. "$root/bench/romcrc/common.sh"

"$root/scripts/setup.sh" test
build_romcrc "$build" Release

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for kind in "${kLineKinds[@]}"; do
  IFS='|' read -r name _ line <<<"$kind"
  yes "$line" | head -n "$kLines" >"$scratch/$name" || true
done
# Every line a w1 attach line, and a log of ordinary kernel lines of which one in ten is one.
awk -v lines="$kLines" 'BEGIN {
  for (i = 0; i < lines; ++i)
    printf "[%5d.%06d] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 crc 39\n",
      100 + i / 1000, (i % 1000) * 1000
}' >"$scratch/kernel.log"
# A log of ordinary kernel lines of which one in ten is an attach line, each of another
# device (its ID kept below 2^32, which awk's %x takes), with its check byte as the kernel prints it: right, since it attaches a slave only
# then (the plain loop computes them); or, in the second log, wrong in 255 lines of 256, each
# of which makes romcrc write an error line besides its answer.
awk -v lines="$kLines" 'BEGIN {
  for (i = 0; i < lines; i += 10) {
    id = sprintf("%012x", (i * 7919) % 4294967296)
    code = "28"
    for (k = 11; k >= 1; k -= 2) code = code " " substr(id, k, 2)
    print code " 00"
  }
}' | "$loop" | awk '{ print tolower($8) }' >"$scratch/attach_check_bytes"
mixed_log() {
  awk -v lines="$kLines" -v right="$1" -v check_bytes="$scratch/attach_check_bytes" 'BEGIN {
  n = split("usb 1-1: new high-speed USB device number 2 using xhci_hcd|" \
    "ACPI: PCI Root Bridge [PCI0] (domain 0000 [bus 00-ff])|" \
    "e1000e 0000:00:1f.6 eth0: NIC Link is Up 1000 Mbps Full Duplex, Flow Control: Rx/Tx|" \
    "EXT4-fs (nvme0n1p2): mounted filesystem 5a1c9f3e-2b7d-4e8a-9c0f-1d2e3f4a5b6c with ordered data mode|" \
    "audit: type=1400 audit(1703462400.123:42): apparmor=\"STATUS\" operation=\"profile_load\" pid=612|" \
    "pci 0000:00:02.0: reg 0x10: [mem 0xf0000000-0xf0ffffff 64bit]|" \
    "w1_master_driver w1_bus_master1: w1_search: max_slave_count 64 reached, will continue next search|" \
    "systemd[1]: Started Journal Service.|" \
    "wlp2s0: associated with 3c:52:82:5a:6b:7c (signal -52 dBm)", other, "|")
  for (i = 0; i < lines; ++i) {
    stamp = sprintf("[%5d.%06d] ", 100 + i / 1000, (i % 1000) * 1000)
    if (i % 10 == 0) {
      if (right) getline check_byte <check_bytes
      else check_byte = sprintf("%02x", i % 256)
      printf "%sw1_master_driver w1_bus_master1: Attaching one wire slave 28.%012x crc %s\n",
        stamp, (i * 7919) % 4294967296, check_byte
    } else
      printf "%s%s\n", stamp, other[1 + i % n]
  }
}'
}
mixed_log 1 >"$scratch/mixed.log"
mixed_log 0 >"$scratch/mixed_wrong.log"

# The two programs agree on the clean lines before anything is timed; the loop knows no
# family names.
"$loop" <"$scratch/clean" >"$scratch/loop.out"
"$romcrc" <"$scratch/clean" | sed 's/  DS18B20$//' >"$scratch/romcrc.out"
cmp -s "$scratch/loop.out" "$scratch/romcrc.out" || { echo "romcrc and the loop disagree" >&2; exit 1; }
# Every attach line's check byte is right in the first log: romcrc finds no fault in it.
[ -z "$("$romcrc" --scan <"$scratch/mixed.log" 2>&1 >/dev/null)" ] ||
  { echo "the log's check bytes are not all right" >&2; exit 1; }

# name|what|command|input|against[|to]: each timed on its input, its ratio taken to the case
# named last (a time against a time: below 1 is faster), none for the anchors themselves;
# its output written to `to`, where one is named.
readonly kPattern='[0-9a-f]{2}[.-][0-9a-f]{12}'
cases=("loop|plain C loop, clean lines|$loop|clean|")
# Each kind of line against clean lines, and clean lines against the loop.
for kind in "${kLineKinds[@]}"; do
  IFS='|' read -r name what _ <<<"$kind"
  against=clean
  [ "$name" = clean ] && against=loop
  cases+=("$name|romcrc, $what|$romcrc|$name|$against")
done
cases+=(
  "to_arduino|romcrc --to=arduino, clean lines|$romcrc --to=arduino|clean|clean"
  "scan|romcrc --scan, every line an attach line|$romcrc --scan|kernel.log|loop"
  "grep_p_all|grep -oP, every line an attach line|env LC_ALL=C.UTF-8 grep -oP $kPattern|kernel.log|"
  "scan_vs_grep|romcrc --scan, every line an attach line|$romcrc --scan|kernel.log|grep_p_all"
  "grep_p|grep -oP, one line in ten an attach line|env LC_ALL=C.UTF-8 grep -oP $kPattern|mixed.log|"
  "grep_e_utf8|grep -oE in C.UTF-8, the same|env LC_ALL=C.UTF-8 grep -oE $kPattern|mixed.log|grep_p"
  "grep_e_c|grep -oE in C, the same|env LC_ALL=C grep -oE $kPattern|mixed.log|grep_p"
  "cat|cat to /dev/null, the same (reading it at all)|cat|mixed.log|grep_p|/dev/null"
  "mixed|romcrc --scan, the same|$romcrc --scan|mixed.log|grep_p"
  "grep_p_wrong|grep -oP, the same with wrong check bytes|env LC_ALL=C.UTF-8 grep -oP $kPattern|mixed_wrong.log|"
  "mixed_wrong|romcrc --scan, the same|$romcrc --scan|mixed_wrong.log|grep_p_wrong"
)
if command -v rg >/dev/null; then
  cases+=("rg|ripgrep -o, the same|rg -o $kPattern|mixed.log|grep_p")
fi

# One run's wall time in microseconds, timed by the shell itself, its output written to the
# file given. That is a file for every program but cat, the limit, which only reads: grep,
# told it writes to /dev/null, stops at its first match. The last run's output is removed
# before the clock starts: the redirection would truncate it, and freeing its tens of
# megabytes of page cache takes tens of milliseconds, which would be charged to whichever
# program runs next.
measure() {
  rm -f "$scratch/output"
  local start=$EPOCHREALTIME
  $1 <"$scratch/$2" >"$3" 2>&1 || true
  local end=$EPOCHREALTIME
  echo $(((${end/./} - ${start/./})))
}

for ((run = 0; run < runs; ++run)); do
  for entry in "${cases[@]}"; do
    IFS='|' read -r name what command input against to <<<"$entry"
    measure "$command" "$input" "${to:-$scratch/output}" >>"$scratch/times.$name"
  done
done

middle() { sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
median() { awk '{ print $1 / 1e6 }' "$scratch/times.$1" | middle; }
# The ratio of each round, the two timed within moments of each other, and their median:
# a change in the machine's load moves it far less than the ratio of the two medians.
ratio() { paste "$scratch/times.$1" "$scratch/times.$2" | awk '{ print $1 / $2 }' | middle; }
echo "medians of $runs interleaved runs, $kLines lines each;" \
  "every line an attach line: $(($(stat -c %s "$scratch/kernel.log") / 1000000)) MB," \
  "one in ten: $(($(stat -c %s "$scratch/mixed.log") / 1000000)) MB;" \
  "ratios are the medians of each round's"
for entry in "${cases[@]}"; do
  IFS='|' read -r name what command input against _ <<<"$entry"
  seconds=$(median "$name")
  if [ -n "$against" ]; then
    awk -v what="$what" -v s="$seconds" -v r="$(ratio "$name" "$against")" -v name="$against" \
      'BEGIN { printf "%-48s %8.3f s   %.2fx the time of %s\n", what, s, r, name }'
  else
    awk -v what="$what" -v s="$seconds" 'BEGIN { printf "%-48s %8.3f s\n", what, s }'
  fi
done
