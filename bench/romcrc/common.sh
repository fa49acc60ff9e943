# shellcheck shell=bash
# What the romcrc benchmarks share, sourced by run.sh and instructions.sh: the kinds of line
# they run romcrc on, one record each, and a build of romcrc and the plain C loop. The script
# that sources it sets root, the project's root, and uses what it sets.
# shellcheck disable=SC2034,SC2154

readonly kCleanLine='28 44 20 82 3C FD E6 D0'
# name|what|line: run.sh times each kind on a file of its name, instructions.sh counts it.
readonly kLineKinds=(
  "clean|clean lines|$kCleanLine"
  "wrong|wrong check bytes|28 44 20 82 3C FD E6 D1"
  "unreadable|a typo (28 44 2O ...)|28 44 2O 82 3C FD E6 D0"
  "words|words without a code|hello world"
  "long_byte|a byte of three digits|28 44 200 82 3C FD E6 D0"
  "last_byte|a letter in the last byte|28 44 20 82 3C FD E6 DG"
)

# Builds romcrc and the loop in the directory $1 as build type $2, quietly; sets romcrc and
# loop to the two programs.
build_romcrc() {
  cmake -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DORVIK_BUILD_TESTS=OFF \
    -DORVIK_BUILD_BENCHMARKS=ON -DORVIK_SANITIZE=OFF >/dev/null
  cmake --build "$1" --target romcrc romcrc_plain_loop >/dev/null
  romcrc="$1/cli/romcrc"
  loop="$1/bench/romcrc/romcrc_plain_loop"
}
