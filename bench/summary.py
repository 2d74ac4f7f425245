#!/usr/bin/env python3
"""The ./dev bench summary: one line per figure with its goal beside it.

    bench/summary.py RESULTS_DIR

reads RESULTS_DIR/*.json (Google Benchmark's --benchmark_out) and RESULTS_DIR/*.txt ("figure value"
lines from bench/startup.sh and bench/memory.sh).
"""
import glob
import json
import os
import sys

results = sys.argv[1] if len(sys.argv) > 1 else "build/bench/results"
figures = {}
for path in glob.glob(os.path.join(results, "*.txt")):
    for line in open(path):
        parts = line.split()
        if len(parts) == 2:
            try:
                figures[parts[0]] = float(parts[1])
            except ValueError:
                pass
bench = {}
for path in glob.glob(os.path.join(results, "*.json")):
    try:
        data = json.load(open(path))
    except (OSError, ValueError):
        continue
    for b in data.get("benchmarks", []):
        bench[b["name"].split("/iterations")[0].split("/manual_time")[0]] = b


def unit_us(b):
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


rows = []  # (figure, value text, goal text, ok or None)


def row(name, value, goal, ok):
    rows.append((name, value, goal, ok))


def fig(key, name, goal, limit, unit):
    if key in figures:
        v = figures[key]
        row(name, f"{v:g} {unit}", goal, None if limit is None else v <= limit)


fig("start_headless_Login_frame_ms", "start-up to the end of the first frame, headless, start screen",
    "<= 150 ms", 150, "ms")
fig("start_headless_Stage4_frame_ms", "  the same, stage 4", "<= 150 ms", 150, "ms")


def ratio_row(name, key, base_key, base_name, limit):
    v, b = figures.get(key), figures.get(base_key)
    if v is not None and b:
        row(name, f"{v:g} ms = {v / b:.2f} x {base_name} ({b:g} ms)", f"<= {limit:g} x",
            v / b <= limit)


ratio_row("  the same, stage 4, empty music cache (the first start's headless part)",
          "start_headless_Stage4_empty_cache_frame_ms", "start_headless_Stage4_frame_ms",
          "the warm start", 1.5)
# Windowed starts: to the first frame swapped onto the screen, beside the bare window's.
shown, bare_shown = figures.get("startup_window_Login_shown_ms"), figures.get("startup_bare_shown_ms")
if shown is not None:
    beside = f" (bare window {bare_shown:g} ms)" if bare_shown is not None else ""
    row(f"start-up to the first frame shown, window 1440x810, start screen{beside}",
        f"{shown:g} ms", "<= 250 ms", shown <= 250)
steps = [(s, figures.get(f"startup_window_Login_{s}_ms"))
         for s in ("world", "window", "gpu", "scene", "frame", "shown")]
if all(v is not None for _, v in steps):
    parts, before = [], 0.0
    for s, v in steps:
        parts.append(f"{s} {v - before:.0f}")
        before = v
    row("  where it goes (ms per step, medians)", ", ".join(parts), "(reference)", None)
fig("startup_window_Login_empty_mesa_cache_shown_ms",
    "  the same with Mesa's shader cache empty (once per machine and driver)", "(reference)", None,
    "ms")
bare_window = figures.get("startup_bare_window_ms")
if bare_window is not None and bare_shown is not None:
    row("  bare window: window and GL context, then its first frame",
        f"{bare_window:.0f} + {bare_shown - bare_window:.0f} ms", "(yardstick)", None)
quad_window, quad_shown = figures.get("startup_quad_window_ms"), figures.get("startup_quad_shown_ms")
if quad_window is not None and quad_shown is not None:
    row("  the bare window drawing one textured quad", f"{quad_window:.0f} + {quad_shown - quad_window:.0f} ms",
        "(yardstick)", None)
ratio_row("a player's first start (every cache empty) to the first frame shown",
          "startup_window_first_start_shown_ms", "startup_window_Login_shown_ms", "the warm start",
          1.5)
ratio_row("  the same against the bare window drawing one textured quad",
          "startup_window_first_start_shown_ms", "startup_quad_shown_ms", "the quad's", 2.0)
