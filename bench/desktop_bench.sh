#!/usr/bin/env bash
# The desktop game's costs on a virtual display: the time from launch to the first shown frame,
# the CPU and the wake-ups of still screens (main screen, payoff screen, colour changer) and the
# resident memory. The still screens are measured as a player meets them: under a window manager
# (openbox), with the default audio driver, after a play with its notes.
#
#   bench/desktop_bench.sh [BUILD_DIR]      (default build/release)
#
# Targets: first frame within 100 ms, a still screen at most 1% of one core and at most one
# wake-up a second of all the game's threads together, at most 40 MB resident.
set -euo pipefail
# shellcheck source=bench/window_bench_common.sh
. "$(dirname "$0")/window_bench_common.sh"

"$build/programs/korvell-assets" "$work/game" >/dev/null

start_game() {
  "$korvell" --dir "$work/game" --report-first-frame 2>"$work/err" &
  pid=$!
  find_window
}

# The CPU of every thread of the process, in nanoseconds, and the times they were switched out:
# each wait that ends is one.
threads_cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n }'; }
wake_ups() {
  cat "/proc/$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'
}

still_cpu() {
  local what="$1" before after woken
  sleep 3  # past the last note, and the release of the sound device after it
  before=$(threads_cpu_ns "$pid")
  woken=$(wake_ups "$pid")
  sleep 10
  after=$(threads_cpu_ns "$pid")
  woken=$(($(wake_ups "$pid") - woken))
  awk -v ns=$((after - before)) -v what="$what" -v w="$woken" \
    -v t="$(find "/proc/$pid/task" -mindepth 1 -maxdepth 1 | wc -l)" 'BEGIN {
      printf "still %-15s %6.3f %% of one core, %.1f wake-ups a second (%d threads) over 10 s\n",
        what, ns / 1e8, w / 10, t }'
}

# Where a pointer unit of the 960 × 720 window is (the first size on a 1280 × 1024 screen, with
# room for a frame): x / 2 × 3, y × 3.6.
click_units() {
  xdotool mousemove --window "$window" --sync $(($1 * 3 / 2)) $(($2 * 36 / 10 + 2)) click "$3"
}

echo "== launch to first shown frame (10 launches)"
for _ in $(seq 10); do
  t0=$(date +%s%N)
  start_game
  until grep -q "first frame shown at" "$work/err"; do sleep 0.01; done
  shown=$(sed -n 's/.*first frame shown at //p' "$work/err")
  awk -v t0="$t0" -v t1="$shown" 'BEGIN { printf "%.1f\n", (t1 * 1e9 - t0) / 1e6 }' >>"$work/launch"
  stop_game
done
sort -n "$work/launch" | awk '{ a[NR] = $1 } END { printf "first frame after %s ms (median), %s ms (slowest)\n", a[int((NR + 1) / 2)], a[NR] }'

echo "== still screens (openbox, default audio driver)"
openbox --sm-disable --startup "touch $work/openbox.ready" >/dev/null 2>&1 &
manager=$!
until [ -e "$work/openbox.ready" ]; do sleep 0.05; done
unset SDL_AUDIODRIVER
start_game
sleep 1
click_units 620 8 1  # the third lamp: a play, six notes
park_pointer --sync
sleep 3
# The payoff screen first: a card that won goes on showing its win on the main screen until the
# game starts again, as it does on leaving the payoff screen.
click_units 583 8 1  # the middle lamp: the payoff screen
still_cpu "payoff screen"
xdotool key Escape  # back to the main screen, in the same window
park_pointer --sync
still_cpu "main screen"
grep -E "VmRSS|VmHWM" "/proc/$pid/status" | awk '{ printf "%s %.1f MB\n", $1, $2 / 1024 }'
click_units 548 8 3  # right click on the first lamp: the colour changer
park_pointer --sync
still_cpu "colour changer"
grep -E "VmRSS|VmHWM" "/proc/$pid/status" | awk '{ printf "%s %.1f MB\n", $1, $2 / 1024 }'
stop_game
kill "$manager"
