#!/usr/bin/env bash
# Installs this build into a scratch prefix and checks the result.
# Usage: check_install.sh BUILD_DIR SCRATCH_DIR VERSION
set -euo pipefail
build=$1
scratch=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch"
"$here/check_tree.sh" "$scratch" "$version"
