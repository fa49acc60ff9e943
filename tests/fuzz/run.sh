#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in a build directory of their own and
# runs them all at once, one process each, from their seed corpora with a fixed seed, for a
# bounded time; fails if any of them finds something. CI runs them longer.
# Usage: tests/fuzz/run.sh [SECONDS]   (default 30, 300 when CI is set; also FUZZ_SECONDS)
#        FUZZ_SEED=N for another seed, 0 for a new one every run (libFuzzer's own choice).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/fuzz"
readonly kSeconds=30 kSecondsInCi=300 kSeed=1
default_seconds=$kSeconds
[ -z "${CI:-}" ] || default_seconds=$kSecondsInCi
seconds=${1:-${FUZZ_SECONDS:-$default_seconds}}
seed=${FUZZ_SEED:-$kSeed}

# Optimised, with the assertions left in: a fuzzer should trip them too. The readers need
# no window, so neither does this build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DCMAKE_CXX_COMPILER=clang++ -DORVIK_FUZZ=ON -DORVIK_BUILD_WINDOW=OFF -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_INSTALL=OFF >/dev/null

# Every fuzz_NAME.cpp is a target, with its seeds in corpus/fuzz_NAME.
targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
logs="$build/logs"
mkdir -p "$logs" "$build/findings"
echo "Fuzzing ${targets[*]} at once for ${seconds} s, seed $seed"
# The fuzzers still running, by their process IDs: stopped if this script is.
pids=()
# shellcheck disable=SC2317  # run by the trap
stop_fuzzers() {
  for pid in "${pids[@]}"; do [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; done
}
trap stop_fuzzers EXIT
for target in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$target"
  # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
  work="$build/corpus/$target"
  mkdir -p "$work"
  # -timeout and -rss_limit_mb make unbounded work a finding: no input of a few KiB may
  # take a second or grow memory past 2 GiB.
  "$build/tests/fuzz/$target" "$work" "$seeds" -seed="$seed" -max_total_time="$seconds" \
    -timeout=1 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" >"$logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-24s %10s %8s %10s %8s\n' fuzzer runs "per s" "new units" "peak MB"
for index in "${!targets[@]}"; do
  target=${targets[$index]}
  status=0
  wait "${pids[$index]}" || status=$?
  pids[index]=
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "$target found something (exit status $status); the end of $logs/$target.log:" >&2
    tail -n 40 "$logs/$target.log" >&2
    continue
  fi
  awk -v target="$target" '
    /^stat::number_of_executed_units/ { runs = $NF }
    /^stat::average_exec_per_sec/ { rate = $NF }
    /^stat::new_units_added/ { added = $NF }
    /^stat::peak_rss_mb/ { peak = $NF }
    END { printf "%-24s %10s %8s %10s %8s\n", target, runs, rate, added, peak }' \
    "$logs/$target.log"
done
exit "$failed"
