#!/usr/bin/env bash
# The desktop game's costs on a virtual display: the time from launch to the first shown frame,
# the CPU of still screens (main screen, payoff screen, colour changer) and the resident memory.
#
#   bench/desktop_bench.sh [BUILD_DIR]      (default build/release)
#
# Targets: first frame within 100 ms, a still screen at most 1% of one core, at most 40 MB
# resident.
set -euo pipefail
. "$(dirname "$0")/window_bench_common.sh"

"$build/programs/korvell-assets" "$work/game" >/dev/null

start_game() {
  "$korvell" --dir "$work/game" --report-first-frame 2>"$work/err" &
  pid=$!
  find_window
}

still_cpu() {
  local what="$1" before after
  sleep 1
  before=$(cpu_ns "$pid")
  sleep 10
  after=$(cpu_ns "$pid")
  awk -v ns=$((after - before)) -v what="$what" \
    'BEGIN { printf "still %-15s %6.3f %% of one core over 10 s\n", what, ns / 1e8 }'
}

# Where a pointer unit of the 960 × 720 window is (the first size on a 1280 × 1024 screen, with
# room for a frame): x / 2 × 3, y × 3.6.
click_units() {
  xdotool mousemove --window "$window" --sync $(($1 * 3 / 2)) $(($2 * 36 / 10 + 2)) click "$3"
}

echo "== launch to first shown frame (10 launches)"
for i in $(seq 10); do
  t0=$(date +%s%N)
  start_game
  until grep -q "first frame shown at" "$work/err"; do sleep 0.01; done
  shown=$(sed -n 's/.*first frame shown at //p' "$work/err")
  awk -v t0="$t0" -v t1="$shown" 'BEGIN { printf "%.1f\n", (t1 * 1e9 - t0) / 1e6 }' >>"$work/launch"
  stop_game
done
sort -n "$work/launch" | awk '{ a[NR] = $1 } END { printf "first frame after %s ms (median), %s ms (slowest)\n", a[int((NR + 1) / 2)], a[NR] }'

echo "== still screens"
start_game
still_cpu "main screen"
grep -E "VmRSS|VmHWM" "/proc/$pid/status" | awk '{ printf "%s %.1f MB\n", $1, $2 / 1024 }'
click_units 583 8 1  # the middle lamp: the payoff screen
still_cpu "payoff screen"
xdotool key Escape  # back to the main screen, in the same window
sleep 1
click_units 548 8 3  # right click on the first lamp: the colour changer
still_cpu "colour changer"
grep -E "VmRSS|VmHWM" "/proc/$pid/status" | awk '{ printf "%s %.1f MB\n", $1, $2 / 1024 }'
stop_game
