#!/usr/bin/env bash
# Peak resident memory: headless runs of the start screen and of stage 4's scripted clear, a
# 30-minute headless stage 4 (the music loops on) against a 1-minute one, and, with a display, the
# game's window beside a bare SDL2 GL window of the same size (bench/probe/bare_window.cpp) and
# one of 1920 x 1080 (windowed figures: the median of 3 runs): the start screen, and the player's
# road at the login's 60 fps (sign-in, the lobby, the portal, stage 1 cleared, back to the lobby:
# tests/fixtures/lobby_road_clear.txt). Prints "figure value" lines for bench/summary.py.
# bench/window_memory.sh follows a window over half an hour. Settings, logs, saves and caches go to
# a temporary folder (removed at the end), never the user's.
#   bench/memory.sh BUILD_DIR        (the bench build: vesper and vesper_probe_bare_window)
set -euo pipefail
build=${1:-build/bench}
bin=$build/vesper
probe=$build/bench/vesper_probe_bare_window
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cache="$tmp/cache"
export XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/share"
export XDG_CACHE_HOME="$tmp/xdg-cache"
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$(cd "$build" && pwd)/bench-mesa-cache}"

peak_mb() {  # peak resident MB of the command
  /usr/bin/time -f '%M' -o "$tmp/rss" "$@" >/dev/null 2>&1
  awk '{ printf "%.1f\n", $1 / 1024 }' < <(tail -1 "$tmp/rss")
}

median3_mb() {  # median of 3 runs' peaks: a window's peak moves by a few MB from run to run
  local a b c
  a=$(peak_mb "$@"); b=$(peak_mb "$@"); c=$(peak_mb "$@")
  printf '%s\n' "$a" "$b" "$c" | sort -n | sed -n 2p
}

# Warm the music cache with every track the measured runs play (the stage 4 clear ends on another
# track than it starts with; the road plays the login's, the lobby's and stage 1's): a first
# render peaks at about 100 MB for a moment on the music thread (docs/performance.md, "Music").
"$bin" --headless --frames 2800 --scene Stage4 --difficulty 2 --input "$src/tests/fixtures/stage4_d2.txt" --data-dir "$tmp/warm" --cache-dir "$cache" >/dev/null 2>&1
"$bin" --headless --frames 3400 --input "$src/tests/fixtures/lobby_road_clear.txt" --data-dir "$tmp/warm2" --cache-dir "$cache" >/dev/null 2>&1
"$bin" --headless --frames 2800 --scene Stage4 --difficulty 2 --input "$src/tests/fixtures/stage4_d2.txt" --data-dir "$tmp/warm" --cache-dir "$cache" >/dev/null 2>&1
echo "peak_headless_Login_mb $(peak_mb "$bin" --headless --frames 60 --scene Login --data-dir "$tmp/data" --cache-dir "$cache")"
echo "peak_headless_Stage4_clear_mb $(peak_mb "$bin" --headless --frames 2800 --scene Stage4 --difficulty 2 --input "$src/tests/fixtures/stage4_d2.txt" --data-dir "$tmp/data" --cache-dir "$cache")"
echo "peak_headless_Stage4_1min_mb $(peak_mb "$bin" --headless --frames 3600 --scene Stage4 --data-dir "$tmp/data" --cache-dir "$cache")"
echo "peak_headless_Stage4_30min_mb $(peak_mb "$bin" --headless --frames 108000 --scene Stage4 --data-dir "$tmp/data" --cache-dir "$cache")"
if [ -n "${DISPLAY:-}" ]; then
  echo "peak_window_Login_mb $(median3_mb "$bin" --frames 300 --scene Login --data-dir "$tmp/data" --cache-dir "$cache")"
  echo "peak_window_road_mb $(median3_mb "$bin" --frames 3400 --input "$src/tests/fixtures/lobby_road_clear.txt" --data-dir "$tmp/road" --cache-dir "$cache")"
  echo "peak_bare_window_1440x810_mb $(median3_mb "$probe" 1440 810 300)"
  echo "peak_bare_window_1920x1080_mb $(median3_mb "$probe" 1920 1080 300)"
  # The same window drawing one textured quad a frame: what llvmpipe's shader compiler costs.
  echo "peak_quad_window_1440x810_mb $(median3_mb "$probe" 1440 810 300 quad)"
fi
