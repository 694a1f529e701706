#!/usr/bin/env bash
# Starts the desktop program as `make run` does, but offscreen and unattended:
# it must stay up for a few seconds and then close in order on SIGTERM (the
# signal a session logout sends). Usage: smoke-run.sh PROGRAM PROGRAM_FOLDER
set -uo pipefail

program=$1
folder=$2
seconds=${SMOKE_SECONDS:-6}
output=$(mktemp)
trap 'rm -f "$output"' EXIT

fail() {
  echo "smoke: $*"
  echo "--- program output ---"
  cat "$output"
  exit 1
}

[ -x "$program" ] || fail "no program at $program"

QT_QPA_PLATFORM=offscreen "$program" >"$output" 2>&1 &
pid=$!
sleep "$seconds"
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  fail "the program ended within $seconds s (exit $?)"
fi

kill -TERM "$pid"
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "the program did not close within 15 s of SIGTERM"
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program closed with exit status $status after SIGTERM"
[ -s "$folder/protocol.all" ] || fail "no protocol.all in $folder after closing"
echo "smoke: $program started, ran $seconds s and closed in order"
