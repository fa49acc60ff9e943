#!/usr/bin/env bash
# Checks an installed Orvik tree as a desktop and a shell see it: the desktop entry and the
# metainfo validate, the entry starts an installed program whose window it matches and
# names the installed icon, the icon is there at every size, the programs are the ones the
# metainfo provides, each has its manual page, romcrc's completion offers what it takes,
# and the changelog's newest release is this one.
# Usage: check_tree.sh PREFIX VERSION   (PREFIX holds bin/ and share/)
set -euo pipefail
prefix=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)

app_id=org.orvik.Orvik
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
icons=$prefix/share/icons/hicolor
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
desktop_key() { sed -n "s/^$1=//p" "$desktop"; }

# desktop-file-validate exits 0 on warnings and hints: any output is a finding.
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
  fail "desktop-file-validate: $report"
fi
# Pedantic hints stay allowed: the one left asks for a lower-case id, and the id is fixed.
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"
# The tree check also finds the desktop entry the metainfo launches.
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree"

exec_program=$(desktop_key Exec | cut -d' ' -f1)
window_class=$(desktop_key StartupWMClass)
if [ ! -x "$prefix/bin/$exec_program" ]; then
  fail "Exec=$exec_program is not installed in bin/"
elif [ -z "$window_class" ]; then
  fail "no StartupWMClass, so a desktop cannot tie the running window to the entry"
else
  "$here/check_window_class.sh" "$prefix/bin/$exec_program" "$window_class" ||
    fail "the running window does not match the desktop entry"
fi
icon_name=$(desktop_key Icon)
[ "$icon_name" = "$app_id" ] || fail "Icon=$icon_name, expected $app_id"

svg=$icons/scalable/apps/$app_id.svg
file -b "$svg" | grep -q '^SVG' || fail "no SVG icon at $svg"
for size in 32 64; do
  png=$icons/${size}x${size}/apps/$app_id.png
  described=$(file -b "$png" 2>&1)
  case "$described" in
    "PNG image data, $size x $size,"*) ;;
    *) fail "$png is not a $size x $size PNG: $described" ;;
  esac
done

provided=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo" | sort)
installed=
if [ -d "$prefix/bin" ]; then
  installed=$(find "$prefix/bin" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
fi
[ "$provided" = "$installed" ] ||
  fail "metainfo provides [$(paste -sd' ' <<<"$provided")]," \
    "bin/ holds [$(paste -sd' ' <<<"$installed")]"
for program in $installed; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

newest_release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$newest_release" = "$version" ] ||
  fail "newest release in the metainfo is $newest_release, the project is $version"

# Both programs state LICENSE's copyright in their --version, without a window system.
copyright=$(grep -m1 '^Copyright ' "$here/../../LICENSE")
for program in $installed; do
  stated=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version | sed -n 2p)
  [ "$stated" = "$copyright" ] || fail "$program --version states '$stated', LICENSE '$copyright'"
  "$here/check_manual_page.sh" "$prefix/bin/$program" "$prefix/share/man/man1/$program.1.gz" ||
    fail "the manual page of $program"
done
"$here/check_bash_completion.sh" "$prefix/share/bash-completion/completions/romcrc" ||
  fail "romcrc's bash completion"
"$here/check_zsh_completion.zsh" "$prefix/share/zsh/vendor-completions/_romcrc" ||
  fail "romcrc's zsh completion"

doc=$prefix/share/doc/orvik
grep -qx "Copyright: ${copyright#Copyright (c) }" "$doc/copyright" ||
  fail "$doc/copyright does not hold LICENSE's copyright"
changelog=$doc/changelog.gz
if ! gzip -t "$changelog" 2>/dev/null; then
  fail "$changelog is no gzip file"
else
  changelog_version=$(gzip -dc "$changelog" | dpkg-parsechangelog -l - -S Version)
  changelog_date=$(date -u -d "$(gzip -dc "$changelog" | dpkg-parsechangelog -l - -S Date)" +%F)
  metainfo_date=$(grep -o -m1 '<release version="[^"]*" date="[^"]*"' "$metainfo" | cut -d'"' -f4)
  [ "$changelog_version" = "$version" ] ||
    fail "newest release in the changelog is $changelog_version, the project is $version"
  [ "$changelog_date" = "$metainfo_date" ] ||
    fail "the changelog dates the release $changelog_date, the metainfo $metainfo_date"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed tree at $prefix is complete and valid"
