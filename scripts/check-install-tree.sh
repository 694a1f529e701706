#!/usr/bin/env bash
# What `cmake --install` puts in place, staged under STAGE_DIR (DESTDIR)
# with the prefix /usr the package uses; then the checks of
# check-installed-files.sh and the installed tool's --version.
#   check-install-tree.sh BUILD_DIR STAGE_DIR
set -euo pipefail
build=$1
stage=$2
here=$(dirname "$0")
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr > /dev/null
gui=
[ -e "$build/velmora" ] || gui=--no-gui
"$here/check-installed-files.sh" "$stage/usr" $gui
version=$(VELMORA_HOME="$stage/home" "$stage/usr/bin/velmora-cli" --version)
echo "$version"
grep -q "^velmora-cli [0-9.]*$" <<< "$version"
grep -q "^program folder: $stage/home$" <<< "$version"
rm -rf "$stage"
