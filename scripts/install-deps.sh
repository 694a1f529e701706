#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program.
# Does nothing when everything is already present; uses sudo only when not root.
#   --fuzz  instead: what the fuzzers need (clang, libFuzzer, the symbolizer)
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev
  googletest libgtest-dev libgmock-dev
  xvfb xauth
  x11-utils imagemagick xdotool openbox
  qt6-translations-l10n
  lintian desktop-file-utils appstream librsvg2-bin shared-mime-info file
)
if [ "${1:-}" = "--fuzz" ]; then
  packages=(clang libclang-rt-dev llvm cmake ninja-build libsqlite3-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