for key, name in (("startup_window_Login_exit_ms", "the same run of one frame, to its exit"),
                  ("startup_bare_exit_ms", "the bare window's run of one frame, to its exit")):
    fig(key, "  " + name, "(reference)", None, "ms")
fig("peak_headless_Login_mb", "peak memory, headless, start screen", "<= 40 MB", 40, "MB")
fig("peak_headless_Stage4_clear_mb", "peak memory, headless, stage 4 clear", "<= 40 MB", 40, "MB")
if "peak_headless_Stage4_30min_mb" in figures and "peak_headless_Stage4_1min_mb" in figures:
    a, b = figures["peak_headless_Stage4_1min_mb"], figures["peak_headless_Stage4_30min_mb"]
    row("peak memory, headless stage 4, 1 min -> 30 min", f"{a:g} -> {b:g} MB", "flat (+1 MB)",
        b - a <= 1.0)
bare = figures.get("peak_bare_window_1440x810_mb")
quad = figures.get("peak_quad_window_1440x810_mb")
for key, name in (("peak_window_Login_mb", "start screen"),
                  ("peak_window_road_mb", "the player's road at 60 fps")):
    if key in figures and bare:
        v = figures[key]
        beside = f", +{v - quad:.1f} over one quad's" if quad else ""
        row(f"peak memory, window 1440x810, {name} (bare window {bare:g} MB)",
            f"{v:g} MB (+{v - bare:.1f}{beside})", "<= bare + 20 MB", v - bare <= 20)
if quad and bare:
    row("  the bare window drawing one textured quad a frame", f"{quad:g} MB (+{quad - bare:.1f})",
        "(yardstick)", None)
if "peak_window_Stage4_long_mb" in figures and "peak_window_Stage4_1min_mb" in figures:
    a, b = figures["peak_window_Stage4_1min_mb"], figures["peak_window_Stage4_long_mb"]
    ra, rb = figures.get("resident_window_Stage4_1min_mb"), figures.get("resident_window_Stage4_long_mb")
    minutes = figures.get("window_long_minutes", 30)
    resident = f", resident {ra:g} -> {rb:g}" if ra is not None and rb is not None else ""
    row(f"peak memory, window, stage 4, 1 min -> {minutes:g} min (wall time)",
        f"{a:g} -> {b:g} MB{resident}", "flat (+1 MB)", b - a <= 1.0)
fig("peak_bare_window_1920x1080_mb", "peak memory, bare SDL2 GL window 1920x1080", "(yardstick)",
    None, "MB")

