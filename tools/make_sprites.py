#!/usr/bin/env python3
"""Makes the game's interface pictures: Assets/Resources/Sprites/*.png.

Drawn here from shapes with smooth (supersampled) edges, so the files are ours and every run
makes the same pictures, in the interface's neutral colours (never one of the paint colours):
  hapticOn, hapticOff        the settings switches (haptics, sound, music): a light track with
                             its knob on the right, or a dark track with its knob on the left
  hintRight, hintLeft,       the first level's swipe hint: a white arrow with a dark rim,
  hintUp, hintDown           pointing the way to swipe
  designEnemy, designPiece   the level designer's marks on its board: an enemy's dark star with
                             its red core, the dark piece on its light ring
Python standard library only.

Usage: python3 tools/make_sprites.py [output folder]   (default: Assets/Resources/Sprites)
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4  # per axis, per pixel


def write_png(path, width, height, pixels):
    """pixels: rows top first of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                  chunk(b"IEND", b""))


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) at a point in pixel units (y down); averaged over samples."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], alpha))
            else:
                row.append((0.0, 0.0, 0.0, 0.0))
        rows.append(row)
    return rows


def in_capsule(x, y, x0, x1, cy, radius):
    nx = min(max(x, x0), x1)
    return (x - nx) ** 2 + (y - cy) ** 2 <= radius * radius


def switch(on):
    width, height = 256, 128
    track = (0.93, 0.94, 0.96) if on else (0.30, 0.32, 0.38)
    rim = (0.55, 0.57, 0.63)
    knob = (0.16, 0.18, 0.23) if on else (0.70, 0.72, 0.76)
    knob_x = 192 if on else 64

    def shade(x, y):
        if (x - knob_x) ** 2 + (y - 64) ** 2 <= 46 ** 2:
            return (*knob, 1.0)
        if in_capsule(x, y, 64, 192, 64, 58):
            return (*track, 1.0)
        if in_capsule(x, y, 64, 192, 64, 63):
            return (*rim, 1.0)
        return (0, 0, 0, 0)

    return width, height, render(width, height, shade)


def arrow(direction):
    size = 160
    # The arrow pointing right, in a size x size square: a shaft and a head; other directions
    # turn the sample point.
    def inside(x, y, grow):
        shaft = 18 <= x <= 96 and abs(y - 80) <= 16 + grow
        head = x >= 88 - grow and x <= 144 + grow and abs(y - 80) <= (144 + grow - x) * 0.95
        return shaft or head

    def shade(x, y):
        if direction == "Left":
            x = size - x
        elif direction == "Up":
            x, y = size - y, x
        elif direction == "Down":
            x, y = y, x
        if inside(x, y, 0):
            return (1.0, 1.0, 1.0, 1.0)
        if inside(x, y, 9):
            return (0.10, 0.11, 0.15, 0.9)
        return (0, 0, 0, 0)

    return size, size, render(size, size, shade)


def star():
    size = 128

    def shade(x, y):
        dx, dy = x - 64, y - 64
        r = math.hypot(dx, dy)
        if r <= 20:
            return (0.80, 0.06, 0.10, 1.0)
        # Eight points: the game's enemy is two turned squares.
        angle = math.atan2(dy, dx)
        edge = 40 + 20 * abs(math.cos(4 * angle)) ** 3
        if r <= edge:
            return (0.20, 0.20, 0.24, 1.0)
        return (0, 0, 0, 0)

    return size, size, render(size, size, shade)


def piece():
    size = 128

    def shade(x, y):
        r = math.hypot(x - 64, y - 64)
        if r <= 40:
            return (0.16, 0.18, 0.23, 1.0)
        if r <= 56:
            return (0.97, 0.97, 0.99, 1.0)
        if r <= 60:
            return (0.16, 0.18, 0.23, 0.8)
        return (0, 0, 0, 0)

    return size, size, render(size, size, shade)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("Assets", "Resources", "Sprites")
    os.makedirs(folder, exist_ok=True)
    pictures = {"hapticOn": switch(True), "hapticOff": switch(False)}
    for direction in ("Right", "Left", "Up", "Down"):
        pictures["hint" + direction] = arrow(direction)
    pictures["designEnemy"] = star()
    pictures["designPiece"] = piece()
    for name, (width, height, pixels) in pictures.items():
        path = os.path.join(folder, name + ".png")
        write_png(path, width, height, pixels)
        print("wrote", path)


if __name__ == "__main__":
    main()
