#!/usr/bin/env bash
# Makes the Debian package the way a packager would, from a release build without the
# tests and the benchmarks, unpacks it into a scratch root and checks what it holds and
# what it depends on, and that lintian finds no error and no warning in it.
# Usage: check_package.sh SOURCE_DIR SCRATCH_DIR VERSION GENERATOR CXX_COMPILER
set -euo pipefail
source_dir=$1
scratch=$2
version=$3
generator=$4
compiler=$5
here=$(cd "$(dirname "$0")" && pwd)

build=$scratch/build
root=$scratch/root
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The build directory is kept between runs so that a second run only rebuilds changes.
cmake -S "$source_dir" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_BUILD_TYPE=Release -DORVIK_SANITIZE=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF \
  -DORVIK_BUILD_TESTS=OFF -DORVIK_BUILD_BENCHMARKS=OFF
# A packager has only Qt and CMake: nothing may have looked for what tests or benchmarks use.
for found in Qt6Test_DIR benchmark_DIR Boost_DIR; do
  if grep -Eq "^$found:[A-Z]+=" "$build/CMakeCache.txt"; then
    fail "the release build without tests and benchmarks looked for ${found%_DIR}"
  fi
done
cmake --build "$build"

rm -f "$build"/orvik_*.deb
(cd "$build" && cpack -G DEB)
arch=$(dpkg --print-architecture)
deb=$build/orvik_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: cpack made no $deb" >&2; exit 1; }

rm -rf "$root"
dpkg-deb -x "$deb" "$root"
"$here/check_tree.sh" "$root/usr" "$version" || fail "the unpacked tree"

# Exactly these files, so that build tools, libraries or headers do not slip in.
expected_files=$(sort <<EOF
./usr/bin/orvik
./usr/bin/romcrc
./usr/share/applications/org.orvik.Orvik.desktop
./usr/share/bash-completion/completions/romcrc
./usr/share/doc/orvik/changelog.gz
./usr/share/doc/orvik/copyright
./usr/share/icons/hicolor/32x32/apps/org.orvik.Orvik.png
./usr/share/icons/hicolor/64x64/apps/org.orvik.Orvik.png
./usr/share/icons/hicolor/scalable/apps/org.orvik.Orvik.svg
./usr/share/man/man1/orvik.1.gz
./usr/share/man/man1/romcrc.1.gz
./usr/share/metainfo/org.orvik.Orvik.metainfo.xml
./usr/share/zsh/vendor-completions/_romcrc
EOF
)
packaged_files=$(cd "$root" && find . -type f | sort)
[ "$packaged_files" = "$expected_files" ] ||
  fail "the package holds other files than expected:
$(diff <(echo "$expected_files") <(echo "$packaged_files") || true)"

for program in orvik romcrc; do
  [ -f "$root/usr/bin/$program" ] || continue
  file -b "$root/usr/bin/$program" | grep -q 'ELF.*, stripped' ||
    fail "usr/bin/$program is not a stripped ELF program"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Versioned library dependencies only come from dpkg-shlibdeps reading the programs.
depends=$(field Depends)
echo "Depends: $depends"
depends_list=", $depends,"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ $depends_list == *", $library (>= "* ]] ||
    fail "Depends lacks a versioned $library, so it was not made by shlibdeps"
done
[[ $depends_list == *", qt6-qpa-plugins,"* ]] ||
  fail "Depends lacks qt6-qpa-plugins, without which no window opens"
# The pictures and the icon are SVG, drawn by libqt6svg6.
[[ $depends_list == *", libqt6svg6 "* || $depends_list == *", libqt6svg6,"* ]] ||
  fail "Depends lacks libqt6svg6, without which the window has no picture"
[[ $depends_list == *", qt6-translations-l10n,"* ]] ||
  fail "Depends lacks qt6-translations-l10n, without which Qt's menus stay English"
if echo "$depends" | grep -Eq 'libasan|libubsan|libtsan|liblsan'; then
  fail "the release package depends on a sanitizer runtime"
fi

# Every tag is shown; errors and warnings fail. lintian warns on stderr when run as root.
echo "lintian $deb:"
lintian --fail-on error,warning --display-info --pedantic "$deb" 2> >(grep -v 'root privileges' >&2) ||
  fail "lintian finds errors or warnings in the package"

[ "$failures" -eq 0 ] || exit 1
echo "package $deb is complete"
