#!/usr/bin/env bash
# Pictures of the main window filling screens of the usual sizes, with the
# games database loaded (its statistics panel shown) and the engine playing
# itself, and a check that the whole board and its labels lie inside the
# window at each size.
#
#   scripts/screenshot_sizes.sh path/to/velmora [output-folder]
#
# Each size runs under its own virtual X server (xvfb-run) with a window
# manager (openbox), as a user's desktop has one: the window gets a frame
# and is fitted to the screen as a maximised window would be. The program
# writes the rectangles of its window, its board and the board's labels to
# the file named by VELMORA_GEOMETRY_FILE; the check compares them. The
# pictures are main-window-WxH.png (main-window-WxH-scale2.png with
# QT_SCALE_FACTOR=2). SIZES overrides the list of sizes, SIZES_WAIT (5) is
# how long the engine plays before the picture.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:?usage: screenshot_sizes.sh path/to/velmora [output-folder]}"
out_folder="${2:-$here/docs}"
sizes="${SIZES:-1024x700 1280x800 1366x768 1920x1080 1920x1080@2}"
wait_seconds="${SIZES_WAIT:-5}"
for tool in xvfb-run xwininfo xprop import xdotool openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshot: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done
mkdir -p "$out_folder"
out_folder="$(cd "$out_folder" && pwd)"
collection="$(mktemp "${TMPDIR:-/tmp}/velmora-sizes-XXXXXX.pdn")"
trap 'rm -f "$collection"' EXIT
cat "$here"/tests/data/pdn/*.pdn > "$collection"

failures=0
for entry in $sizes; do
  size="${entry%@*}"
  scale=1
  [ "$entry" != "$size" ] && scale="${entry#*@}"
  width="${size%x*}"
  height="${size#*x}"
  name="main-window-$size"
  [ "$scale" != 1 ] && name="$name-scale$scale"
  home="$(mktemp -d "${TMPDIR:-/tmp}/velmora-sizes-XXXXXX")"
  # The engine against itself at the easy level, slowly enough that the
  # board rests between its moves.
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
Time_for_move=1500
INI
  printf '[Advanced]\nSave_on_exit=0\n' > "$home/Velmora_main.ini"

  set +e
  VELMORA_HOME="$home" VELMORA_GEOMETRY_FILE="$home/geometry.txt" QT_SCALE_FACTOR="$scale" PROGRAM="$program" \
    OUTPUT="$out_folder/$name.png" COLLECTION="$collection" WIDTH="$width" HEIGHT="$height" \
    WAIT_SECONDS="$wait_seconds" GEOMETRY="$home/geometry.txt" \
    xvfb-run --auto-servernum --server-args="-screen 0 ${width}x${height}x24" bash -c '
      set -euo pipefail
      openbox >/dev/null 2>&1 &
      wm=$!
      sleep 1
      # The windows of the program: "area id line", largest first.
      windows() {
        xwininfo -root -tree 2>/dev/null | awk "/\(\"velmora\"/ {
          for (i = 1; i <= NF; ++i)
            if (\$i ~ /^[0-9]+x[0-9]+\+/) { split(\$i, size, /[x+]/); print size[1] * size[2], \$1, \$0 }
        }" | sort -rn
      }
      fail() { echo "screenshot: $*" >&2; windows >&2; kill "$pid" "$wm" 2>/dev/null; exit 1; }
      "$PROGRAM" >/dev/null 2>&1 &
      pid=$!
      main=""
      for _ in $(seq 1 150); do
        main="$(windows | grep -F "\"Velmora (" | head -1 | cut -d" " -f2 || true)"
        if [ -n "$main" ] && ! windows | grep -qF "\"VELMORA"; then break; fi
        main=""
        sleep 0.2
      done
      [ -n "$main" ] || fail "no main window"
      sleep 1
      # Fitted to the screen inside its frame, as a maximised window.
      extents="$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null | sed -n "s/.*= *//p" | tr -d " ")"
      IFS=, read -r left right top bottom <<< "${extents:-0,0,0,0}"
      xdotool windowmove --sync "$main" "$left" "$top" || true
      xdotool windowsize --sync "$main" $((WIDTH - left - right)) $((HEIGHT - top - bottom)) || true
      sleep 1
      # File -> Load game with the collection: the import opens the browser.
      xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
      xdotool key alt+f Return
      dialog=""
      for _ in $(seq 1 50); do
        dialog="$(windows | grep -iF "load game" | head -1 | cut -d" " -f2 || true)"
        if [ -n "$dialog" ]; then break; fi
        sleep 0.2
      done
      [ -n "$dialog" ] || fail "no file dialog"
      sleep 1
      xdotool windowactivate --sync "$dialog" 2>/dev/null || true
      xdotool type --delay 15 "$COLLECTION"
      xdotool key Return
      browser=""
      for _ in $(seq 1 120); do
        browser="$(windows | grep -E "\"Games (PDN|DB)" | head -1 | cut -d" " -f2 || true)"
        if [ -n "$browser" ]; then break; fi
        # The import report: the smallest window called "Velmora".
        box="$(windows | grep -F "\"Velmora\":" | cut -d" " -f2 | grep -vx "$main" | tail -1 || true)"
        if [ -n "$box" ]; then xdotool windowactivate --sync "$box" 2>/dev/null || true; xdotool key Return || true; fi
        sleep 1
      done
      [ -n "$browser" ] || fail "the games browser did not appear"
      # The browser steps aside: the picture is of the main window.
      xdotool windowminimize --sync "$browser" 2>/dev/null || xdotool windowunmap "$browser" || true
      # A new game (F2): the engine plays itself while the statistics follow.
      xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main" || true
      xdotool key F2
      xdotool mousemove $((WIDTH - 2)) $((HEIGHT - 2))
      sleep "$WAIT_SECONDS"
      # Between two moves: the board has finished showing the last one.
      for _ in $(seq 1 100); do
        grep -qx "still 1" "$GEOMETRY" 2>/dev/null && break
        sleep 0.05
      done
      import -window root "$OUTPUT"
      sleep 0.5
      cp "$GEOMETRY" "$GEOMETRY.taken" 2>/dev/null || true
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      kill "$wm" 2>/dev/null || true
    '
  status=$?
  set -e
  if [ "$status" -ne 0 ] || [ ! -s "$home/geometry.txt.taken" ]; then
    echo "sizes: $entry: no picture or no geometry (status $status)"
    failures=$((failures + 1))
    rm -rf "$home"
    continue
  fi
  # The board's labels inside the window, the window inside the screen (in
  # the program's own units: pixels divided by the scale factor), and the
  # board square.
  if ! awk -v sw="$((width / scale))" -v sh="$((height / scale))" -v entry="$entry" '
      { x[$1] = $2; y[$1] = $3; w[$1] = $4; h[$1] = $5 }
      END {
        ok = 1
        if (x["labelled"] < x["window"] || y["labelled"] < y["window"] ||
            x["labelled"] + w["labelled"] > x["window"] + w["window"] ||
            y["labelled"] + h["labelled"] > y["window"] + h["window"]) { print "sizes: " entry ": the board or its labels leave the window"; ok = 0 }
        if (x["window"] < 0 || y["window"] < 0 || x["window"] + w["window"] > sw || y["window"] + h["window"] > sh) {
          print "sizes: " entry ": the window leaves the screen"; ok = 0
        }
        if (w["board"] != h["board"]) { print "sizes: " entry ": the board is not square"; ok = 0 }
        printf "sizes: %s window %dx%d board %dx%d (squares of %d) labels inside: %s\n", entry, w["window"], h["window"],
               w["board"], h["board"], x["square"], ok ? "yes" : "NO"
        exit ok ? 0 : 1
      }' "$home/geometry.txt.taken"; then
    failures=$((failures + 1))
  fi
  rm -rf "$home"
done
[ "$failures" -eq 0 ] || { echo "sizes: $failures size(s) failed"; exit 1; }
echo "sizes: pictures in $out_folder"
