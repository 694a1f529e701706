#!/usr/bin/env bash
# Remakes the evaluation's fitted weights (src/search/tuned_weights.h) from
# the engine's own games:
#   1. builds the engine of the working tree (Release, no desktop program);
#   2. plays fast games of that engine against itself from random openings,
#      several matches at once, each with its own time a move;
#   3. fits the piece-square weights to the games' results with
#      `velmora-cli tune fit` and writes the header.
# The new weights then go through scripts/strength.sh like any change.
#
#   scripts/tune-evaluation.sh [options] [MORE_GAMES.pdn...]
#
#   --matches M      matches played at once (default 3), two games each
#   --openings N     random openings a match plays, both colours (default 600)
#   --plies P        random half-moves of an opening (default 8)
#   --minutes T      every match is stopped after T minutes (default 25)
#   --iterations I   steps of the fit (default 2000)
#   --fit-only       fit on the games already in build/tuning/games
#   --pieces P       endgame databases up to P pieces (default 5)
#
# Game files given on the command line (the matches of scripts/strength.sh,
# say) are fitted on as well. Everything lands in build/tuning.
set -euo pipefail

ROOT=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
TUNING_DIR="$ROOT/build/tuning"
GAMES_DIR="$TUNING_DIR/games"
DATABASES="$ROOT/build/strength/egdb-5"

matches=3
openings=600
plies=8
minutes=25
iterations=2000
fit_only=no
pieces=5
jobs=${JOBS:-4}

usage() { sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

while [ $# -gt 0 ]; do
  case "$1" in
    --matches) matches=$2; shift 2 ;;
    --openings) openings=$2; shift 2 ;;
    --plies) plies=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --iterations) iterations=$2; shift 2 ;;
    --fit-only) fit_only=yes; shift ;;
    --pieces) pieces=$2; DATABASES="$ROOT/build/strength/egdb-$2"; shift 2 ;;
    -h|--help) usage ;;
    --*) echo "tune-evaluation.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done

[ -f /root/.ccache-env ] && . /root/.ccache-env
echo "building the engine of the working tree" >&2
cmake -S "$ROOT" -B "$TUNING_DIR/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$TUNING_DIR/build" -j "$jobs" --target velmora-cli >/dev/null
# The games are played by a copy, so that a rebuild cannot change a running engine.
mkdir -p "$TUNING_DIR/engine" "$GAMES_DIR"
cli="$TUNING_DIR/engine/velmora-cli"
cp "$TUNING_DIR/build/velmora-cli" "$cli"

# The same endgame databases as the strength harness's.
if [ ! -e "$DATABASES/complete" ]; then
  mkdir -p "$DATABASES"
  echo "generating the endgame databases up to $pieces pieces in $DATABASES" >&2
  nice "$cli" egdb generate --dir "$DATABASES" --max-pieces "$pieces" --variant normal --threads "$jobs" >/dev/null
  touch "$DATABASES/complete"
fi

make_home() {
  rm -rf "$1"
  mkdir -p "$1"
  local file
  for file in "$DATABASES"/Velmo_*; do ln -s "$file" "$1/"; done
}

# Match i plays openings of its own (a seed of the match and the hour, so
# that every run plays new games) at 20, 30, 40 or 50 ms a move.
play_match() {
  local i=$1 stamp=$2
  local movetime=$((20 + 10 * ((i - 1) % 4)))
  local name="$stamp-$i-${movetime}ms"
  "$cli" tune openings --count "$openings" --plies "$plies" --seed "$((i + 1000 * ($(date +%s) / 3600 % 100000)))" \
    >"$GAMES_DIR/$name.openings"
  make_home "$TUNING_DIR/homes/$name-a"
  make_home "$TUNING_DIR/homes/$name-b"
  timeout "${minutes}m" nice -n 10 "$cli" match \
    --engine-a "$cli --home $TUNING_DIR/homes/$name-a" --engine-b "$cli --home $TUNING_DIR/homes/$name-b" \
    --games "$((2 * openings))" --movetime "$movetime" --concurrency 2 \
    --openings "$GAMES_DIR/$name.openings" --out "$GAMES_DIR/$name.pdn" >"$GAMES_DIR/$name.txt" || true
  rm -rf "$TUNING_DIR/homes/$name-a" "$TUNING_DIR/homes/$name-b"
}

if [ "$fit_only" = no ]; then
  stamp=$(date -u +%Y%m%d-%H%M%S)
  echo "playing $matches matches of up to $((2 * openings)) games, at most $minutes minutes" >&2
  for i in $(seq 1 "$matches"); do play_match "$i" "$stamp" & done
  wait
fi

shopt -s nullglob
games=("$GAMES_DIR"/*.pdn "$@")
[ ${#games[@]} -gt 0 ] || { echo "tune-evaluation.sh: no games to fit on" >&2; exit 1; }
"$cli" tune fit --iterations "$iterations" --out "$ROOT/src/search/tuned_weights.h" "${games[@]}" \
  | tee "$TUNING_DIR/fit.txt"
