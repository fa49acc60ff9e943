#!/usr/bin/env bash
# Checks a program's manual page as man shows it: it renders without a warning of groff's
# (all of them on, as lintian looks), and it tells of every option the program's --help
# names.
# Usage: check_manual_page.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2

[ -f "$page" ] || { echo "FAIL: no manual page $page" >&2; exit 1; }
# man -l renders the file as it is, -ww turns every warning of groff on.
render() { LC_ALL=C.UTF-8 MANWIDTH=${MANWIDTH:-80} man --warnings=w -E UTF-8 -l "$@" "$page"; }
warnings=$(render -Tutf8 -Z 2>&1 >/dev/null) || { echo "FAIL: man cannot render $page" >&2; exit 1; }
if [ -n "$warnings" ]; then
  echo "FAIL: $page renders with warnings:" >&2
  echo "$warnings" >&2
  exit 1
fi

# Lines wide enough that no option is broken or hyphenated at a line's end.
text=$(MANWIDTH=1000 render 2>/dev/null)
help=$("$program" --help)
options=$(grep -oE -- '(^|[^[:alnum:]-])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[^-]*//' | sort -u)
[ -n "$options" ] || { echo "FAIL: $program --help names no option" >&2; exit 1; }
missing=()
for option in $options; do
  grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|\$)" <<<"$text" || missing+=("$option")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: $page does not tell of ${missing[*]}, which $program --help names" >&2
  exit 1
fi
echo "$page renders without warnings and tells of $(wc -w <<<"$options") options of --help"
