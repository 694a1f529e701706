#!/usr/bin/env bash
# Checks an installed copy under PREFIX_DIR (a staging folder's usr/, or
# a root the package was installed into): every file of
# installed-files.txt is there, and the desktop entry, the metadata, the
# MIME types and the manual pages pass the validators that are installed.
#   check-installed-files.sh PREFIX_DIR [--no-gui]
set -euo pipefail
prefix=$1
no_gui=${2:-}
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

while read -r file; do
  case "$file" in ''|'#'*) continue ;; esac
  if [ "$file" = bin/velmora ] && [ "$no_gui" = --no-gui ]; then continue; fi
  [ -e "$prefix/$file" ] || fail "missing $file"
done < "$here/installed-files.txt"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/velmora.desktop" || fail "desktop-file-validate"
  grep -q '^Exec=velmora %f$' "$prefix/share/applications/velmora.desktop" || fail "Exec line"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.velmora.Velmora.metainfo.xml" ||
    fail "appstreamcli validate"
fi
if command -v xmllint > /dev/null; then
  xmllint --noout "$prefix/share/mime/packages/velmora.xml" || fail "MIME XML"
fi
if command -v update-mime-database > /dev/null; then
  # The MIME database built from our file alone knows both globs.
  mime=$(mktemp -d)
  mkdir -p "$mime/packages"
  cp "$prefix/share/mime/packages/velmora.xml" "$mime/packages/"
  update-mime-database "$mime" > /dev/null 2>&1 || fail "update-mime-database"
  grep -q 'application/x-pdn:\*\.pdn' "$mime/globs" || fail "PDN glob"
  grep -q 'application/x-velmora-game:\*\.vgm' "$mime/globs" || fail "game file glob"
  rm -rf "$mime"
fi
for page in man1/velmora-cli.1.gz man6/velmora.6.gz; do
  if command -v groff > /dev/null; then
    warnings=$(zcat "$prefix/share/man/$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) in $prefix"
  exit 1
fi
echo "installed files ok in $prefix"
