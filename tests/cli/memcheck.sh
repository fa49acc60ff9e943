#!/usr/bin/env bash
# romcrc reads no memory it has not written: run under valgrind's memcheck on texts of every
# kind it reads (the finder's fuzz corpus, and log lines with and without a code), one code
# a line, with --scan and with --to. The reader leaves its rooms for readings, tokens and
# answers uninitialised, since it fills them in place; this holds it to reading only what it
# filled.
# Usage: memcheck.sh VALGRIND ROMCRC CORPUS_DIR
set -euo pipefail
readonly kFoundErrors=99
valgrind=$1 romcrc=$2 corpus=$3

input=$(mktemp)
trap 'rm -f "$input" "$input.errors"' EXIT
cat "$corpus"/* >"$input"
cat >>"$input" <<'LINES'
[    5.120000] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 crc 39
[  100.007000] systemd[1]: Started Journal Service.
28.0000 0a1b2c3d 5F
28 44 2O 82 3C FD E6 D0
LINES

failed=0
for mode in "" --scan --to=python --to=owfs; do
  # romcrc's own status (1 or 2 for the wrong and unreadable lines here) is no failure.
  status=0
  # shellcheck disable=SC2086  # no mode is no argument
  "$valgrind" --quiet --error-exitcode=$kFoundErrors "$romcrc" $mode <"$input" >/dev/null \
    2>"$input.errors" || status=$?
  if [ "$status" -eq "$kFoundErrors" ]; then
    echo "FAIL: romcrc $mode: memcheck found errors:" >&2
    grep '^==' "$input.errors" >&2 || true
    failed=1
  fi
done
exit "$failed"
