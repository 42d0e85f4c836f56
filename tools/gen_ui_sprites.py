#!/usr/bin/env python3
"""Writes the UI's sprites (assets/ui/*.png): the tutorial's hand hints, drawn as a fingertip
that presses (a filled disc in a ring) and one that lets go (the ring alone, with a dot),
white on transparent so an Image's colour tints them; and the nut of the nuts counter, in its
own colours (a white Image shows them as drawn). Needs only the standard library."""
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
    """An acorn: a tan body, a dark cap over its top with a stem, and a thin dark outline so
    it reads on a pale sky and on the counter's backing alike."""
    c = (SIZE - 1) / 2
    body, cap, rim, stem = (214, 150, 84), (110, 66, 32), (60, 34, 16), (90, 55, 25)
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # Body: an egg, wider at the top, from y 44 to 120.
            bx, by = (x - c) / 40.0, (y - 80) / 42.0
            body_d = math.hypot(bx, by * (1.0 if by > 0 else 1.15))
            # Cap: a flattened disc from y 26 to 62, a little wider than the body.
            cx, cy = (x - c) / 48.0, (y - 46) / 20.0
            cap_d = math.hypot(cx, cy)
            in_stem = abs(x - c) < 5 and 8 <= y <= 30
            inside = body_d <= 1 or cap_d <= 1 or in_stem
            near = min(body_d, cap_d) <= 1.08 or (abs(x - c) < 8 and 5 <= y <= 32)
            if in_stem:
                r = stem
            elif cap_d <= 1:
                # A few rows of scales: darker bands across the cap.
                r = tuple(int(v * (0.8 if int(y) % 7 < 2 else 1.0)) for v in cap)
            elif body_d <= 1:
                shine = max(0.0, 1 - math.hypot(x - c + 14, y - 74) / 16)
                r = tuple(min(255, int(v + 60 * shine)) for v in body)
            else:
                r = rim
            a = 255 if inside else (255 if near else 0)
            row += [*r, a]
        out.append(row)
    return out


def main():
    os.makedirs(ROOT, exist_ok=True)
    png(os.path.join(ROOT, "hand_press.png"), sprite(True))
    png(os.path.join(ROOT, "hand_release.png"), sprite(False))
    png(os.path.join(ROOT, "nut.png"), nut())


if __name__ == "__main__":
    main()
