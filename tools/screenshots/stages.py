#!/usr/bin/env python3
"""Draws docs/screenshots/stages.png: the six stages side by side, one row a stage, each shown at
its start, middle and end along a hard-difficulty clear (tests/fixtures/stageN_d3.txt), at 1x.
Run from the repository root after a release build:
    tools/screenshots/stages.py [BINARY]
Only the standard library: the PNGs are decoded and encoded here (8-bit RGB/RGBA, no interlace).
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

GAP = 2
BACK = (20, 12, 34)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA PNGs are read")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j:j + 3]) for j in range(0, stride, bpp))
        rows[-1] = b"".join(rows[-1])
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + r for r in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(out)
    os.replace(tmp, path)


def clear_frame(n):
    """The frame of stage n's hard clear: the lap starts at frame 180 after the countdown, and the
    stage's author time is that clear's lap time (a clear file may go on pressing keys after it)."""
    stages = json.load(open("assets/config/stages.json"))
    return 180 + int(stages[f"Stage{n}"]["AuthorTime"] * 60)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/vesper"
    if not os.access(binary, os.X_OK):
        sys.exit(f"stages.py: no game binary at {binary} (build with ./dev run first)")
    sheet = []
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, XDG_STATE_HOME=os.path.join(tmp, "state"))
        for n in range(1, 7):
            fixture = f"tests/fixtures/stage{n}_d3.txt"
            end = clear_frame(n)
            row = []
            for frame in (60, end // 2, max(60, end - 20)):
                shot = os.path.join(tmp, f"s{n}_{frame}.png")
                run = subprocess.run(
                    [binary, "--headless", "--scene", f"Stage{n}", "--input", fixture,
                     "--difficulty", "3", "--data-dir", os.path.join(tmp, "cloud"),
                     "--cache-dir", os.path.join(tmp, "cache"), "--screenshot", shot,
                     "--at", str(frame)], env=env, capture_output=True, text=True)
                if run.returncode != 0 or not os.path.exists(shot):
                    sys.exit(f"stages.py: Stage{n} at frame {frame} failed: {run.stderr.strip()}")
                row.append(read_png(shot))
            sheet.append(row)
    w, h = sheet[0][0][0], sheet[0][0][1]
    cols, total_w = 3, 3 * w + 4 * GAP
    back = bytes(BACK) * total_w
    out = [back] * GAP
    for row in sheet:
        for y in range(h):
            line = bytes(BACK) * GAP
            for img in row:
                line += img[2][y] + bytes(BACK) * GAP
            out.append(line)
        out += [back] * GAP
    path = "docs/screenshots/stages.png"
    write_png(path, total_w, len(out), out)
    print(path)


if __name__ == "__main__":
    main()
