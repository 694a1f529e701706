#!/usr/bin/env bash
# Takes the pictures of the README: the main window in play, the same
# game a little later with its forecast chart, the DamExchange panel
# playing a `velmora-cli dxp listen` peer, the games browser over an
# imported collection beside the main window with the statistics of the
# board position, and (scripts/screenshot_sizes.sh) the main window at
# four screen sizes under a window manager, the board checked whole.
#
#   scripts/screenshot.sh [path/to/velmora] [output.png] [games-browser.png]
#
# The other two pictures go beside the first: forecast-chart.png and
# damexchange.png. velmora-cli is taken from the program's folder.
# Then scripts/screenshot_rich_view.sh takes docs/rich-view.png (or
# RICH_VIEW_OUTPUT) with the same program.
#
# Builds nothing: give it the built program (default: the release build).
# The program runs under a virtual X server (xvfb-run) in a temporary
# program folder whose settings let the engine play both sides quickly, so
# that the picture shows a game under way: pieces moved, clocks running,
# the move list and the forecast filled. SCREENSHOT_WAIT (seconds, default
# 6) is how long the game runs before the picture is taken; DXP_WAIT
# (default 10) how long the DamExchange game runs before its picture.
#
# For the second picture the program starts afresh with a human on both
# sides, the test collections of tests/data/pdn joined into one file are
# loaded through File -> Load game (keys sent with xdotool), and the
# browser that the import opens is pictured beside the main window.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-}"
output="${2:-$here/docs/main-window.png}"
browser_output="${3:-$here/docs/games-browser.png}"
wait_seconds="${SCREENSHOT_WAIT:-6}"

if [ -z "$program" ]; then
  for candidate in "$here/build/release/velmora"; do
    if [ -x "$candidate" ]; then program="$candidate"; break; fi
  done
fi
if [ -z "$program" ] || [ ! -x "$program" ]; then
  echo "screenshot: no built velmora found; run 'make build' or name the program" >&2
  exit 1
fi
cli="$(dirname "$program")/velmora-cli"
if [ ! -x "$cli" ]; then
  echo "screenshot: no velmora-cli beside $program" >&2
  exit 1
fi
for tool in xvfb-run xwininfo import xdotool convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshot: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done

home="$(mktemp -d "${TMPDIR:-/tmp}/velmora-screenshot-XXXXXX")"
peer_home="$(mktemp -d "${TMPDIR:-/tmp}/velmora-screenshot-peer-XXXXXX")"
trap 'rm -rf "$home" "$peer_home"' EXIT
# The engine against itself at the easy level, a short time a move, the
# square numbers at the top left.
cat > "$home/Velmora.ini" <<'INI'
[Game]
Velm_vs_You=0
You_vs_Velm=0
You_vs_You=0
Velm_vs_Velm=1
[Options]
Play_easy=1
Play_medium=0
Play_hard=0
[Times]
Time_for_move=500
[Additional]
Board_size=720
[View]
Bestlines=0
INI
printf '[Advanced]\nSave_on_exit=0\n' > "$home/Velmora_main.ini"

mkdir -p "$(dirname "$output")"
output="$(cd "$(dirname "$output")" && pwd)/$(basename "$output")"
chart_output="$(dirname "$output")/forecast-chart.png"
dxp_output="$(dirname "$output")/damexchange.png"

