#!/usr/bin/env python3
"""Writes the UI's sprites (assets/ui/*.png): the tutorial's hand hints, drawn as a fingertip
that presses (a filled disc in a ring) and one that lets go (the ring alone, with a dot), and
the nut that flies to the counter (an acorn: a round body under a wider flat cap).
White on transparent, so an Image's colour tints them. Needs only the standard library."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
SIZE = 128


def png(path, pixels):
    rows = b"".join(b"\0" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def coverage(d, r0, r1):
    """How much of a pixel at distance d lies in the ring r0..r1 (soft one-pixel edges)."""
    return max(0.0, min(1.0, d - r0 + 0.5, r1 - d + 0.5))


def sprite(filled):
    c = (SIZE - 1) / 2
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            a = coverage(d, 50, 60)
            a = max(a, coverage(d, -1, 38 if filled else 10))
            row += [255, 255, 255, int(round(255 * a))]
        out.append(row)
    return out


def nut():
    c = (SIZE - 1) / 2
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            body = coverage(math.hypot((x - c) / 0.85, y - c - 10), -1, 46)
            cap = coverage(math.hypot((x - c) / 1.2, (y - c + 20) * 2.0), -1, 44)
            stem = 1.0 if abs(x - c) < 5 and 8 <= y < 30 else 0.0
            shade = 150 if cap > 0 or stem > 0 else 255  # the cap darker than the body
            row += [shade, shade, shade, int(round(255 * max(body, cap, stem)))]
        out.append(row)
    return out


def main():
    os.makedirs(ROOT, exist_ok=True)
    png(os.path.join(ROOT, "hand_press.png"), sprite(True))
    png(os.path.join(ROOT, "hand_release.png"), sprite(False))
    png(os.path.join(ROOT, "nut.png"), nut())


if __name__ == "__main__":
    main()
