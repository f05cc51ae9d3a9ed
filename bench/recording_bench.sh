#!/usr/bin/env bash
# What recording costs in the window on a virtual display: the bytes a recording takes per play of
# automatic play (sound off and on), and what that makes in an hour; the CPU of a still main
# screen while recording, and the bytes it writes meanwhile.
#
#   bench/recording_bench.sh [BUILD_DIR] [SECONDS]      (default build/release, 60 s of play each)
#
# Targets: a still screen at most 1% of one core, a recording of an hour's play of reasonable size.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  cd "$(dirname "$0")/.."
  build="$(realpath "${1:-build/release}")"
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "recording_bench: $tool is needed" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" --inside "$build" "${2:-60}"
fi

build="$2"
seconds="$3"
korvell="$build/game/korvell"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/korvell-assets" "$work/start" >/dev/null
export SDL_AUDIODRIVER=dummy

start_game() {
  rm -rf "$work/game"
  cp -r "$work/start" "$work/game"
  "$korvell" --dir "$work/game" --record "$work/recording.txt" 2>"$work/err" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name '^The Korvell Lottery$' | head -1)
  sleep 1
}

stop_game() {
  kill -TERM "$pid"
  wait "$pid" || true
}

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
size() { stat -c %s "$work/recording.txt"; }
# Plays recorded: each reads the clock on one line.
plays() { grep -c '^reads ' "$work/recording.txt" || true; }

key() {
  xdotool mousemove --window "$window" --sync 640 480 key "$1"
  xdotool mousemove --sync 1279 1023
}

xdotool mousemove 1279 1023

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
