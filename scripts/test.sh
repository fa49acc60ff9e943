#!/usr/bin/env bash
# Sets up, checks the formatting, builds a release build with warnings as errors, builds
# core, bus and romcrc without Qt and runs their tests there, builds with AddressSanitizer
# and UndefinedBehaviorSanitizer, fuzzes the readers of outside text (all fuzzers at once,
# tests/fuzz/run.sh: 30 s, 300 s when CI is set) and runs every test under the sanitizers;
# then prints how long each stage took.
# Usage: scripts/test.sh   (FUZZ_SECONDS, FUZZ_SEED: see tests/fuzz/run.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"

# --- Stages, each timed; the table closes the output, a failed stage included ---

stage_names=()
stage_seconds=()
running_stage=

seconds_since() { awk -v start="$1" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.1f", now - start }'; }

# shellcheck disable=SC2317  # run by the trap
print_stage_times() {
  local index total=0
  echo
  printf '%-34s %9s\n' "stage" "time (s)"
  for index in "${!stage_names[@]}"; do
    printf '%-34s %9s\n' "${stage_names[$index]}" "${stage_seconds[$index]}"
    total=$(awk -v a="$total" -v b="${stage_seconds[$index]}" 'BEGIN { print a + b }')
  done
  [ -z "$running_stage" ] || printf '%-34s %9s\n' "$running_stage" "failed"
  printf '%-34s %9.1f\n' "total" "$total"
}
trap print_stage_times EXIT

# stage NAME COMMAND...: runs COMMAND as the stage NAME.
stage() {
  local name=$1 start=$EPOCHREALTIME
  shift
  running_stage=$name
  "$@"
  stage_names+=("$name")
  stage_seconds+=("$(seconds_since "$start")")
  running_stage=
}

# --- What each stage does ---

check_formatting() {
  local sources
  sources=$(git -C "$root" ls-files '*.cpp' '*.h' '*.c' 2>/dev/null ||
    (cd "$root" && find core bus window app cli tests bench scripts -name '*.cpp' -o -name '*.h' -o -name '*.c'))
  echo "Checking formatting"
  # shellcheck disable=SC2086
  (cd "$root" && clang-format --dry-run --Werror $sources)
}

# The optimiser warns of things a debug build never sees.
build_release() {
  echo "Building the release build with warnings as errors"
  cmake -S "$root" -B "$root/build/test-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DORVIK_BUILD_TESTS=ON -DORVIK_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$root/build/test-release"
}

# core, bus and romcrc on a machine without Qt: CMake is told that there is none to find;
# their tests build and run without it too.
test_without_qt() {
  local tree="$root/build/test-no-qt"
  echo "Building and testing core, bus and romcrc without Qt"
  cmake -S "$root" -B "$tree" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
    -DORVIK_BUILD_WINDOW=OFF -DORVIK_BUILD_TESTS=ON -DORVIK_BUILD_BENCHMARKS=OFF \
    -DORVIK_INSTALL=OFF >/dev/null
  cmake --build "$tree"
  local answer
  answer=$("$tree/cli/romcrc" 281d3c6b050000)
  if [ "$answer" != "28 1D 3C 6B 05 00 00 9B  DS18B20" ]; then
    echo "FAIL: romcrc built without Qt answers: $answer" >&2
    return 1
  fi
  local program
  for program in "$tree/cli/romcrc" "$tree"/tests/*/tst_*; do
    if [ -f "$program" ] && readelf -d "$program" | grep -q 'NEEDED.*libQt'; then
      echo "FAIL: $program, built without Qt, links Qt" >&2
      return 1
    fi
  done
  ctest --test-dir "$tree" --output-on-failure -j "$(nproc)"
}

build_sanitized() {
  echo "Building with the sanitizers"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVIK_SANITIZE=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DORVIK_BUILD_TESTS=ON -DORVIK_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$build"
}

run_tests() {
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
}

stage "setup" "$root/scripts/setup.sh" test
stage "formatting" check_formatting
stage "release build, warnings as errors" build_release
stage "core, bus, romcrc without Qt" test_without_qt
stage "sanitized build" build_sanitized
# The fuzzers before CTest, so that CTest's summary closes the output.
stage "fuzzers, all at once" "$root/tests/fuzz/run.sh"
stage "ctest, sanitized" run_tests
