#!/usr/bin/env bash
# Builds a parent project that includes Orvik with add_subdirectory and runs its ctest:
# Orvik must configure without Google Benchmark or Boost, leave the parent's build type
# alone, build no tests of its own, and its headers must not shadow the parent's.
# Usage: check_embed.sh ORVIK_SOURCE_DIR BUILD_DIR GENERATOR COMPILER
set -euo pipefail
source_dir=$1 build=$2 generator=$3 compiler=$4
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$build"
cmake -S "$here/parent" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DORVIK_SOURCE_DIR="$source_dir" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON >"$build.log" 2>&1 ||
  { cat "$build.log" >&2; echo "FAIL: the parent project does not configure" >&2; exit 1; }
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ -n "$build_type" ]; then
  echo "FAIL: embedded Orvik set the parent's build type to $build_type" >&2
  exit 1
fi
cmake --build "$build" --target parent_uses_orvik >>"$build.log" 2>&1 ||
  { cat "$build.log" >&2; echo "FAIL: the parent project does not build" >&2; exit 1; }
tests=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
if [ "$tests" != parent_uses_orvik ]; then
  echo "FAIL: the parent's ctest lists: $tests" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure
