#!/usr/bin/env bash
# Counts the instructions romcrc spends on one line of each kind, and the plain C loop on a
# clean one (valgrind's callgrind): a run on 40 000 lines less a run on 20 000, over 20 000,
# so that starting and ending fall out. Wall time moves here by a few per cent with no more
# than where the linker puts the code; these counts move by well under 1 %, which makes them
# the figure for a change smaller than that.
# Usage: bench/romcrc/instructions.sh   (BENCH_BUILD: another build directory)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# RelWithDebInfo, as the README's counts are, so that callgrind can name what it counts.
build=${BENCH_BUILD:-$root/build/bench-instructions}
readonly kFewer=20000 kMore=40000

# shellcheck source=common.sh
. "$root/bench/romcrc/common.sh"

"$root/scripts/setup.sh" bench
build_romcrc "$build" RelWithDebInfo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

readonly kAttach='[  100.000000] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 crc 39'
# what|command|line, each line repeated
kinds=("plain C loop, clean lines|$loop|$kCleanLine")
for kind in "${kLineKinds[@]}"; do
  IFS='|' read -r _ what line <<<"$kind"
  kinds+=("romcrc, $what|$romcrc|$line")
done
kinds+=(
  "romcrc --to=arduino, clean lines|$romcrc --to=arduino|$kCleanLine"
  "romcrc --scan, a w1 attach line|$romcrc --scan|$kAttach"
)

# The instructions of one run of a command on the file given; romcrc exits 1 where a line
# is wrong, as most of these are.
count() {
  # shellcheck disable=SC2086  # the command is split into its words
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null $1 <"$2" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : \([0-9]*\)$/\1/p'
}

echo "instructions a line, ($kMore lines less $kFewer) / $((kMore - kFewer))"
for entry in "${kinds[@]}"; do
  IFS='|' read -r what command line <<<"$entry"
  yes "$line" | head -n "$kFewer" >"$scratch/fewer" || true
  yes "$line" | head -n "$kMore" >"$scratch/more" || true
  fewer=$(count "$command" "$scratch/fewer")
  more=$(count "$command" "$scratch/more")
  printf '%-40s %8d\n' "$what" $(((more - fewer) / (kMore - kFewer)))
done
