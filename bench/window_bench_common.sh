# The harness of the window benchmarks (desktop_bench.sh, recording_bench.sh), sourced by each
# first thing: run from outside, it re-runs the script on a virtual display as
# "SCRIPT --inside BUILD_DIR ARGS..."; there it sets up build, korvell, a work folder removed at
# the end, the dummy audio driver, and parks the pointer off the game's window.
# shellcheck shell=bash
# It sets korvell and window for the scripts that source it, reads their pid, and they pass
# park_pointer its options:
# shellcheck disable=SC2034,SC2154,SC2119,SC2120

if [ "${1:-}" != "--inside" ]; then
  cd "$(dirname "$0")/.." || exit 1
  build="$(realpath "${1:-build/release}")"
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0" .sh): $tool is needed" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" --inside "$build" "${@:2}"
fi

build="$2"
korvell="$build/programs/korvell"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# Waits for the game's window to be shown and keeps it in window.
find_window() {
  window=$(timeout 20 xdotool search --sync --name '^The Korvell Lottery$' | head -1)
}

stop_game() {
  kill -TERM "$pid"
  wait "$pid" || true
}

# Nanoseconds the process has run on a CPU.
cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }

# The pointer in the screen's corner, away from the window; options go to xdotool's mousemove.
park_pointer() { xdotool mousemove "$@" 1279 1023; }

park_pointer
