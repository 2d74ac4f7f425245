#!/usr/bin/env python3
"""Scales the game's pixel-art icon up by whole pixels for the web manifest (no smoothing).
   tools/web/scale_icon.py IN.png OUT.png SIZE   (SIZE a multiple of the icon's width)"""
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    src, dst, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = open(src, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"scale_icon: {src}: not a PNG")
    parts = list(chunks(data))
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", parts[0][1])
    if depth != 8 or interlace or width != height or size % width:
        sys.exit(f"scale_icon: {src}: needs an 8-bit, square, plain PNG whose side divides {size}")
    bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    rows = unfilter(zlib.decompress(b"".join(b for k, b in parts if k == b"IDAT")), width, height, bpp)
    k = size // width
    out = bytearray()
    for row in rows:
        line = b"".join(bytes(row[x * bpp:(x + 1) * bpp]) * k for x in range(width))
        out += (b"\0" + line) * k
    head = struct.pack(">IIBBBBB", size, size, 8, colour, 0, 0, 0)
    keep = b"".join(chunk(kd, b) for kd, b in parts if kd in (b"PLTE", b"tRNS"))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + keep + \
        chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b"")
    with open(dst + ".tmp", "wb") as f:
        f.write(png)
    import os
    os.replace(dst + ".tmp", dst)


if __name__ == "__main__":
    main()
