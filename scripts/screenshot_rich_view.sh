#!/usr/bin/env bash
# Takes a picture of the rich notation view for the README: a commented
# game with variations is loaded through "Load game", Ctrl+F7 opens the
# view, and a click on a move of a variation shows the position it leads to.
#
#   scripts/screenshot_rich_view.sh path/to/velmora [output.png]
#
# Runs under a virtual X server (xvfb-run); the keys and clicks are sent
# with xdotool. The program tells where the clicked move stands in the view
# (VELMORA_GEOMETRY_WORD, written to the VELMORA_GEOMETRY_FILE).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:?usage: screenshot_rich_view.sh path/to/velmora [output.png]}"
output="${2:-$here/docs/rich-view.png}"
for tool in xvfb-run xwininfo import xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshot: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done

home="$(mktemp -d "${TMPDIR:-/tmp}/velmora-rich-view-XXXXXX")"
trap 'rm -rf "$home"' EXIT
# Two humans at the board: nothing moves while the picture is prepared.
cat > "$home/Velmora.ini" <<'INI'
[Game]
Velm_vs_You=0
You_vs_Velm=0
You_vs_You=1
Velm_vs_Velm=0
[Additional]
Board_size=720
INI
printf '[Advanced]\nSave_on_exit=0\n' > "$home/Velmora_main.ini"
# The first game of the commented test games (one game: it goes on the board).
awk '/^\[Event/ { games++ } games == 1' "$here/tests/data/games/commented.pdn" > "$home/commented.pdn"

mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"

VELMORA_HOME="$home" PROGRAM="$program" OUTPUT="$output" GAME="$home/commented.pdn" \
  VELMORA_GEOMETRY_FILE="$home/geometry.txt" VELMORA_GEOMETRY_WORD="${WORD:-g3-h4}" GEOMETRY="$home/geometry.txt" \
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c '
    set -euo pipefail
    # The windows of the program (hidden ones too: xwininfo lists them all).
    windows() { xwininfo -root -tree 2>/dev/null | grep "(\"velmora\"" || true; }
    # The largest window of the program, once the start-up screen is gone.
    main_window() {
      windows | grep -qF "\"VELMORA" && return 0
      windows | awk "{
        for (i = 1; i <= NF; ++i)
          if (\$i ~ /^[0-9]+x[0-9]+\+/) { split(\$i, size, /[x+]/); area = size[1] * size[2] }
        if (area > best) { best = area; id = \$1 }
      } END { if (best > 0) print id }"
    }
    load_dialog() { windows | grep -iF "load game" | awk "{ print \$1; exit }"; }
    wait_for() {
      for _ in $(seq 1 300); do
        if eval "$1"; then return 0; fi
        if ! kill -0 "$pid" 2>/dev/null; then echo "screenshot: the program ended early" >&2; exit 1; fi
        sleep 0.2
      done
      echo "screenshot: timed out waiting for: $1" >&2
      kill "$pid"
      exit 1
    }
    "$PROGRAM" >/dev/null 2>&1 &
    pid=$!
    wait_for "[ -n \"\$(main_window)\" ]"
    window="$(main_window)"
    sleep 2
    # File, Load game: the open dialog takes the file name typed.
    xdotool mousemove --window "$window" 18 8 click 1
    sleep 1
    xdotool key o
    wait_for "[ -n \"\$(load_dialog)\" ]"
    sleep 1
    xdotool type --delay 20 "$GAME"
    xdotool key Return
    wait_for "[ -z \"\$(load_dialog)\" ]"
    sleep 2
    # Ctrl+F7 opens the rich view; then a click on "g3-h4" in the first
    # variation replays 1. c3-d4 f6-g5 2. g3-h4 on the board.
    xdotool key --window "$window" ctrl+F7
    # The view settles (the dock takes its size) before the click.
    wait_for "grep -q \"^word \" \"\$GEOMETRY\" 2>/dev/null"
    place="" settled=""
    for _ in $(seq 1 20); do
      sleep 0.5
      settled="$(grep "^word " "$GEOMETRY")"
      [ "$settled" = "$place" ] && break
      place="$settled"
    done
    read -r _ x y <<< "$settled"
    xdotool mousemove "$x" "$y" click 1
    sleep 2
    import -window "$window" "$OUTPUT"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  '
echo "screenshot: $output"
