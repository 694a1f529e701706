#!/usr/bin/env bash
# Takes the pictures of the README: the main window in play, the same
# game a little later with its forecast chart, and the DamExchange window
# playing a `velmora-cli dxp listen` peer.
#
#   scripts/screenshot.sh [path/to/velmora] [output.png]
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
# 12) is how long the game runs before the picture is taken; DXP_WAIT
# (default 10) how long the DamExchange game runs before its picture.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-}"
output="${2:-$here/docs/main-window.png}"
wait_seconds="${SCREENSHOT_WAIT:-12}"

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
for tool in xvfb-run xwininfo import xdotool; do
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
  CLI="$cli" PEER_HOME="$peer_home" CHART_OUTPUT="$chart_output" DXP_OUTPUT="$dxp_output" \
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
    import -window "$window" "$OUTPUT"
    # A few more of the engine'"'"'s moves on the forecast chart.
    sleep 4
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
    dxp_window=""
    for _ in 1 2 3; do
      xdotool windowfocus "$window" 2>/dev/null || true
      xdotool mousemove --window "$window" 170 8 click 1
      sleep 2
      xdotool key Up Return
      for _ in $(seq 1 50); do
        dxp_window="$(xwininfo -root -tree 2>/dev/null | awk "tolower(\$0) ~ /\"damexchange/ { print \$1; exit }")"
        if [ -n "$dxp_window" ]; then break; fi
        sleep 0.2
      done
      if [ -n "$dxp_window" ]; then break; fi
      xdotool key Escape
    done
    if [ -z "$dxp_window" ]; then echo "screenshot: no DamExchange window appeared" >&2; kill "$pid" "$peer"; exit 1; fi
    # A click on Connect, then a click on the request panel'"'"'s Ок: a push
    # button outside a dialog does not take Enter, and without a window
    # manager the keys may go to another window.
    xdotool mousemove --window "$dxp_window" 508 21 click 1
    sleep 2
    xdotool mousemove --window "$dxp_window" 328 200 click 1
    # The pointer leaves the window: no hovered button in the picture.
    xdotool mousemove 1275 1020
    sleep "${DXP_WAIT:-10}"
    # On top of every other window of the program, or their places come
    # out black.
    xdotool windowraise "$dxp_window"
    sleep 1
    import -window "$dxp_window" "$DXP_OUTPUT"
    kill "$peer" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  '
echo "screenshot: $output $chart_output $dxp_output"

# The rich notation view with a commented game and a variation clicked.
"$here/scripts/screenshot_rich_view.sh" "$program" "${RICH_VIEW_OUTPUT:-$here/docs/rich-view.png}"
