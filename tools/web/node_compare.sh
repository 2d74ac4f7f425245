#!/usr/bin/env bash
# Plays every committed hard clear headless with the node build (build/web-node) and with a
# desktop build, and compares the state dumps at the end, byte for byte.
#   tools/web/node_compare.sh [DESKTOP_BUILD_DIR] [OUT]   (default build/release, build/web-compare)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build/release} out=${2:-build/web-compare}
rm -rf "$out"
mkdir -p "$out"
run() {
  local home=$1
  shift
  env -u LC_ALL -u LC_NUMERIC LANG=C SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 HOME="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
    XDG_CACHE_HOME="$home/cache" "$@"
}
one() {
  local kind=$1 fixture=$2 stage=$3 dir=$out/$1/stage$3 bin
  mkdir -p "$dir/home"
  local last end
  last=$(grep -o '^@[0-9]*' "$fixture" | tr -d @ | sort -n | tail -1)
  end=$((last + 600))
  if [ "$kind" = node ]; then bin=(node --no-experimental-fetch build/web-node/vesper.js --assets assets)
  else bin=("$native/vesper"); fi
  run "$PWD/$dir/home" "${bin[@]}" --headless --scene "Stage$stage" --difficulty 3 \
    --data-dir "$PWD/$dir/home/cloud" --cache-dir "$PWD/$dir/home/cache" --input "$fixture" \
    --frames $((end + 1)) --dump-at "$end" >"$dir/out.txt" 2>"$dir/log.txt" ||
    echo "exit $?" >>"$dir/log.txt"
  grep '^{"frame"' "$dir/out.txt" >"$dir/dump.json" || true
}
start=$(date +%s)
for f in tests/fixtures/stage[0-9]_d3.txt; do
  s=${f#*stage}
  s=${s%%_*}
  one node "$f" "$s" &
  one native "$f" "$s" &
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-4}" ]; do wait -n || true; done
done
wait
fails=0 passes=0
for d in "$out"/node/stage*; do
  s=${d##*/}
  lap=$(python3 -c 'import json,sys
d=json.load(open(sys.argv[1]))
print(next((o["components"]["GameManager"].get("LapTime") for o in d["objects"] if "GameManager" in o.get("components",{})), "none"))' "$d/dump.json" 2>/dev/null || echo none)
  if [ -s "$d/dump.json" ] && cmp -s "$d/dump.json" "$out/native/$s/dump.json"; then
    echo "$s: same dump ($(wc -c <"$d/dump.json") bytes), lap time $lap"
    passes=$((passes + 1))
  else
    echo "$s: DIFFERENT (see $d and $out/native/$s)"
    fails=$((fails + 1))
  fi
done
echo "node against $native: $passes passed, $fails failed in $(($(date +%s) - start)) s"
[ "$fails" -eq 0 ]
