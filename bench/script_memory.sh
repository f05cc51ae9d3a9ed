#!/usr/bin/env bash
# The headless driver's memory for a long script, as peak resident memory: a 100 MB script of
# "pass" lines, run for a few seconds (its twenty million passes would take far longer), and a
# script of one 60 MB "reads" line (6.7 million clock values), run to its end.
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
"$build/programs/korvell-assets" "$work/game" >/dev/null

# Runs the script (for at most the seconds) and says its size and the peak.
measure() {
  /usr/bin/time -f "%M" -o "$work/peak" timeout "$seconds" \
    "$build/programs/korvell-headless" --dir "$work/game" --script "$work/script.txt" || true
  peak_kb=$(tail -1 "$work/peak")
  echo "$1: $(($(stat -c %s "$work/script.txt") / 1000000)) MB; peak resident memory: $((peak_kb / 1024)) MB"
}

head -c 100000000 < <(yes pass) > "$work/script.txt"
measure "pass lines"
{ printf 'reads'; head -c 60000000 < <(yes ' 43200.05' | tr -d '\n'); printf '\n'; } > "$work/script.txt"
measure "one reads line"
