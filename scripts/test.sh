#!/usr/bin/env bash
# Sets up, checks the formatting, builds a release build with warnings as errors, builds
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test under them, then
# fuzzes the readers of outside text for a minute each (tests/fuzz/run.sh).
# Usage: scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"

"$root/scripts/setup.sh" test

cd "$root"
sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find core window app cli tests bench -name '*.cpp' -o -name '*.h')
echo "Checking formatting"
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources

# The optimiser warns of things a debug build never sees.
echo "Building the release build with warnings as errors"
cmake -S "$root" -B "$root/build/test-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DORVIK_BUILD_TESTS=ON -DORVIK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$root/build/test-release"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DORVIK_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DORVIK_BUILD_TESTS=ON -DORVIK_BUILD_BENCHMARKS=ON
cmake --build "$build"

# The fuzzers first, a minute each, so that CTest's summary closes the output.
"$root/tests/fuzz/run.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
