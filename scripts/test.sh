#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, checks the
# formatting and runs every test. Usage: scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"

"$root/scripts/setup.sh" test

cd "$root"
sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find core window app cli tests bench -name '*.cpp' -o -name '*.h')
echo "Checking formatting"
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DORVIK_SANITIZE=ON -DORVIK_WARNINGS_AS_ERRORS=ON -DORVIK_BUILD_TESTS=ON -DORVIK_BUILD_BENCHMARKS=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
