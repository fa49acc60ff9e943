#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in a build directory of their own and
# runs each for a bounded time from its seed corpus; stops at the first finding.
# Usage: tests/fuzz/run.sh [SECONDS_EACH]   (default 60; also FUZZ_SECONDS)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/fuzz"
seconds=${1:-${FUZZ_SECONDS:-60}}

# Optimised, with the assertions left in: a fuzzer should trip them too.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DCMAKE_CXX_COMPILER=clang++ -DORVIK_FUZZ=ON -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=OFF -DORVIK_INSTALL=OFF >/dev/null

# Every fuzz_NAME.cpp is a target, with its seeds in corpus/fuzz_NAME.
targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$target"
  # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/findings"
  echo "Fuzzing $target for ${seconds} s"
  # -timeout and -rss_limit_mb make unbounded work a finding: no input of a few KiB may
  # take a second or grow memory past 2 GiB.
  "$build/tests/fuzz/$target" "$work" "$seeds" -max_total_time="$seconds" -timeout=1 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" 2>&1 | tail -n 12
done
