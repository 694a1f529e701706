#!/usr/bin/env bash
# The package in a fresh Debian system, as a user gets it: debootstrap
# makes a minimal bookworm root (once; it is kept in CHROOT_DIR), apt
# installs the package there with its dependencies, and a user of that
# system runs the menu entry's command. The installed program must take
# the user's data folder and start and close in order there. Needs root,
# debootstrap and the Debian mirror; not part of make test (minutes).
#   check-package-chroot.sh PACKAGE.deb [CHROOT_DIR]
set -euo pipefail
deb=$1
root=${2:-/tmp/velmora-chroot}
command -v debootstrap > /dev/null || { echo "check-package-chroot: needs debootstrap" >&2; exit 1; }
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
cp "$deb" "$root/tmp/velmora.deb"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -qq
in_root apt-get install -y -qq --reinstall /tmp/velmora.deb > /dev/null
in_root sh -c 'id player > /dev/null 2>&1 || useradd -m player'

# What the menu starts: the desktop entry's command without its %f.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/velmora.desktop" | sed 's/ %f$//')
echo "menu command: $command (at $(in_root sh -c "command -v $command"))"
version=$(in_root su player -c 'velmora-cli --version')
echo "$version"
grep -q '^program folder: /home/player/.local/share/velmora$' <<< "$version"
# Root may write /usr/bin: the install folder itself marks the copy installed.
root_version=$(in_root env HOME=/root velmora-cli --version)
grep -q '^program folder: /root/.local/share/velmora$' <<< "$root_version" ||
  { echo "FAIL: root's copy took $root_version"; exit 1; }

# Started as the menu starts it (offscreen), it runs until told to stop.
set +e
in_root su player -c "QT_QPA_PLATFORM=offscreen timeout -s TERM 10 $command"
status=$?
set -e
[ "$status" -eq 124 ] || { echo "FAIL: the program ended by itself ($status)"; exit 1; }
folder=$root/home/player/.local/share/velmora
ls -l "$folder"
for file in Velmora.ini protocol.all; do
  [ -e "$folder/$file" ] || { echo "FAIL: no $file in the user's data folder"; exit 1; }
done
echo "chroot check ok: $deb"
