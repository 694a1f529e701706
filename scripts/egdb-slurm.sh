#!/usr/bin/env bash
# Computes the endgame databases up to N pieces on a Slurm cluster: one
# array job per level of the plan (the classes of a level are independent;
# each level waits for the one before it to succeed), then a job that
# assembles the files. DIR must be a folder every node sees; the class
# files go to its work folder, the finished files into DIR itself.
#   scripts/egdb-slurm.sh N DIR [--variant normal|giveaway] [--cli PATH]
#                        [--rate POSITIONS_PER_SECOND] [-- SBATCH_OPTIONS...]
# Prints the job of each level and, last, "assemble job ID".
# Memory and time requests come from the plan: a class's memory, and its
# positions at the given rate (default 500000 a second, a slow node), with
# a margin.
set -euo pipefail

usage() { echo "usage: $0 N DIR [--variant normal|giveaway] [--cli PATH] [--rate R] [-- SBATCH_OPTIONS...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
pieces="$1"; dir="$2"; shift 2
variant=normal
cli="${VELMORA_CLI:-$(command -v velmora-cli || true)}"
rate=500000
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --variant) variant="$2"; shift 2 ;;
    --cli) cli="$2"; shift 2 ;;
    --rate) rate="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) usage ;;
  esac
done
[ -n "$cli" ] && [ -x "$cli" ] || { echo "egdb-slurm: velmora-cli not found (use --cli PATH)" >&2; exit 2; }
cli="$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
jobs="$dir/slurm-jobs-$variant"
mkdir -p "$jobs"

plan="$jobs/plan.txt"
"$cli" egdb plan --max-pieces "$pieces" --variant "$variant" > "$plan"
levels=$(awk 'NR == 1 { for (i = 1; i < NF; i++) if ($i == "levels") print $(i + 1) }' "$plan")

# Minutes for a job of this many positions: twice the estimate, and at least five.
minutes_for() { echo $(( ($1 / rate / 60 + 1) * 2 + 5 )); }

previous=""
for level in $(seq 0 $((levels - 1))); do
  list="$jobs/level-$level.classes"
  awk -v level="$level" '$1 == "class" && $4 == level { print $2 }' "$plan" > "$list"
  count=$(wc -l < "$list")
  memory=$(awk -v level="$level" '$1 == "class" && $4 == level && $8 > m { m = $8 } END { print m + 64 }' "$plan")
  positions=$(awk -v level="$level" '$1 == "class" && $4 == level && $6 > p { p = $6 } END { print p + 0 }' "$plan")
  dependency=()
  [ -n "$previous" ] && dependency=(--dependency="afterok:$previous")
  previous=$(sbatch --parsable --job-name="egdb$pieces-$variant-L$level" --array="0-$((count - 1))" \
    --ntasks=1 --cpus-per-task=1 --mem="${memory}M" --time="$(minutes_for "$positions")" \
    --output="$jobs/level-$level-%a.out" "${dependency[@]}" "${extra[@]}" \
    --wrap "key=\$(sed -n \"\$((SLURM_ARRAY_TASK_ID + 1))p\" '$list'); exec '$cli' egdb generate --dir '$dir' --class \"\$key\" --variant $variant --memory-mb $memory")
  echo "level $level classes $count memory-mb $memory job $previous"
done

total=$(awk 'NR == 1 { for (i = 1; i < NF; i++) if ($i == "positions") print $(i + 1) }' "$plan")
assemble=$(sbatch --parsable --job-name="egdb$pieces-$variant-assemble" --ntasks=1 --cpus-per-task=1 --mem=512M \
  --time="$(minutes_for $((total / 20)))" --output="$jobs/assemble.out" --dependency="afterok:$previous" "${extra[@]}" \
  --wrap "exec '$cli' egdb assemble --dir '$dir' --max-pieces $pieces --variant $variant")
echo "assemble job $assemble"
