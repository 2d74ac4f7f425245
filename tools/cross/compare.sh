#!/usr/bin/env bash
# Runs every committed hard clear and both art generators with an x86-64 build and an aarch64 build
# (under qemu-user) and compares what they leave byte for byte: each clear's final state dump
# (every object's fields, the lap time among them) and every generated file. Prints one table and
# fails on any difference, naming the fields or files that differ.
#   tools/cross/compare.sh X86_BUILD_DIR ARM_BUILD_DIR [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
x86=$1 arm=$2 out=${3:-build/cross-compare}
rm -rf "$out"
mkdir -p "$out"
qemu=(qemu-aarch64 -L /)

# What a player's machine could add is kept out: settings, saves, logs and caches are fresh.
run_env() {
  local home=$1
  shift
  env -u LC_ALL -u LC_NUMERIC LANG=C SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 HOME="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
    XDG_CACHE_HOME="$home/cache" "$@"
}

# One job per program run, at most JOBS at once (qemu runs take most of the time).
pids=()
launch() { "$@" & pids+=($!); while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-2}" ]; do wait -n || true; done; }

clear_run() {
  local arch=$1 stage=$2
  local fixture=tests/fixtures/stage${stage}_d3.txt dir=$out/$arch/stage$stage
  mkdir -p "$dir"
  local last end
  last=$(grep -o '^@[0-9]*' "$fixture" | tr -d @ | sort -n | tail -1)
  end=$((last + 600))
  local bin=("$x86/vesper")
  [ "$arch" = aarch64 ] && bin=("${qemu[@]}" "$arm/vesper")
  run_env "$dir/home" "${bin[@]}" --headless --scene "Stage$stage" --difficulty 3 \
    --data-dir "$dir/home/cloud" --input "$fixture" --frames $((end + 1)) --dump-at "$end" \
    >"$dir/out.txt" 2>"$dir/log.txt" || echo "exit $?" >>"$dir/log.txt"
  grep '^{"frame"' "$dir/out.txt" >"$dir/dump.json" || true
}

art_run() {
  local arch=$1 tool=$2 dir=$out/$1/$2
  mkdir -p "$dir/out"
  local bin=("$x86/$tool")
  [ "$arch" = aarch64 ] && bin=("${qemu[@]}" "$arm/$tool")
  "${bin[@]}" "$dir/out" >"$dir/log.txt" 2>&1 || echo "exit $?" >>"$dir/log.txt"
}

stages=()
for f in tests/fixtures/stage[0-9]_d3.txt; do s=${f#*stage}; stages+=("${s%%_*}"); done
start=$(date +%s)
for arch in aarch64 x86_64; do
  for s in "${stages[@]}"; do launch clear_run "$arch" "$s"; done
  for t in gen_sprites gen_tiles; do launch art_run "$arch" "$t"; done
done
wait
seconds=$(($(date +%s) - start))

python3 - "$out" "$seconds" "${stages[@]}" <<'PY'
import hashlib, json, os, sys

out, seconds, stages = sys.argv[1], sys.argv[2], sys.argv[3:]

def lap(dump):
    for o in dump.get("objects", []):
        gm = o.get("components", {}).get("GameManager")
        if gm and "LapTime" in gm:
            return gm["LapTime"]
    return None

def by_path(dump):
    """The dump with its objects keyed by their paths, so a difference names the object."""
    objects = {}
    for o in dump.get("objects", []):
        key, n = o["path"], 2
        while key in objects:
            key, n = "%s#%d" % (o["path"], n), n + 1
        objects[key] = o
    return dict(dump, objects=objects)

def flat(value, path, into):
    if isinstance(value, dict):
        for k, v in value.items(): flat(v, path + "." + k if path else k, into)
    elif isinstance(value, list):
        for i, v in enumerate(value): flat(v, "%s[%d]" % (path, i), into)
    else:
        into[path] = value

rows, failed, notes = [], 0, []
for s in stages:
    got = {}
    for arch in ("x86_64", "aarch64"):
        d = os.path.join(out, arch, "stage" + s)
        text = open(os.path.join(d, "dump.json"), "rb").read()
        got[arch] = text
        if not text:
            notes.append("stage %s on %s left no dump: see %s/log.txt" % (s, arch, d))
    same = got["x86_64"] == got["aarch64"] and got["x86_64"] != b""
    laps = []
    for arch in ("x86_64", "aarch64"):
        try:
            laps.append("%.3f s" % lap(json.loads(got[arch])))
        except Exception:
            laps.append("-")
    if not same and got["x86_64"] and got["aarch64"]:
        a, b = {}, {}
        flat(by_path(json.loads(got["x86_64"])), "", a)
        flat(by_path(json.loads(got["aarch64"])), "", b)
        diff = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
        notes.append("stage %s: %d fields differ, first %s" % (s, len(diff), "; ".join(
            "%s %r vs %r" % (k, a.get(k), b.get(k)) for k in diff[:5])))
    digest = hashlib.sha256(got["x86_64"]).hexdigest()[:12]
    rows.append(("stage %s hard clear" % s, "%d B, lap %s" % (len(got["x86_64"]), laps[0]),
                 "%d B, lap %s" % (len(got["aarch64"]), laps[1]), digest,
                 "same" if same else "DIFFERENT"))
    failed += not same

for tool in ("gen_sprites", "gen_tiles"):
    files = {}
    for arch in ("x86_64", "aarch64"):
        root = os.path.join(out, arch, tool, "out")
        m = {}
        for dirpath, _, names in os.walk(root):
            for n in names:
                p = os.path.join(dirpath, n)
                m[os.path.relpath(p, root)] = open(p, "rb").read()
        files[arch] = m
    a, b = files["x86_64"], files["aarch64"]
    diff = sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k))
    same = not diff and bool(a)
    if diff:
        notes.append("%s: %d files differ: %s" % (tool, len(diff), ", ".join(diff[:8])))
    if not a:
        notes.append("%s wrote nothing on x86_64" % tool)
    whole = hashlib.sha256(b"".join(k.encode() + a[k] for k in sorted(a))).hexdigest()[:12]
    rows.append(("%s output" % tool, "%d files, %d B" % (len(a), sum(map(len, a.values()))),
                 "%d files, %d B" % (len(b), sum(map(len, b.values()))), whole,
                 "same" if same else "DIFFERENT"))
    failed += not same

head = ("what", "x86-64", "aarch64 (qemu-user)", "sha256", "byte for byte")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows: print(line(r))
for n in notes: print("  " + n)
print("both builds ran in %s s" % seconds)
print("cross: %d passed, %d failed" % (len(rows) - failed, failed))
sys.exit(1 if failed else 0)
PY
