#!/usr/bin/env bash
# Start-up: wall time from launch to the end of the first frame (median of 5), headless and in a
# window (beside a bare SDL2 GL window's), with the music cache warm and empty. Prints "figure value" lines for bench/summary.py.
#   bench/startup.sh BUILD_DIR        (the release or bench build holding vesper)
set -euo pipefail
bin=${1:-build/release}/vesper
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

median_ms() {  # median wall time in ms of the command, 5 runs
  local t=()
  for _ in 1 2 3 4 5; do
    local a b
    a=$(date +%s%N)
    "$@" >/dev/null 2>&1
    b=$(date +%s%N)
    t+=($(( (b - a) / 1000000 )))
  done
  printf '%s\n' "${t[@]}" | sort -n | sed -n 3p
}

cache="$tmp/cache"
for scene in Login Stage4; do
  "$bin" --headless --frames 1 --scene "$scene" --data-dir "$tmp/data" --cache-dir "$cache" >/dev/null 2>&1
  echo "start_headless_${scene}_ms $(median_ms "$bin" --headless --frames 1 --scene "$scene" --data-dir "$tmp/data" --cache-dir "$cache")"
done
# An empty cache: the scene's tracks are rendered (and written) first.
one_cold() { rm -rf "$tmp/cold"; "$bin" --headless --frames 1 --scene Stage4 --data-dir "$tmp/data" --cache-dir "$tmp/cold"; }
echo "start_headless_Stage4_empty_cache_ms $(median_ms one_cold)"
if [ -n "${DISPLAY:-}" ]; then
  probe=$(dirname "$bin")/bench/vesper_probe_bare_window
  [ -x "$probe" ] && echo "start_bare_window_ms $(median_ms "$probe" 1440 810 1)"
  echo "start_window_Login_ms $(median_ms "$bin" --frames 1 --scene Login --data-dir "$tmp/data" --cache-dir "$cache")"
fi
