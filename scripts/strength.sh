#!/usr/bin/env bash
# The strength harness: plays the engine of the working tree against the
# engine of git revision REF and appends the result to docs/strength.md.
#
#   scripts/strength.sh [options] REF [description]
#
#   --bounds E0,E1     SPRT hypotheses in Elo (default 0,5: a gain; use
#                      -5,0 for a speed-up that must not lose; "none" plays
#                      all the games, for a figure of a fixed number of games)
#   --movetime MS      time a move of both engines (default 100)
#   --games N          the most games played (default 2000); the SPRT
#                      usually stops the match earlier
#   --concurrency K    games at once (default 2)
#   --pieces P         endgame databases up to P pieces for both (default 5)
#   --openings FILE    the openings of the match (default: the built-in set)
#   --candidate REV    play the engine of commit REV instead of the working
#                      tree (so that the tree can change while it plays)
#   --no-log           play, but write nothing to docs/strength.md
#
# Both engines are Release builds without the desktop program, each in its
# own folder under build/strength; the revision's sources are taken with
# `git archive`, so any commit builds beside the working tree. Each engine
# gets its own home folder holding links to one shared set of endgame
# databases (made once in build/strength/egdb-P). The match's games and
# its output stay in build/strength/matches.
set -euo pipefail

ROOT=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
STRENGTH_DIR="$ROOT/build/strength"
# The tag may not reach a fresh clone: today's base is also known by hash.
BASE_TAG=strength-base
BASE_COMMIT=c345fa252aa4fc3444c8698fd6d5fdac99abd162

bounds=0,5
movetime=100
games=2000
concurrency=2
pieces=5
openings=
log=yes
candidate=
jobs=${JOBS:-4}

usage() { sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

while [ $# -gt 0 ]; do
  case "$1" in
    --bounds) bounds=$2; shift 2 ;;
    --movetime) movetime=$2; shift 2 ;;
    --games) games=$2; shift 2 ;;
    --concurrency) concurrency=$2; shift 2 ;;
    --pieces) pieces=$2; shift 2 ;;
    --openings) openings=$2; shift 2 ;;
    --candidate) candidate=$2; shift 2 ;;
    --no-log) log=no; shift ;;
    -h|--help) usage ;;
    --*) echo "strength.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
ref=$1
description=${2:-}

resolve_revision() {
  if git -C "$ROOT" rev-parse --verify --quiet "$1^{commit}" >/dev/null; then
    git -C "$ROOT" rev-parse --short=7 "$1^{commit}"
  elif [ "$1" = "$BASE_TAG" ]; then
    git -C "$ROOT" rev-parse --short=7 "$BASE_COMMIT^{commit}"
  else
    echo "strength.sh: no revision $1" >&2
    exit 1
  fi
}

# Configures and builds the engine of SOURCE into BUILD (Release, no UI,
# no tests); the shared compiler cache is used when it is set up.
build_engine() {
  local source=$1 build=$2
  [ -f /root/.ccache-env ] && . /root/.ccache-env
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target velmora-cli >/dev/null
}

# The endgame databases, made once with the current engine's generator.
prepare_databases() {
  local cli=$1 dir="$STRENGTH_DIR/egdb-$pieces"
  if [ ! -e "$dir/complete" ]; then
    mkdir -p "$dir"
    echo "generating the endgame databases up to $pieces pieces in $dir" >&2
    nice "$cli" egdb generate --dir "$dir" --max-pieces "$pieces" --variant normal --threads "$jobs" >/dev/null
    touch "$dir/complete"
  fi
  echo "$dir"
}

# A fresh home folder with links to the databases: nothing an engine
# learned or logged in an earlier match carries over.
prepare_home() {
  local home=$1 databases=$2
  rm -rf "$home"
  mkdir -p "$home"
  local file
  for file in "$databases"/Velmo_*; do ln -s "$file" "$home/"; done
}

