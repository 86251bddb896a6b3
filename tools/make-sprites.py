#!/usr/bin/env python3
"""Draws the game's own pictures into assets/textures/ as PNG files.

    tools/make-sprites.py            # writes every picture
    tools/make-sprites.py --check    # exits 1 when a written picture differs from this script's

Each picture is a white (or lightly shaded) shape on a clear background, so that an image's colour
tints it; the icons keep colours of their own. Edges are smoothed by sampling every pixel 4 x 4
times. Only the standard library is used, and the output is the same on every run.
"""

import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
TEXTURES = ROOT / "assets" / "textures"
SAMPLES = 4


def png_bytes(width, height, rows):
    """rows: a list of bytearrays of RGBA pixels, the top row first."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def render(width, height, shade):
    """shade(x, y) gives (r, g, b, a) in 0..1, or None where nothing is drawn, at a point in pixel
    units (y down). Returns the rows of the picture, colours averaged over the covered samples."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(height):
        row = bytearray()
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if c is None:
                        continue
                    r += c[0] * c[3]
                    g += c[1] * c[3]
                    b += c[2] * c[3]
                    a += c[3]
            n = SAMPLES * SAMPLES
            if a > 0.0:
                # Colour without the coverage (straight alpha), alpha with it.
                row += bytes([round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / n)])
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(row)
    return rows


def place(rows, into, left):
    """Copies a picture's rows into a wider picture's rows, starting at column `left`."""
    for y, row in enumerate(rows):
        into[y][left * 4:left * 4 + len(row)] = row


def grey(v, a=1.0):
    return (v, v, v, a)


def ring(size=128, outer=60.0, inner=40.0):
    c = size / 2.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        return grey(1.0) if inner <= d <= outer else None

    return size, size, render(size, size, shade)


def joystick_base(size=256):
    c = size / 2.0
    outer, rim = 124.0, 10.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > outer:
            return None
        if d >= outer - rim:
            return grey(1.0)
        return grey(1.0, 0.45)

    return size, size, render(size, size, shade)


def joystick_knob(size=128):
    c = size / 2.0
    radius = 60.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > radius:
            return None
        # A little darker towards the rim, so the knob reads as a button over the base.
        return grey(1.0 - 0.18 * (d / radius) ** 2)

    return size, size, render(size, size, shade)


