#!/usr/bin/env bash
# Starts the desktop program as `make run` does, but offscreen and unattended:
# it must stay up for a few seconds and then close in order on SIGTERM (the
# signal a session logout sends). It prints the time to the first painted
# window and the resident memory of the idle program, which must stay under
# SMOKE_MOST_RESIDENT_MB (300): the engine's tables take memory only once
# it searches. Usage: smoke-run.sh PROGRAM PROGRAM_FOLDER
set -uo pipefail

program=$1
folder=$2
seconds=${SMOKE_SECONDS:-6}
most_resident_mb=${SMOKE_MOST_RESIDENT_MB:-300}
output=$(mktemp)
trap 'rm -f "$output"' EXIT

fail() {
  echo "smoke: $*"
  echo "--- program output ---"
  cat "$output"
  exit 1
}

[ -x "$program" ] || fail "no program at $program"

VELMORA_REPORT_STARTUP=1 QT_QPA_PLATFORM=offscreen "$program" >"$output" 2>&1 &
pid=$!
sleep "$seconds"
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  fail "the program ended within $seconds s (exit $?)"
fi
resident_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
resident_mb=$(( ${resident_kb:-0} / 1024 ))
painted=$(sed -n 's/^velmora: first painted window after \([0-9]*\) ms$/\1/p' "$output" | head -1)
answers=$(sed -n 's/^velmora: window answers after \([0-9]*\) ms$/\1/p' "$output" | head -1)
[ -n "$painted" ] || fail "the window was not painted within $seconds s"
echo "smoke: first painted window after ${painted} ms, answering after ${answers:-?} ms; resident memory at idle ${resident_mb} MB"
[ "$resident_mb" -lt "$most_resident_mb" ] || fail "the idle program holds ${resident_mb} MB, more than ${most_resident_mb} MB"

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