# The engine of a commit, built once into build/strength/engines/COMMIT/build
# from its sources in engines/COMMIT/source: the same layout for
# every commit, so that the compiler cache serves the files it did not change.
build_revision() {
  local commit=$1 folder="$STRENGTH_DIR/engines/$1"
  mkdir -p "$STRENGTH_DIR/engines"
  # Two matches may want the same engine: one builds, the other waits.
  exec 9>"$folder.lock"
  flock 9
  if [ ! -x "$folder/build/velmora-cli" ]; then
    echo "building $commit" >&2
    rm -rf "$folder"
    mkdir -p "$folder/source"
    git -C "$ROOT" archive "$commit" | tar -x -C "$folder/source"
    build_engine "$folder/source" "$folder/build"
  fi
  flock -u 9
}

ref_commit=$(resolve_revision "$ref")
if [ -n "$candidate" ]; then
  head_commit=$(resolve_revision "$candidate")
  dirty=
  build_revision "$head_commit"
  candidate_build="$STRENGTH_DIR/engines/$head_commit/build"
else
  head_commit=$(git -C "$ROOT" rev-parse --short=7 HEAD)
  dirty=
  git -C "$ROOT" diff --quiet HEAD -- src CMakeLists.txt || dirty="+"
  echo "building the working tree ($head_commit$dirty)" >&2
  build_engine "$ROOT" "$STRENGTH_DIR/current"
  candidate_build="$STRENGTH_DIR/current"
fi
build_revision "$ref_commit"

# Each match has home folders of its own, so that matches can run side by side.
stamp=$(date -u +%Y%m%d-%H%M%S)
homes="$STRENGTH_DIR/homes/$stamp-$$"
databases=$(prepare_databases "$candidate_build/velmora-cli")
prepare_home "$homes/candidate" "$databases"
prepare_home "$homes/reference" "$databases"

mkdir -p "$STRENGTH_DIR/matches"
out="$STRENGTH_DIR/matches/$stamp-$head_commit-vs-$ref_commit"
opening_option=()
[ -n "$openings" ] && opening_option=(--openings "$openings")
sprt_option=(--sprt "$bounds")
[ "$bounds" = none ] && sprt_option=()

echo "match: $head_commit$dirty against $ref_commit, $movetime ms a move, SPRT [$bounds], at most $games games" >&2
nice -n 5 "$candidate_build/velmora-cli" match \
  --engine "name=new cmd=$candidate_build/velmora-cli home=$homes/candidate movetime=$movetime" \
  --engine "name=$ref_commit cmd=$STRENGTH_DIR/engines/$ref_commit/build/velmora-cli home=$homes/reference movetime=$movetime" \
  --endgames "$databases" --games "$games" --concurrency "$concurrency" "${sprt_option[@]}" \
  "${opening_option[@]}" --out "$out.pdn" | tee "$out.txt"

# The figures of the match's closing lines: the score of the first engine,
# the Elo of the pairs of an opening (both colours) with its interval and
# the pair counts, and the SPRT's ratio with its verdict.
score=$(sed -n 's/^score [^ ]* \([0-9]*-[0-9]*-[0-9]*\) .*/\1/p' "$out.txt" | tail -1)
elo=$(sed -n 's/^elo \(.*\) 95% \(\[.*\]\) pentanomial pairs \(.*\)$/\1 \2, pairs \3/p' "$out.txt" | tail -1)
llr=$(sed -n 's/^llr \([-0-9.]*\) bounds .* elo1 [-0-9.]* \(.*\)$/\1 (\2)/p' "$out.txt" | tail -1)
[ -n "$llr" ] || llr="-"
played=$(echo "$score" | awk -F- '{ print $1 + $2 + $3 }')
[ -n "$score" ] || { echo "strength.sh: the match gave no score" >&2; exit 1; }

line="| $(date -u +%Y-%m-%d) | $head_commit$dirty | ${description:-"-"} | $ref_commit | $score | $elo | $llr [$bounds] | $played | $movetime ms |"
echo "$line"
if [ "$log" = yes ]; then
  echo "$line" >> "$ROOT/docs/strength.md"
fi
rm -rf "$homes"
