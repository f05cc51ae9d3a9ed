#!/usr/bin/env bash
# The headless driver's memory for a long script: a 100 MB script of "pass" lines, run for a few
# seconds (its twenty million passes would take far longer), and the peak resident memory.
#
#   bench/script_memory.sh [BUILD_DIR] [SECONDS]      (default build/release, 10)
#
# Target: a few times the script's size at most.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/release}")"
seconds="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/korvell-assets" "$work/game" >/dev/null
head -c 100000000 < <(yes pass) > "$work/script.txt"
/usr/bin/time -f "%M" -o "$work/peak" timeout "$seconds" \
  "$build/game/korvell-headless" --dir "$work/game" --script "$work/script.txt" || true
peak_kb=$(tail -1 "$work/peak")
echo "script: $(($(stat -c %s "$work/script.txt") / 1000000)) MB; peak resident memory: $((peak_kb / 1024)) MB"
