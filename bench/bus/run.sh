#!/usr/bin/env bash
# Builds romcrc in release mode and times its bus listings: a sysfs tree of ten thousand
# devices (median of the runs, against cat reading the same id files), and 45 owservers
# that never answer, silent or sending keep-alives, which all end at once at the step's
# limit (3 s) or the whole's (10 s) however many there are.
# Usage: bench/bus/run.sh [runs of the tree]   (BENCH_BUILD: another build directory;
# ROMCRC: another romcrc to time, such as an older commit's)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BENCH_BUILD:-$root/build/bench}
runs=${1:-21}
readonly kDevices=10000 kServers=45

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target romcrc unanswering_servers >/dev/null
romcrc=${ROMCRC:-$build/cli/romcrc}
servers="$build/bench/bus/unanswering_servers"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# DS18B20s 28-000000000001 on, each id file the eight bytes with the check byte romcrc
# computes for them.
tree="$scratch/devices"
mkdir "$tree"
awk -v n="$kDevices" 'BEGIN { for (i = 1; i <= n; ++i) printf "28-%012x\n", i }' >"$scratch/names"
(cd "$tree" && xargs mkdir <"$scratch/names")
"$romcrc" <"$scratch/names" | while read -r -a code; do
  name=$(printf '28-%s%s%s%s%s%s' "${code[6]}" "${code[5]}" "${code[4]}" "${code[3]}" \
    "${code[2]}" "${code[1]}")
  printf "$(printf '\\x%s' "${code[@]:0:8}")" >"$tree/${name,,}/id"
done
listed=$("$romcrc" --bus="$tree" | grep -c 'check byte right' || true)
[ "$listed" -eq "$kDevices" ] || { echo "romcrc listed $listed of $kDevices devices" >&2; exit 1; }

# One run's wall time in microseconds.
measure() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
for ((run = 0; run < runs; ++run)); do
  measure "$romcrc" --bus="$tree" >>"$scratch/times.romcrc"
  measure sh -c 'cat "$0"/*/id' "$tree" >>"$scratch/times.cat"
done
median() { sort -n "$scratch/times.$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1e6 }'; }

# KIND's servers, the listing of all of them at once, in seconds.
unanswered() {
  local arguments=() line
  coproc SERVERS { "$servers" "$1" "$kServers"; }
  while read -r line <&"${SERVERS[0]}" && [ "$line" != ready ]; do
    arguments+=("--owserver=$line")
  done
  local seconds
  seconds=$(awk -v us="$(measure "$romcrc" "${arguments[@]}")" 'BEGIN { print us / 1e6 }')
  exec {SERVERS[1]}>&-
  wait "$SERVERS_PID" 2>/dev/null || true
  echo "$seconds"
}
silent_s=$(unanswered silent)
alive_s=$(unanswered alive)

romcrc_s=$(median romcrc) cat_s=$(median cat)
echo "romcrc --bus, medians of $runs interleaved runs; --owserver, one run each"
awk -v romcrc="$romcrc_s" -v cat="$cat_s" -v silent="$silent_s" -v alive="$alive_s" \
  -v devices="$kDevices" -v servers="$kServers" '
  BEGIN {
    printf "%-52s %8.3f s\n", "cat of the id files of " devices " devices", cat
    printf "%-52s %8.3f s   time against cat: %.2fx\n", "romcrc --bus, " devices " devices", romcrc, romcrc / cat
    printf "%-52s %8.3f s\n", "romcrc --owserver, " servers " silent servers", silent
    printf "%-52s %8.3f s\n", "romcrc --owserver, " servers " servers sending keep-alives", alive
  }'