for name, b in sorted(bench.items()):
    if "error_message" in b:
        row(name, "skipped: " + b["error_message"], "", False)
        continue
    if name.startswith("BM_StageClear/"):
        stage = name.split("/")[1]
        row(f"{stage} frame wall time (simulation + draw list)", f"{unit_us(b):.0f} us",
            "(reference)", None)
        row(f"{stage} allocations per frame (after a warm pass)",
            f"{b['allocs/frame']:.3f} ({b['allocating frames']:.0f} of {b['frames']:.0f} frames)",
            "0", b["allocs/frame"] == 0)
        row(f"{stage} worst frame while running", f"{b['worst frame ms']:.1f} ms", "<= 16.7 ms",
            b["worst frame ms"] <= 16.7)
        row(f"{stage} worst frame at the win (full save)", f"{b['win frame ms']:.1f} ms",
            "<= 16.7 ms", b["win frame ms"] <= 16.7)
        row(f"{stage} hero moved (clear replayed)", f"{b['hero moved']:.0f} units", "> 20",
            b["hero moved"] > 20)
    elif name.startswith("BM_StageFirstPlay/"):
        stage = name.split("/")[1]
        row(f"{stage} first play: first frame against the median frame",
            f"{b['first / median']:.2f} x ({b['first frame ms']:.2f} / {b['median frame ms']:.2f} ms)",
            "<= 3 x", b["first / median"] <= 3)
        if "first / median cpu" in b:
            row(f"  the same in the main thread's CPU time",
                f"{b['first / median cpu']:.2f} x ({b['first cpu ms']:.2f} / {b['median cpu ms']:.2f} ms)",
                "<= 3 x", b["first / median cpu"] <= 3)
        row(f"{stage} first play: allocations after the first frame (its starts "
            f"{b.get('start allocs', 0):.0f}, the win board's frame {b.get('win allocs', 0):.0f})",
            f"{b['allocs']:.0f} in {b['allocating frames']:.0f} of {b['frames']:.0f} frames",
            "0", b["allocs"] == 0)
    elif name.startswith("BM_PhysicsStepStage/"):
        row(f"{name.split('/')[1]} physics step ({b['bodies']:.0f} bodies)",
            f"{unit_us(b):.0f} us", "(reference)", None)
    elif name == "BM_PhysicsStepSyntheticHeavy":
        row("physics step, synthetic heavy world", f"{unit_us(b):.0f} us", "(reference)", None)
    elif name.startswith("BM_RenderStage/"):
        row(f"{name.split('/')[1]} drawn at {b['drawable w']:.0f}x{b['drawable h']:.0f}",
            f"{unit_us(b) / 1000:.2f} ms, {b['draw calls']:.1f} draw calls",
            "<= 16.7 ms", unit_us(b) / 1000 <= 16.7)
        row(f"{name.split('/')[1]} drawing allocations per frame (first pass; ours)",
            f"{b['allocs/frame']:.3f} (with the GL driver's {b['all allocs/frame']:.0f})",
            "(reference)", None)
    elif name.endswith("Restart/iterations:20"):
        stage = name[3:].split("Restart")[0]
        row(f"{stage} restart key: press, reload and the first frame", f"{unit_us(b) / 1000:.2f} ms",
            "<= 100 ms", unit_us(b) / 1000 <= 100)
    elif name in ("BM_StageBackgroundPan", "BM_LoginBackgroundPan"):
        row(f"{name[3:]}: scene objects at 1 -> 10 min (live sprites)",
            f"{b['objects at 1 min']:.0f} -> {b['objects at 10 min']:.0f} "
            f"({b['sprites at 1 min']:.0f} -> {b['sprites at 10 min']:.0f})", "flat",
            b["objects at 10 min"] <= b["objects at 1 min"])
        row(f"{name[3:]} frame", f"{unit_us(b):.1f} us, {b['allocs/frame']:.3f} allocs",
            "0 allocs", b["allocs/frame"] == 0)

heard, unheard = bench.get("BM_HeadlessFrame/heard"), bench.get("BM_HeadlessFrame/unheard")
if heard and unheard and "error_message" not in heard and "error_message" not in unheard:
    r = unit_us(heard) / unit_us(unheard)
    row("headless frame, stage 1 clear: mixed (as before) against unheard",
        f"{unit_us(heard):.0f} / {unit_us(unheard):.0f} us = {r:.2f} x", ">= 1.4 x", r >= 1.4)
music = os.path.join(results, "..", "bench-music-cache")
if os.path.isdir(music):
    files = [f for f in os.listdir(music) if os.path.isfile(os.path.join(music, f))]
    total = sum(os.path.getsize(os.path.join(music, f)) for f in files) / 1e6
    row(f"music cache, every track the stages play ({len(files)} files)", f"{total:.1f} MB",
        "<= 10 MB", total <= 10)

width = max((len(r[0]) for r in rows), default=10)
vw = max((len(r[1]) for r in rows), default=10)
gw = max((len(r[2]) for r in rows), default=4)
print(f"{'figure':<{width}}  {'value':<{vw}}  {'goal':<{gw}}  met")
for name, value, goal, ok in rows:
    mark = "" if ok is None else ("yes" if ok else "NO")
    print(f"{name:<{width}}  {value:<{vw}}  {goal:<{gw}}  {mark}")
try:
    # Timings move with what else the machine runs: the load goes with the figures.
    print("load average while summarising:", open("/proc/loadavg").read().split()[0],
          f"on {os.cpu_count()} CPUs")
except OSError:
    pass
