#!/usr/bin/env bash
# The cluster generation against the one-machine generation: the endgame
# databases up to PIECES (default 5) pieces computed once on local threads
# and once through a one-node Slurm started for the test, and the files
# compared byte for byte. Prints the time of both runs.
#   scripts/cluster-test.sh CLI [PIECES] [VARIANT]
set -euo pipefail
cd "$(dirname "$0")/.."

cli="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
pieces="${2:-5}"
variant="${3:-normal}"
work="$(pwd)/build/cluster-test"
rm -rf "$work"
mkdir -p "$work/local" "$work/slurm"

export SLURM_LOCAL_DIR="$work/slurm-daemons"
export SLURM_CONF="$SLURM_LOCAL_DIR/slurm.conf"
trap './scripts/slurm-local.sh stop' EXIT
./scripts/slurm-local.sh start

start=$(date +%s%N)
"$cli" egdb generate --dir "$work/local" --max-pieces "$pieces" --variant "$variant" --threads "$(nproc)" 2>/dev/null
local_ms=$(( ($(date +%s%N) - start) / 1000000 ))

start=$(date +%s%N)
submitted=$(./scripts/egdb-slurm.sh "$pieces" "$work/slurm" --variant "$variant" --cli "$cli")
echo "$submitted"
assemble=$(echo "$submitted" | awk '/^assemble job/ { print $3 }')
# Until the last job has left the queue; a failed level leaves its
# dependants waiting for ever, which squeue reports.
while squeue -h -o '%i' | grep -q .; do
  if squeue -h -o '%r' | grep -q DependencyNeverSatisfied; then
    echo "cluster-test: a job failed; see $work/slurm/slurm-jobs-$variant" >&2
    scancel --user="$(id -un)" || true
    exit 1
  fi
  sleep 1
done
slurm_ms=$(( ($(date +%s%N) - start) / 1000000 ))
grep -q '^assembled ' "$work/slurm/slurm-jobs-$variant/assemble.out" || {
  echo "cluster-test: the assembly did not finish:" >&2
  cat "$work/slurm/slurm-jobs-$variant/assemble.out" >&2
  exit 1
}

suffix=""; [ "$variant" = giveaway ] && suffix="_p"
for name in "Velmo_e8f$suffix.vdb" "Velmo_e8_i1$suffix.vdb" "Velmo_e8f$suffix.vdb.sum"; do
  cmp "$work/local/$name" "$work/slurm/$name"
done
echo "cluster-test: $pieces pieces $variant: identical files; one machine $local_ms ms," \
  "Slurm $slurm_ms ms ($(echo "$submitted" | wc -l) jobs)"
