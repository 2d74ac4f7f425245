#!/usr/bin/env bash
# Regenerates the README's screenshots from headless runs of the release build, so they show the
# game as it is now. Run from the repository root after `./dev run` (or any release build):
#   tools/screenshots/make.sh [BINARY]     writes docs/screenshots/*.png
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/release/vesper}
[ -x "$bin" ] || { echo "make.sh: no game binary at $bin (build with ./dev run first)" >&2; exit 2; }
out=docs/screenshots
mkdir -p "$out"
# Saves, music cache and logs of these runs stay in a temporary folder.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # NAME FRAME ARGS...
  local name=$1 frame=$2
  shift 2
  XDG_STATE_HOME="$tmp/state" "$bin" --headless --data-dir "$tmp/cloud" --cache-dir "$tmp/cache" \
    --screenshot "$out/$name.png" --at "$frame" "$@" \
    >/dev/null 2>"$tmp/log.txt" || { cat "$tmp/log.txt" >&2; exit 1; }
  echo "$out/$name.png"
}
shot login 150 --scene Login
shot stage1 540 --scene Stage1 --input tests/fixtures/stage1_d2.txt --touch
shot stage4 900 --scene Stage4 --input tests/fixtures/stage4_d2.txt --difficulty 2
