#!/usr/bin/env bash
# Checks the Debian package `make package` built:
#  - lintian reports no error;
#  - its control data names the Qt 6 and SQLite runtime packages, and
#    recommends Qt's translations;
#  - installed into a clean root (a dpkg database of its own, the
#    dependencies left aside) every file lands where the desktop looks,
#    and the installed files pass check-installed-files.sh.
#   check-package.sh PACKAGE.deb
set -euo pipefail
deb=$1
here=$(cd "$(dirname "$0")" && pwd)
echo "== $deb"
dpkg-deb -f "$deb" Package Version Architecture Section Depends Recommends Installed-Size

depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0; do
  grep -q "$wanted" <<< "$depends" || { echo "FAIL: Depends lacks $wanted: $depends"; exit 1; }
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q qt6-translations-l10n <<< "$recommends" || { echo "FAIL: Recommends lacks qt6-translations-l10n: $recommends"; exit 1; }

if command -v lintian > /dev/null; then
  echo "== lintian"
  lintian --fail-on error --tag-display-limit 0 "$deb"
fi

echo "== dpkg -i into a clean root"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" > /dev/null
dpkg --root="$root" -L velmora | while read -r path; do
  if [ -f "$root$path" ]; then echo "  $path"; fi
done
"$here/check-installed-files.sh" "$root/usr"
echo "package ok: $deb"
