#!/usr/bin/python3
"""Draws the shipped Style background tiles (seamless PNG tiles) into
resources/data/HTMLFiles/backgrnd/. Python standard library only; the output is committed.

Run from the repository root: tools/make_backgrounds.py
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "data",
                   "HTMLFiles", "backgrnd")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))),
                           max(0, min(255, int(b)))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class TileNoise:
    """Value noise that wraps around a tile of size x size pixels."""

    def __init__(self, seed, size, cells):
        rnd = random.Random(seed)
        self.size, self.cells = size, cells
        self.grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def __call__(self, x, y):
        fx = x * self.cells / self.size
        fy = y * self.cells / self.size
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        c = self.cells
        g = self.grid
        a = g[y0 % c][x0 % c] * (1 - tx) + g[y0 % c][(x0 + 1) % c] * tx
        b = g[(y0 + 1) % c][x0 % c] * (1 - tx) + g[(y0 + 1) % c][(x0 + 1) % c] * tx
        return a * (1 - ty) + b * ty


def fractal(seed, size, octaves=4, base=4):
    layers = [TileNoise(seed + i, size, base << i) for i in range(octaves)]

    def f(x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(x, y) * w
            weight += w
            w *= 0.5
        return total / weight
    return f


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def sea():
    n = fractal(11, 128)

    def px(x, y):
        wave = 0.5 + 0.5 * math.sin(2 * math.pi * (y / 32.0 + 0.15 * math.sin(2 * math.pi * x / 128.0)))
        t = 0.55 * wave + 0.45 * n(x, y)
        return mix((196, 226, 242), (232, 246, 252), t)
    write_png(os.path.join(OUT, "sea.png"), 128, 128, px)


def parchment():
    n = fractal(23, 128, octaves=5)

    def px(x, y):
        return mix((232, 214, 178), (250, 240, 214), n(x, y) ** 1.3)
    write_png(os.path.join(OUT, "parchment.png"), 128, 128, px)


def forest():
    n = fractal(37, 128, octaves=5, base=8)
    m = fractal(41, 128, octaves=2, base=2)

    def px(x, y):
        leaf = n(x, y)
        return mix((16, 52, 28), (44, 96, 52), 0.7 * leaf + 0.3 * m(x, y))
    write_png(os.path.join(OUT, "forest.png"), 128, 128, px)


def night():
    rnd = random.Random(53)
    stars = {}
    for _ in range(40):
        stars[(rnd.randrange(128), rnd.randrange(128))] = rnd.uniform(0.4, 1.0)
    n = fractal(59, 128, octaves=3, base=2)

    def px(x, y):
        base = mix((8, 12, 40), (24, 28, 72), n(x, y))
        s = stars.get((x, y), 0.0)
        near = max(stars.get(((x + dx) % 128, (y + dy) % 128), 0.0)
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        t = max(s, near * 0.35)
        return mix(base, (255, 250, 220), t)
    write_png(os.path.join(OUT, "night.png"), 128, 128, px)


def notebook():
    # A wide, short tile: red margin line at the left, pale blue ruled lines.
    def px(x, y):
        colour = (253, 253, 247)
        if y == 23:
            colour = (176, 204, 232)
        if 60 <= x <= 61:
            colour = (232, 120, 120)
        return colour
    write_png(os.path.join(OUT, "notebook.png"), 1600, 24, px)


def stone():
    n = fractal(71, 128, octaves=5, base=8)
    speck = fractal(73, 128, octaves=1, base=64)

    def px(x, y):
        v = 0.75 * n(x, y) + 0.25 * speck(x, y)
        return mix((150, 150, 146), (214, 212, 206), v)
    write_png(os.path.join(OUT, "stone.png"), 128, 128, px)


def meadow():
    n = fractal(83, 128, octaves=4, base=4)

    def px(x, y):
        v = n(x, y)
        return mix((214, 236, 190), (240, 250, 222), v)
    write_png(os.path.join(OUT, "meadow.png"), 128, 128, px)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for draw in (sea, parchment, forest, night, notebook, stone, meadow):
        draw()
