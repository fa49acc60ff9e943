#!/usr/bin/env bash
# Drives romcrc's bash completion as bash does, with the bash-completion package's helpers:
# each row is a command line typed up to the cursor and the words offered for it.
# Usage: check_bash_completion.sh COMPLETION_FILE
set -uo pipefail
completion=$1
readonly helpers=/usr/share/bash-completion/bash_completion

[ -r "$helpers" ] || { echo "FAIL: no $helpers (the bash-completion package)" >&2; exit 1; }
# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: $completion does not load" >&2; exit 1; }
function=$(complete -p romcrc | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: $completion completes no romcrc" >&2; exit 1; }

# Files for the codes and for the input: a path may hold a code.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/files/28-0000056b3c1d"
touch "$scratch/files/kern.log"
echo "192.0.2.1 owhost" >"$scratch/hosts"
export HOSTFILE=$scratch/hosts
cd "$scratch/files" || exit 1

# The words readline hands a completion function for LINE, the cursor at its end: split at
# blanks, each run of COMP_WORDBREAKS' other characters a word of its own (--bus=x is
# --bus, =, x), and an empty word to complete after a blank.
offered() {
  local line=$1 word= c i
  local -a words=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $c == ' ' ]]; then
      [ -n "$word" ] && words+=("$word")
      word=
    elif [[ $COMP_WORDBREAKS == *"$c"* ]]; then
      if [[ -n $word && $COMP_WORDBREAKS != *"${word: -1}"* ]]; then
        words+=("$word")
        word=
      fi
      word+=$c
    else
      if [[ -n $word && $COMP_WORDBREAKS == *"${word: -1}"* ]]; then
        words+=("$word")
        word=
      fi
      word+=$c
    fi
  done
  words+=("$word")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  "$function" romcrc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd' '
}

failures=0
# check LINE OFFERED: LINE typed up to the cursor offers the words OFFERED, in sorted order.
check() {
  local got
  got=$(offered "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: '$1' offers [$got], expected [$2]" >&2
    failures=$((failures + 1))
  fi
}

# Any option first, then those of the same command line only.
check 'romcrc --' '-- --bus --data --family --help --owserver --scan --to --version'
check 'romcrc --fa' '--family'
check 'romcrc --bus --' '--bus --owserver --to'
check 'romcrc --bus=/tmp --o' '--owserver'
check 'romcrc --family 28 --' '-- --family --scan --to'
check 'romcrc --scan --' '-- --family --scan --to'
# --to goes with codes and buses alike, and decides neither.
check 'romcrc --to=c --' '-- --bus --data --family --help --owserver --scan --to --version'
check 'romcrc --to=c --bus --' '--bus --owserver --to'
check 'romcrc --to=c ' '28-0000056b3c1d kern.log'
check 'romcrc --help ' ''
check 'romcrc --version --' ''
check 'romcrc --data 50 05 ' ''
check 'romcrc --data --' ''
# The values of an argument: family codes in either case, directories, hosts.
check 'romcrc --family 3b' '3B'
check 'romcrc --family 28' '28'
check 'romcrc --bus=' '28-0000056b3c1d'
check 'romcrc --bus=28' '28-0000056b3c1d'
check 'romcrc --bus 2' ''
check 'romcrc --owserver=ow' 'owhost'
check 'romcrc --to=' 'arduino c decimal digitemp esphome flipper help kernel owfs owfs-crc python reversed sysfs tasmota wire'
check 'romcrc --to=o' 'owfs owfs-crc'
check 'romcrc --bus --to=s' 'sysfs'
# Files where a CODE may stand and for standard input; none where no CODE may.
check 'romcrc ' '28-0000056b3c1d kern.log'
check 'romcrc --family 28 ' '28-0000056b3c1d kern.log'
check 'romcrc 281d3c6b050000 k' 'kern.log'
check 'romcrc 281d3c6b050000 --' ''
check 'romcrc -- k' 'kern.log'
check 'romcrc --scan ' ''
check 'romcrc --scan < k' 'kern.log'

[ "$failures" -eq 0 ] || exit 1
echo "bash completion of romcrc offers what each command line takes"
