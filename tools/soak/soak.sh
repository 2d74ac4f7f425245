#!/usr/bin/env bash
# The soak: random input over every scene under the sanitizer build, for MINUTES of game time in
# all, then the kill -9 test of a saving process with many more cycles. Fails on any sanitizer
# report, any error line, a crash or an exit code other than 0, and on memory that keeps growing
# (resident size sampled each second; the last quarter of a run may not exceed the first
# quarter's peak by more than a quarter plus 24 MB).
#   tools/soak/soak.sh MINUTES BUILD_DIR
set -uo pipefail
minutes=${1:?minutes}
build=${2:?build folder}
bin="$build/vesper"
tests="$build/tests/vesper_tests"
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vesper-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/support/ubsan.supp"
export SDL_AUDIODRIVER=dummy

scenes=()
for f in "$root"/assets/scenes/*.json; do scenes+=("$(basename "$f" .json)"); done
frames=$(( minutes * 3600 / ${#scenes[@]} ))
[ "$frames" -lt 600 ] && frames=600
failed=0

# A script of random presses, stick moves and touches, one event every few frames.
random_script() {
    local frames=$1 seed=$2
    awk -v frames="$frames" -v seed="$seed" 'BEGIN {
        srand(seed)
        split("a d w s e space left_shift left_ctrl escape", keys, " ")
        for (f = 1; f < frames; f += 1 + int(rand() * 12)) {
            r = rand()
            if (r < 0.55) {
                k = keys[1 + int(rand() * 9)]; gsub("_", " ", k)
                printf "@%d key %s %s\n", f, k, (rand() < 0.5 ? "down" : "up")
            } else if (r < 0.75) {
                printf "@%d stick %.2f %.2f\n", f, rand() * 2 - 1, rand() * 2 - 1
            } else {
                x = int(rand() * 480); y = int(rand() * 270)
                printf "@%d touch %d %d down\n@%d touch %d %d up\n", f, x, y, f + 1 + int(rand() * 20), x, y
            }
        }
    }'
}

run_scene() {
    local scene=$1 seed=$2
    local script="$work/$scene.txt" log="$work/$scene.log" rss="$work/$scene.rss"
    random_script "$frames" "$seed" > "$script"
    mkdir -p "$work/data-$scene"
    "$bin" --headless --scene "$scene" --seed "$seed" --frames "$frames" --input "$script" \
        --data-dir "$work/data-$scene" >/dev/null 2>"$log" &
    local pid=$!
    : > "$rss"
    while kill -0 "$pid" 2>/dev/null; do
        awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null >> "$rss"
        sleep 1
    done
    wait "$pid"
    local code=$?
    local why=""
    [ "$code" -ne 0 ] && why="exit code $code"
    if grep -qE '^error:|runtime error|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer' "$log"; then
        why="${why:+$why, }$(grep -m1 -E '^error:|runtime error|Sanitizer' "$log")"
    fi
    local growth
    growth=$(awk '{ v[NR] = $1 } END {
        if (NR < 8) { print "ok"; exit }
        q = int(NR / 4); first = 0; last = 0
        for (i = 1; i <= q; i++) if (v[i] > first) first = v[i]
        for (i = NR - q + 1; i <= NR; i++) if (v[i] > last) last = v[i]
        if (last > first * 1.25 + 24576) printf "memory grew from %d kB to %d kB\n", first, last; else print "ok"
    }' "$rss")
    [ "$growth" != "ok" ] && why="${why:+$why, }$growth"
    if [ -n "$why" ]; then
        echo "soak: $scene (seed $seed, $frames frames): $why" >&2
        cp "$script" "$root/build/soak-$scene-$seed.txt" 2>/dev/null && echo "soak:   input kept in build/soak-$scene-$seed.txt" >&2
        return 1
    fi
    echo "soak: $scene ok ($frames frames, seed $seed)"
}

seed=$(( $(date +%s) % 100000 ))
for scene in "${scenes[@]}"; do
    run_scene "$scene" "$seed" || failed=1
    seed=$(( seed + 1 ))
done

cycles=$(( minutes * 40 ))
[ "$cycles" -lt 200 ] && cycles=200
if VESPER_KILL_CYCLES=$cycles VESPER_TEST=1 "$tests" --gtest_filter='SaveKill.*' >"$work/kill.log" 2>&1; then
    echo "soak: $cycles kills of a saving process lost nothing"
else
    tail -20 "$work/kill.log" >&2
    echo "soak: the kill -9 test failed" >&2
    failed=1
fi
exit $failed
