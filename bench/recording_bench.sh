#!/usr/bin/env bash
# What recording costs in the window on a virtual display: the bytes a recording takes per play of
# automatic play (sound off and on), and what that makes in an hour; the CPU of a still main
# screen while recording, and the bytes it writes meanwhile.
#
#   bench/recording_bench.sh [BUILD_DIR] [SECONDS]      (default build/release, 60 s of play each)
#
# Targets: a still screen at most 1% of one core, a recording of an hour's play of reasonable size.
set -euo pipefail
# shellcheck source=bench/window_bench_common.sh
. "$(dirname "$0")/window_bench_common.sh"

seconds="${3:-60}"
"$build/programs/korvell-assets" "$work/start" >/dev/null

start_game() {
  rm -rf "$work/game"
  cp -r "$work/start" "$work/game"
  "$korvell" --dir "$work/game" --record "$work/recording.txt" 2>"$work/err" &
  pid=$!
  find_window
  sleep 1
}

size() { stat -c %s "$work/recording.txt"; }
# Plays recorded: each reads the clock on one line.
plays() { grep -c '^reads ' "$work/recording.txt" || true; }

key() {
  xdotool mousemove --window "$window" --sync 640 480 key "$1"
  park_pointer --sync
}

echo "== still main screen while recording"
start_game
before=$(cpu_ns "$pid")
bytes=$(size)
sleep 10
after=$(cpu_ns "$pid")
awk -v ns=$((after - before)) -v b=$(($(size) - bytes)) \
  'BEGIN { printf "still main screen %6.3f %% of one core over 10 s; %d bytes written\n", ns / 1e8, b }'
stop_game

for sound in off on; do
  echo "== automatic play, sound $sound, ${seconds} s while recording"
  start_game
  [ "$sound" = off ] && key s
  key a
  sleep 2
  p0=$(plays)
  b0=$(size)
  c0=$(cpu_ns "$pid")
  sleep "$seconds"
  p1=$(plays)
  b1=$(size)
  c1=$(cpu_ns "$pid")
  key m
  stop_game
  awk -v p=$((p1 - p0)) -v b=$((b1 - b0)) -v s="$seconds" -v ns=$((c1 - c0)) -v h="$b0" 'BEGIN {
    printf "%d plays, %d bytes: %.1f bytes a play; an hour: %d plays, %.0f KB ",
      p, b, b / p, p * 3600 / s, (h + b * 3600 / s) / 1000
    printf "(with the %d-byte start); %.1f %% of one core\n", h, ns / s / 1e7 }'
done
