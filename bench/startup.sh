#!/usr/bin/env bash
# Start-up: wall time from launch to the first frame (median of 5), headless and in a window
# (beside a bare SDL2 GL window's), with the music cache warm and empty, and a player's very first
# start (every cache empty). Prints "figure value" lines for bench/summary.py.
#   bench/startup.sh BUILD_DIR        (the release or bench build holding vesper)
#
# Every figure is to the end of the first frame (headless) or to the moment the first frame was
# swapped onto the screen (window), from the game's and the probe's own timestamps
# (VESPER_START_TRACE, app/StartTrace.h), with the steps of the game's start beside them and the
# whole run (to exit) as its own figure. The runs never touch the user's folders: their settings,
# logs, saves and caches live in a temporary folder, removed at the end, and Mesa's shader cache in
# BUILD_DIR/bench-mesa-cache (warm after the first run, as a player's is after the first start).
set -euo pipefail
build=${1:-build/release}
bin=$build/vesper
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/share"
export XDG_CACHE_HOME="$tmp/xdg-cache"
mesa_warm=$(cd "$build" && pwd)/bench-mesa-cache
export MESA_SHADER_CACHE_DIR="$mesa_warm"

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
  traced "start_headless_${scene}" "$bin" --headless --frames 1 --scene "$scene" --data-dir "$tmp/data" --cache-dir "$cache"
done
# An empty music cache: the scene's track is rendered on the music thread (and written) while the
# game goes on; the run's exit waits for it, its first frame does not.
one_cold() { rm -rf "$tmp/cold"; "$@" --cache-dir "$tmp/cold"; }
traced start_headless_Stage4_empty_cache one_cold "$bin" --headless --frames 1 --scene Stage4 --data-dir "$tmp/data"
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
  # A player's very first start: no music cache, no Mesa shader cache, no saves, no settings.
  first_start() {
    rm -rf "$tmp/first"
    mkdir -p "$tmp/first"
    XDG_CONFIG_HOME="$tmp/first/config" XDG_STATE_HOME="$tmp/first/state" \
      XDG_DATA_HOME="$tmp/first/share" XDG_CACHE_HOME="$tmp/first/cache" \
      MESA_SHADER_CACHE_DIR="$tmp/first/cache/mesa_shader_cache" "$@"
  }
  traced startup_window_first_start first_start "$bin" --frames 1
fi