def rounded_box(x, y, left, top, right, bottom, radius):
    """Inside a box with rounded corners."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) <= radius


def button(width=320, height=100, radius=40.0):
    def shade(x, y):
        if not rounded_box(x, y, 2, 2, width - 2, height - 2, radius):
            return None
        # Lighter at the top, as if lit from above.
        return grey(1.0 - 0.16 * (y / height))

    return width, height, render(width, height, shade)


def glove(size=128):
    red, dark, cuff = (0.86, 0.12, 0.12, 1.0), (0.55, 0.05, 0.05, 1.0), (0.96, 0.96, 0.96, 1.0)

    def shade(x, y):
        # The cuff: a white band under the fist.
        if rounded_box(x, y, 34, 92, 90, 120, 8):
            return cuff
        # The fist: a big round mitt with a thumb on its left.
        fist = math.hypot((x - 66) / 1.05, y - 56)
        thumb = math.hypot(x - 30, (y - 70) / 1.3)
        if fist <= 40 or thumb <= 16 or rounded_box(x, y, 36, 56, 96, 98, 14):
            # A darker crease between the thumb and the fist.
            if abs(thumb - 16) < 2.5 and x > 30 and fist <= 40:
                return dark
            return red
        return None

    return size, size, render(size, size, shade)


def coin(size=128):
    gold, rim, mark = (1.0, 0.80, 0.20, 1.0), (0.80, 0.55, 0.08, 1.0), (1.0, 0.92, 0.55, 1.0)
    c = size / 2.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > 58:
            return None
        if d > 50 or 34 < d < 38:
            return rim
        # A four-pointed star in the middle.
        dx, dy = abs(x - c), abs(y - c)
        if d < 30 and math.sqrt(dx) + math.sqrt(dy) < math.sqrt(26):
            return mark
        return gold

    return size, size, render(size, size, shade)


def after_ad(width=320, height=180):
    """The picture a demo ad leaves on screen: a green card with a white tick."""
    card, tick = (0.16, 0.62, 0.36, 1.0), (1.0, 1.0, 1.0, 1.0)
    # The tick: two strokes meeting at its low point.
    a, b, c = (112.0, 92.0), (146.0, 124.0), (210.0, 58.0)

    def near_segment(x, y, p, q, width):
        px, py = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((x - p[0]) * px + (y - p[1]) * py) / (px * px + py * py)))
        return math.hypot(x - (p[0] + t * px), y - (p[1] + t * py)) <= width

    def shade(x, y):
        if not rounded_box(x, y, 2, 2, width - 2, height - 2, 24):
            return None
        if near_segment(x, y, a, b, 11) or near_segment(x, y, b, c, 11):
            return tick
        return card

    return width, height, render(width, height, shade)


def face(mood, size=128):
    """A round emoji face: "happy", "sad", "angry" or "surprised"."""
    skins = {"happy": (1.0, 0.82, 0.22, 1.0), "sad": (0.55, 0.75, 1.0, 1.0),
             "angry": (0.95, 0.35, 0.25, 1.0), "surprised": (1.0, 0.82, 0.22, 1.0)}
    skin, ink = skins[mood], (0.18, 0.10, 0.06, 1.0)
    c = size / 2.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > 58:
            return None
        if d > 54:
            return ink
        # Eyes, with brows slanting in when angry.
        for ex in (c - 20, c + 20):
            if math.hypot((x - ex) / 0.8, y - 48) <= 8:
                return ink
            if mood == "angry" and abs(x - ex) < 14 and abs((y - 32) - (8 if ex < c else -8) * (x - ex) / 14 * (1 if ex < c else -1)) < 3:
                return ink
        dx, dy = x - c, y - c
        if mood == "happy" and 22 <= math.hypot(dx, dy - 2) <= 28 and dy > 8:
            return ink
        if mood == "angry" and abs(dy - 30) < 3.5 and abs(dx) < 22:
            return ink
        if mood == "sad" and 22 <= math.hypot(dx, dy - 50) <= 28 and dy < 30:
            return ink
        if mood == "surprised" and math.hypot(dx / 0.8, dy - 26) <= 12:
            return ink
        return skin

    return size, size, render(size, size, shade)


def emoji():
    """Four faces side by side, happy, sad, angry and surprised; sprite files cut them apart."""
    width, height = 512, 128
    rows = [bytearray(width * 4) for _ in range(height)]
    for i, mood in enumerate(("happy", "sad", "angry", "surprised")):
        place(face(mood)[2], rows, 128 * i)
    return width, height, rows


def icons():
    """The glove and the coin side by side; sprite files cut them apart."""
    width, height = 256, 128
    rows = [bytearray(width * 4) for _ in range(height)]
    place(glove()[2], rows, 0)
    place(coin()[2], rows, 128)
    return width, height, rows


def paint_wall(size=500):
    """A plaster wall of pale bricks for decals to be painted on: opaque, drawn pixel by pixel."""
    rows = []
    for py in range(size):
        row = bytearray()
        course, in_course = divmod(py, 50)
        for px in range(size):
            shift = 0 if course % 2 == 0 else 50
            joint = in_course < 3 or (px + shift) % 100 < 3
            # A faint grain so the wall does not look flat.
            grain = ((px * 7 + py * 13) % 11) / 255.0
            v = 0.70 if joint else 0.86 + grain
            row += bytes([round(255 * min(1.0, v)), round(255 * min(1.0, v * 0.97)), round(255 * min(1.0, v * 0.92)), 255])
        rows.append(row)
    return size, size, rows


def paint_tiles(size=160):
    """Square tiles with dark grout, for the circle decals."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            grout = px % 40 < 2 or py % 40 < 2
            v = 0.35 if grout else 0.80
            row += bytes([round(255 * v), round(255 * v), round(255 * v * 1.05 if v < 0.9 else 255), 255])
        rows.append(row)
    return size, size, rows


def splat(size=128):
    """A paint splat: a blob with round bumps and a few drops, white so a colour tints it."""
    c = size / 2.0
    drops = [(c + 44 * math.cos(a), c + 44 * math.sin(a), 6.0) for a in (0.4, 2.1, 3.6, 5.2)]

    def shade(x, y):
        angle = math.atan2(y - c, x - c)
        edge = 34 + 6 * math.sin(5 * angle) + 3 * math.sin(9 * angle + 1.0)
        if math.hypot(x - c, y - c) <= edge:
            return (1.0, 1.0, 1.0, 1.0)
        for dx, dy, r in drops:
            if math.hypot(x - dx, y - dy) <= r:
                return (1.0, 1.0, 1.0, 1.0)
        return None

    return size, size, render(size, size, shade)


def paint_card(size=128):
    """The rounded card that splats land on (and are kept inside of)."""

    def shade(x, y):
        return (0.96, 0.94, 0.88, 1.0) if rounded_box(x, y, 2, 2, size - 2, size - 2, 22) else None

    return size, size, render(size, size, shade)


PICTURES = {
    "ring": ring,
    "joystick-base": joystick_base,
    "joystick-knob": joystick_knob,
    "button": button,
    "icons": icons,
    "after-ad": after_ad,
    "emoji": emoji,
    "paint-wall": paint_wall,
    "paint-tiles": paint_tiles,
    "splat": splat,
    "paint-card": paint_card,
}


def main(argv):
    check = "--check" in argv
    TEXTURES.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, make in PICTURES.items():
        width, height, rows = make()
        data = png_bytes(width, height, rows)
        path = TEXTURES / (name + ".png")
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path))
            continue
        path.write_bytes(data)
        print(f"wrote {path.relative_to(ROOT)} ({width} x {height})")
    if stale:
        print("not as this script draws them:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
