#!/usr/bin/env bash
# Resident memory of a windowed game over a long run: stage 4 in a 1440 x 810 window for MINUTES
# of wall time (30 by default), its resident and peak memory read every 10 s, beside a bare SDL2
# GL window's (bench/probe/bare_window.cpp). Prints "figure value" lines for bench/summary.py.
# Needs a display (./dev bench runs it under Xvfb when VESPER_BENCH_LONG=1 is set).
#   bench/window_memory.sh BUILD_DIR [MINUTES]
set -euo pipefail
build=${1:-build/bench}
minutes=${2:-30}
bin=$build/vesper
probe=$build/bench/vesper_probe_bare_window
tmp=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/share"
export XDG_CACHE_HOME="$tmp/xdg-cache"
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$(cd "$build" && pwd)/bench-mesa-cache}"
[ -n "${DISPLAY:-}" ] || { echo "window_memory.sh: no display" >&2; exit 1; }

"$bin" --headless --frames 1 --scene Stage4 --data-dir "$tmp/data" --cache-dir "$tmp/cache" >/dev/null 2>&1
"$bin" --scene Stage4 --data-dir "$tmp/data" --cache-dir "$tmp/cache" >/dev/null 2>&1 &
game=$!
kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$game/status"; }
mb() { awk '{ printf "%.1f\n", $1 / 1024 }' <<<"$1"; }
start=$(date +%s)
peak1=""
while :; do
  sleep 10
  kill -0 "$game" 2>/dev/null || { echo "window_memory.sh: the game ended early" >&2; exit 1; }
  now=$(( $(date +%s) - start ))
  echo "$now s: resident $(mb "$(kb VmRSS)") MB, peak $(mb "$(kb VmHWM)") MB" >&2
  [ -z "$peak1" ] && [ "$now" -ge 60 ] && peak1=$(kb VmHWM) && rss1=$(kb VmRSS)
  [ "$now" -ge $(( minutes * 60 )) ] && break
done
echo "peak_window_Stage4_1min_mb $(mb "$peak1")"
echo "peak_window_Stage4_long_mb $(mb "$(kb VmHWM)")"
echo "resident_window_Stage4_1min_mb $(mb "$rss1")"
echo "resident_window_Stage4_long_mb $(mb "$(kb VmRSS)")"
echo "window_long_minutes $minutes"
/usr/bin/time -f '%M' -o "$tmp/rss" "$probe" 1440 810 300 >/dev/null 2>&1
echo "peak_bare_window_1440x810_long_mb $(mb "$(tail -1 "$tmp/rss")")"
