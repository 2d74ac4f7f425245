#!/usr/bin/env bash
# Start-up: wall time from launch to the first frame (median of 5), headless and in a window
# (beside a bare SDL2 GL window's), with the music cache warm and empty. Prints "figure value"
# lines for bench/summary.py.
#   bench/startup.sh BUILD_DIR        (the release or bench build holding vesper)
#
# Headless figures are whole runs of one frame (launch to exit). Windowed ones are to the moment
# the first frame was swapped onto the screen, from the game's and the probe's own timestamps
# (VESPER_START_TRACE, app/StartTrace.h), with the steps of the game's start beside them and the
# whole run (to exit) as its own figure. Mesa keeps its compiled shaders in its disk cache
# (~/.cache/mesa_shader_cache by default): these are starts with a warm one, as a player's are
# after the first.
set -euo pipefail
bin=${1:-build/release}/vesper
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

median() { sort -n | sed -n 3p; }

median_ms() {  # median wall time in ms of the command, 5 runs
  local t=()
  for _ in 1 2 3 4 5; do
    local a b
    a=$(date +%s%N)
    "$@" >/dev/null 2>&1
    b=$(date +%s%N)
    t+=($(( (b - a) / 1000000 )))
  done
  printf '%s\n' "${t[@]}" | median
}

# traced PREFIX COMMAND...: 5 traced runs; prints PREFIX_STEP_ms with the median of each step's
# time since the launch, and PREFIX_exit_ms for the whole run.
traced() {
  local prefix=$1
  shift
  rm -f "$tmp/steps"
  for _ in 1 2 3 4 5; do
    local a b
    a=$(date +%s%N)
    VESPER_START_TRACE=$a "$@" 2>"$tmp/err" >/dev/null || true
    b=$(date +%s%N)
    grep '^start ' "$tmp/err" | awk '{ print $2, $3 }' >> "$tmp/steps"
    echo "exit $(( (b - a) / 1000000 ))" >> "$tmp/steps"
  done
  for step in world window gpu scene frame shown exit; do
    local v
    v=$(awk -v s="$step" '$1 == s { print $2 }' "$tmp/steps" | median)
    [ -n "$v" ] && echo "${prefix}_${step}_ms $v"
  done
  return 0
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
  # One run first, so that both start with the same warm disk caches.
  "$bin" --frames 1 --scene Login --data-dir "$tmp/data" --cache-dir "$cache" >/dev/null 2>&1 || true
  if [ -x "$probe" ]; then
    traced startup_bare "$probe" 1440 810 1
    "$probe" 1440 810 1 quad >/dev/null 2>&1 || true
    traced startup_quad "$probe" 1440 810 1 quad
  fi
  traced startup_window_Login "$bin" --frames 1 --scene Login --data-dir "$tmp/data" --cache-dir "$cache"
  # The first start on a machine (or after a driver update): Mesa's shader cache empty.
  empty_mesa() { rm -rf "$tmp/mesa"; MESA_SHADER_CACHE_DIR="$tmp/mesa" "$@"; }
  traced startup_window_Login_empty_mesa_cache empty_mesa "$bin" --frames 1 --scene Login --data-dir "$tmp/data" --cache-dir "$cache"
fi