# Inside the virtual display: start the program, find its window, wait
# while it plays, take the picture, end the program.
VELMORA_HOME="$home" PROGRAM="$program" OUTPUT="$output" WAIT_SECONDS="$wait_seconds" \
  VELMORA_GEOMETRY_FILE="$home/geometry.txt" GEOMETRY="$home/geometry.txt" CLI="$cli" PEER_HOME="$peer_home" CHART_OUTPUT="$chart_output" DXP_OUTPUT="$dxp_output" \
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c '
    set -euo pipefail
    # The largest window of the program: the main window, not the
    # start-up screen or a helper window of the toolkit.
    main_window() {
      xwininfo -root -tree 2>/dev/null | awk "/\(\"velmora\"/ {
        for (i = 1; i <= NF; ++i)
          if (\$i ~ /^[0-9]+x[0-9]+\+/) { split(\$i, size, /[x+]/); area = size[1] * size[2] }
        if (area > best) { best = area; id = \$1 }
      } END { if (best > 0) print id }"
    }
    "$PROGRAM" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 150); do
      if [ -n "$(main_window)" ]; then break; fi
      if ! kill -0 "$pid" 2>/dev/null; then echo "screenshot: the program ended early" >&2; exit 1; fi
      sleep 0.2
    done
    sleep "$WAIT_SECONDS"
    window="$(main_window)"
    if [ -z "$window" ]; then echo "screenshot: no window appeared" >&2; kill "$pid"; exit 1; fi
    # Between two moves: the board has finished showing the last one. The
    # file is written four times a second, so it is read twice.
    still() {
      for _ in $(seq 1 100); do
        if grep -qx "still 1" "$GEOMETRY" 2>/dev/null; then
          sleep 0.3
          grep -qx "still 1" "$GEOMETRY" 2>/dev/null && return 0
        fi
        sleep 0.05
      done
    }
    still
    import -window "$window" "$OUTPUT"
    # A few more of the engine'"'"'s moves on the forecast chart, taken
    # before the game ends: its end box would cover the chart.
    sleep 1.5
    still
    import -window "$window" "$CHART_OUTPUT"

    # The DamExchange window against a peer listening on the default port:
    # View -> Damexchange (the last item), Connect, then Ок sends the
    # request; the program plays White.
    "$CLI" dxp listen --movetime 400 --home "$PEER_HOME" >/dev/null 2>&1 &
    peer=$!
    sleep 1
    # By now the engine may have finished its game: the modal box that says
    # so ("Win — Velmora") keeps the menu shut and would cover the window
    # in the picture. Enter takes its OK.
    for box in $(xwininfo -root -tree 2>/dev/null | awk "/\(\"velmora\"/ && \$1 != \"$window\" { print \$1 }"); do
      if xdotool windowfocus "$box" 2>/dev/null; then xdotool key Return; sleep 0.5; fi
    done
    # No window manager gives the focus: the menu is opened by a click on
    # its title in the menu bar. A busy machine may be slow to open it: a
    # few attempts.
    # The panel is a dock of the main window: the program writes where it
    # and its buttons stand into the geometry file.
    place() { awk -v name="$1" "\$1 == name { print \$2 + int(\$4 / 2), \$3 + int(\$5 / 2) }" "$GEOMETRY"; }
    opened=""
    for _ in 1 2 3; do
      xdotool windowfocus "$window" 2>/dev/null || true
      xdotool mousemove --window "$window" 170 8 click 1
      sleep 2
      xdotool key Up Return
      for _ in $(seq 1 50); do
        opened="$(place dxp_connect)"
        if [ -n "$opened" ]; then break; fi
        sleep 0.2
      done
      if [ -n "$opened" ]; then break; fi
      xdotool key Escape
    done
    if [ -z "$opened" ]; then echo "screenshot: no DamExchange panel appeared" >&2; kill "$pid" "$peer"; exit 1; fi
    # A click on Connect, then a click on the request panel'"'"'s Ок: a push
    # button outside a dialog does not take Enter.
    xdotool mousemove $opened click 1
    ok=""
    for _ in $(seq 1 50); do
      ok="$(place dxp_ok)"
      if [ -n "$ok" ]; then break; fi
      sleep 0.2
    done
    if [ -n "$ok" ]; then xdotool mousemove $ok click 1; fi
    # The pointer leaves the window: no hovered button in the picture.
    xdotool mousemove 1275 1020
    sleep "${DXP_WAIT:-10}"
    panel="$(awk "\$1 == \"damexchange\" { print \$4 \"x\" \$5 \"+\" \$2 \"+\" \$3 }" "$GEOMETRY")"
    import -window root -crop "$panel" +repage "$DXP_OUTPUT"
    kill "$peer" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  '
echo "screenshot: $output $chart_output $dxp_output"

