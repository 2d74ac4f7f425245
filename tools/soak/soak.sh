#!/usr/bin/env bash
# The soak: random input over every scene under the sanitizer build, for MINUTES of game time in
# all, then the kill -9 probes of saving processes with many more cycles. Fails on any sanitizer
# report, any error line, a crash or an exit code other than 0, a run that ends before its last
# frame (unless the game's own QUIT was pressed: the scene then plays on from there in a new run),
# on memory that keeps growing (resident size sampled about 200 times a second; the peak late in a
# run may not exceed the peak early in it by more than a quarter plus 24 MB), and on any
# save group a kill leaves torn. Every run gets its own XDG folders: the developer's settings,
# saves, logs and music cache are never touched.
#   tools/soak/soak.sh MINUTES BUILD_DIR
set -uo pipefail
minutes=${1:?minutes}
build=${2:?build folder}
bin="$build/vesper"
tests="$build/tests/vesper_tests"
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vesper-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/support/ubsan.supp"
export SDL_AUDIODRIVER=dummy
# llvmpipe draws on the calling thread: its raster threads outlive every context, and the leak
# check at exit, which stops and reads every thread, now and then crashes on one of them.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export XDG_CONFIG_HOME="$work/xdg/config" XDG_DATA_HOME="$work/xdg/data"
export XDG_STATE_HOME="$work/xdg/state" XDG_CACHE_HOME="$work/xdg/cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"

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

# Resident memory of process $1 in kB, about 200 times a second until it ends (read with shell
# built-ins, so sampling costs the run next to nothing), so even a run of a few tenths of a second
# gets its growth check.
sample_rss() {
    local pid=$1 key value rest
    while kill -0 "$pid" 2>/dev/null; do
        while read -r key value rest; do
            [ "$key" = "VmRSS:" ] && { echo "$value"; break; }
        done < "/proc/$pid/status" 2>/dev/null
        sleep 0.005
    done
}

# One headless run of FRAMES frames from SEED; sets code, quit_at ('' when it played to the end)
# and appends to the run's log and memory samples.
play() {
    local scene=$1 seed=$2 frames=$3 script=$4 log=$5 rss=$6
    local out="$work/$scene.out" part="$work/$scene.part.log"
    "$bin" --headless --scene "$scene" --seed "$seed" --frames "$frames" --input "$script" \
        --dump-at $(( frames - 1 )) --data-dir "$work/data-$scene" >"$out" 2>"$part" &
    local pid=$!
    sample_rss "$pid" >> "$rss"
    wait "$pid"
    code=$?
    cat "$part" >> "$log"
    quit_at=""
    if ! grep -q '^{"frame":' "$out"; then
        quit_at=$(sed -n 's/^info: quit at frame \([0-9]*\) (the game asked to quit)$/\1/p' "$part" | head -1)
        [ -z "$quit_at" ] && quit_at=none
    fi
    rm -f "$out"
}

run_scene() {
    local scene=$1 seed=$2
    local script="$work/$scene.txt" log="$work/$scene.log" rss="$work/$scene.rss"
    mkdir -p "$work/data-$scene"
    : > "$rss"
    : > "$log"
    local left=$frames why="" runs=0 quits=0
    while [ "$left" -gt 0 ] && [ -z "$why" ]; do
        random_script "$left" "$seed" > "$script"
        play "$scene" "$seed" "$left" "$script" "$log" "$rss"
        runs=$(( runs + 1 ))
        [ "$code" -ne 0 ] && why="exit code $code"
        if [ -z "$why" ] && [ -n "$quit_at" ]; then
            if [ "$quit_at" = none ]; then
                why="ended before its last frame without a quit"
            elif [ "$runs" -ge 8 ]; then
                why="the options menu's QUIT ended it $runs times"
            else
                # The random presses found the game's own QUIT: play the rest in a new run.
                quits=$(( quits + 1 ))
                left=$(( left - quit_at - 1 ))
                seed=$(( seed + 7919 ))
                continue
            fi
        fi
        left=0
    done
    if grep -qE '^error:|runtime error|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer' "$log"; then
        why="${why:+$why, }$(grep -m1 -E '^error:|runtime error|Sanitizer' "$log")"
    fi
    local growth
    # Start-up (loading, first music renders) and exit (the leak check) are left out: the peak
    # between 30 % and 50 % of the samples is the base, the peak between 60 % and 80 % the end.
    growth=$(awk '{ v[NR] = $1 } END {
        if (NR < 20) { printf "only %d memory samples\n", NR; exit }
        first = 0; last = 0
        for (i = int(NR * 0.3) + 1; i <= int(NR * 0.5); i++) if (v[i] > first) first = v[i]
        for (i = int(NR * 0.6) + 1; i <= int(NR * 0.8); i++) if (v[i] > last) last = v[i]
        if (last > first * 1.25 + 24576) printf "memory grew from %d kB to %d kB\n", first, last; else print "ok"
    }' "$rss")
    [ "$growth" != "ok" ] && why="${why:+$why, }$growth"
    if [ -n "$why" ]; then
        echo "soak: $scene (seed $seed, $frames frames): $why" >&2
        cp "$script" "$root/build/soak-$scene-$seed.txt" 2>/dev/null && echo "soak:   input kept in build/soak-$scene-$seed.txt" >&2
        return 1
    fi
    local note=""
    [ "$quits" -gt 0 ] && note=", $quits quits by the options menu played on"
    echo "soak: $scene ok ($frames frames, seed $seed, $(wc -l < "$rss") memory samples$note)"
}

seed=$(( $(date +%s) % 100000 ))
for scene in "${scenes[@]}"; do
    run_scene "$scene" "$seed" || failed=1
    seed=$(( seed + 1 ))
done

cycles=$(( minutes * 40 ))
[ "$cycles" -lt 300 ] && cycles=300
if VESPER_KILL_CYCLES=$cycles VESPER_TEST=1 "$tests" --gtest_filter='SaveKill.*' >"$work/kill.log" 2>&1; then
    echo "soak: $cycles kills of a process saving single values, and as many inside save groups, lost nothing"
    grep '^SaveKill: ' "$work/kill.log" | sed 's/^SaveKill: /soak: /'
else
    grep -E '^SaveKill: |Failure|torn group' "$work/kill.log" | head -20 >&2
    tail -5 "$work/kill.log" >&2
    echo "soak: the kill -9 probes failed" >&2
    failed=1
fi
exit $failed
