#!/usr/bin/env bash
# Takes the README's picture of the first start: the program started in an
# empty program folder offers to compute its endgame databases; Compute is
# pressed and the picture shows the main window with the offer's progress.
#
#   scripts/screenshot_first_start.sh [path/to/velmora] [output.png]
#
# Builds nothing (default program: the release build). Runs under a
# virtual X server; FIRST_START_WAIT (seconds, default 6) is how long the
# computation runs before the picture.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$here/build/release/velmora}"
output="${2:-$here/docs/first-start.png}"
if [ ! -x "$program" ]; then
  echo "screenshot: no built velmora at $program; run 'make build'" >&2
  exit 1
fi
for tool in xvfb-run xwininfo import xdotool convert; do
  command -v "$tool" > /dev/null || { echo "screenshot: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done
home="$(mktemp -d "${TMPDIR:-/tmp}/velmora-first-start-XXXXXX")"
trap 'rm -rf "$home"' EXIT
mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"

VELMORA_HOME="$home" PROGRAM="$program" OUTPUT="$output" WAIT_SECONDS="${FIRST_START_WAIT:-6}" \
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c '
    set -euo pipefail
    # "id width height x y" of the first window whose line matches.
    geometry() {
      xwininfo -root -tree 2>/dev/null | awk -v pattern="$1" "\$0 ~ pattern {
        for (i = 1; i <= NF; ++i)
          if (\$i ~ /^[0-9]+x[0-9]+\+/) { split(\$i, g, /[x+]/); print \$1, g[1], g[2], g[3], g[4]; exit }
      }"
    }
    "$PROGRAM" > /dev/null 2>&1 &
    pid=$!
    offer=""
    for _ in $(seq 1 150); do
      offer="$(geometry "\"Endgame databases")"
      if [ -n "$offer" ]; then break; fi
      if ! kill -0 "$pid" 2>/dev/null; then echo "screenshot: the program ended early" >&2; exit 1; fi
      sleep 0.2
    done
    if [ -z "$offer" ]; then echo "screenshot: no offer appeared" >&2; kill "$pid"; exit 1; fi
    sleep 1
    read -r id _ _ _ _ <<< "$offer"
    # Compute is the default button: Enter presses it.
    xdotool windowfocus "$id" 2>/dev/null || true
    xdotool key Return
    xdotool mousemove 1275 1020
    sleep "$WAIT_SECONDS"
    read -r _ w h x y <<< "$(geometry "\"Velmora \\(")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$OUTPUT"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  '
echo "screenshot: $output"