# --- The games browser --------------------------------------------------------
# A human on both sides: the board stays at the start while the picture is taken.
cat > "$home/Velmora.ini" <<'INI'
[Game]
Velm_vs_You=0
You_vs_Velm=0
You_vs_You=1
Velm_vs_Velm=0
[Additional]
Board_size=640
INI
cat "$here"/tests/data/pdn/*.pdn > "$home/collection.pdn"
mkdir -p "$(dirname "$browser_output")"
browser_output="$(cd "$(dirname "$browser_output")" && pwd)/$(basename "$browser_output")"

VELMORA_HOME="$home" PROGRAM="$program" OUTPUT="$browser_output" COLLECTION="$home/collection.pdn" \
  xvfb-run --auto-servernum --server-args="-screen 0 2720x1000x24" bash -c '
    set -euo pipefail
    # The windows of the program, largest first: "id widthxheight".
    windows() {
      xwininfo -root -tree 2>/dev/null | awk "/\(\"velmora\"/ {
        for (i = 1; i <= NF; ++i)
          if (\$i ~ /^[0-9]+x[0-9]+\+/) { split(\$i, size, /[x+]/); print size[1] * size[2], \$1, \$0 }
      }" | sort -rn
    }
    largest() { windows | head -1 | cut -d" " -f2; }
    "$PROGRAM" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 150); do
      if [ -n "$(largest)" ]; then break; fi
      sleep 0.2
    done
    # The main window once the start-up screen has gone.
    main=""
    for _ in $(seq 1 100); do
      main="$(windows | grep -F "\"Velmora (" | head -1 | cut -d" " -f2 || true)"
      if [ -n "$main" ] && ! windows | grep -qF "\"VELMORA"; then break; fi
      sleep 0.2
    done
    sleep 2
    # File -> Load game: the file dialog takes the path typed into it.
    xdotool windowfocus --sync "$main" key alt+f Return
    dialog=""
    for _ in $(seq 1 50); do
      dialog="$(windows | grep -F "load game" | head -1 | cut -d" " -f2 || true)"
      if [ -n "$dialog" ]; then break; fi
      sleep 0.2
    done
    if [ -z "$dialog" ]; then echo "screenshot: no file dialog" >&2; windows >&2; kill "$pid"; exit 1; fi
    sleep 1
    xdotool windowfocus --sync "$dialog" type --delay 20 "$COLLECTION"
    xdotool windowfocus --sync "$dialog" key Return
    # The import reports what it read in a message box ("Velmora"): once
    # it is closed the browser opens under the name of the collection.
    browser=""
    for _ in $(seq 1 120); do
      browser="$(windows | grep -E "\"Games (PDN|DB)" | head -1 | cut -d" " -f2 || true)"
      if [ -n "$browser" ]; then break; fi
      # The report box is the smallest window called "Velmora" (the panels are larger).
      box="$(windows | grep -F "\"Velmora\":" | cut -d" " -f2 | grep -vx "$main" | tail -1 || true)"
      if [ -n "$box" ]; then xdotool windowfocus --sync "$box" key Return || true; fi
      sleep 1
    done
    if [ -z "$browser" ]; then
      echo "screenshot: the games browser did not appear" >&2; windows >&2; kill "$pid"; exit 1
    fi
    # Side by side: a window covered by another is pictured black.
    xdotool windowsize --sync "$main" 1640 700 || true
    xdotool windowmove --sync "$browser" 1680 20 || true
    sleep 3
    import -window "$browser" "$OUTPUT.browser.png"
    import -window "$main" "$OUTPUT.main.png"
    convert "$OUTPUT.browser.png" "$OUTPUT.main.png" -background white -gravity north +append "$OUTPUT"
    rm -f "$OUTPUT.browser.png" "$OUTPUT.main.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  '
echo "screenshot: $browser_output"

# The rich notation view with a commented game and a variation clicked.
"$here/scripts/screenshot_rich_view.sh" "$program" "${RICH_VIEW_OUTPUT:-$here/docs/rich-view.png}"

# The main window filling screens of four sizes (and at scale 2), each
# checked for a whole board; the README shows the 1280x800 one.
sizes_output="${SIZES_OUTPUT:-$here/build/screenshots}"
"$here/scripts/screenshot_sizes.sh" "$program" "$sizes_output"
cp "$sizes_output/main-window-1280x800.png" "$(dirname "$output")/main-window-1280x800.png"
