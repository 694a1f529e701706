#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for FUZZ_SECONDS (default 60),
# then prints per fuzzer the inputs run, the coverage reached and the
# findings. Inputs that crash, hang, leak or trip a sanitizer are kept in
# build/fuzz/findings/<fuzzer>/; the grown corpora stay in
# build/fuzz/corpus/<fuzzer>/ for the next run.
#   FUZZ_SECONDS=N   seconds per fuzzer
#   FUZZERS="a b"    only these (default: all)
#   JOBS=N           build jobs
set -euo pipefail

cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}
BUILD=build/fuzz
ALL_FUZZERS="position_text game_text move_file settings_files endgame_file position_database damexchange position_file"
FUZZERS=${FUZZERS:-$ALL_FUZZERS}

./scripts/install-deps.sh --fuzz

# Light optimisation and line tables only, as libFuzzer advises: quick to
# build, quick to run, readable stacks; asserts stay on.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF ${FUZZ_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target velmora_fuzzers

"$BUILD/fuzz/velmora_fuzz_seeds" "$BUILD/seeds" tests/data

summary=()
found=0
for name in $FUZZERS; do
  corpus="$BUILD/corpus/$name"
  findings="$BUILD/findings/$name"
  log="$BUILD/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  options=(-max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/")
  [ -f "fuzz/dictionaries/$name.dict" ] && options+=(-dict="fuzz/dictionaries/$name.dict")
  sources=("$corpus" "$BUILD/seeds/$name")
  [ -d "tests/data/fuzz/$name" ] && sources+=("tests/data/fuzz/$name")
  echo "== $name: $FUZZ_SECONDS s"
  status=0
  "$BUILD/fuzz/fuzz_$name" "${options[@]}" "${sources[@]}" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  crashes=$(find "$findings" -type f | wc -l)
  summary+=("$(printf '%-18s runs %10s  cov %6s  findings %3s' "$name" "${runs:-?}" "${cov:-?}" "$crashes")")
  if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    found=1
    echo "   exit $status, see $log and $findings/"
  fi
done

echo
echo "fuzzer             inputs run        coverage   findings"
printf '%s\n' "${summary[@]}"
exit "$found"
