#!/usr/bin/env bash
# Builds the CRC benchmark in release mode and runs ComputeRomCrc and Boost.CRC side by
# side, printing medians of repeated runs and the speed ratio at each size.
# Usage: bench/crc/run.sh [repetitions]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/bench"
repetitions=${1:-15}

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_BUILD_TESTS=OFF \
  -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
cmake --build "$build" --target crc_benchmark >/dev/null

"$build/bench/crc/crc_benchmark" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.05 | tee "$build/crc_benchmark.txt"

# Ratio of Boost's median time to ours: above 1 means ComputeRomCrc is faster.
echo
awk '$1 ~ /_median$/ {
       split($1, name, "/"); size = name[2]; sub(/_median$/, "", size)
       times[name[1], size] = $2 * ($3 == "us" ? 1000 : $3 == "ms" ? 1e6 : 1)
       sizes[size] = 1
     }
     END {
       printf "%10s %14s %14s %8s\n", "bytes", "ours (ns)", "Boost (ns)", "speed-up"
       for (size in sizes)
         printf "%10s %14.1f %14.1f %8.2f\n", size, times["BM_ComputeRomCrc", size],
                times["BM_BoostCrc", size], times["BM_BoostCrc", size] / times["BM_ComputeRomCrc", size]
     }' "$build/crc_benchmark.txt" | sort -n
