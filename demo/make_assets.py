#!/usr/bin/env python3
"""Makes the demo game's images, sounds and dialog pictures (committed; run
again after a change: `python3 demo/make_assets.py`).

Only the standard library: PNGs are written with zlib, BMPs with struct,
sounds with wave. Everything is drawn from code, so the output is the same on
every run.
"""
import math
import os
import random
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")


# --- files -----------------------------------------------------------------

def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, pixel))


def png_bytes(width, height, pixel):
    """The PNG file of write_png, as bytes."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write_ico(path, sizes, pixel):
    """A Windows icon with one PNG-compressed image per size; pixel(size, x, y)."""
    images = [png_bytes(n, n, lambda x, y, n=n: pixel(n, x, y)) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def write_bmp(path, width, height, pixel):
    """A 24-bit uncompressed Windows bitmap; pixel(x, y) -> (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for y in range(height - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(width):
            r, g, b = (max(0, min(255, int(c))) for c in pixel(x, y))
            row.extend((b, g, r))
        row.extend(b"\0" * (stride - len(row)))
        body.extend(row)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(body), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(body)


def write_wav(path, seconds, sample, rate=22050):
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames.extend(struct.pack("<h", int(v * 32000)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- the bitmap font: 5 x 7 glyphs for ASCII 32..127 -------------------------
# Each glyph is seven rows of five columns; '#' is ink.

GLYPHS = {
    " ": ".....|.....|.....|.....|.....|.....|.....",
    "!": "..#..|..#..|..#..|..#..|..#..|.....|..#..",
    '"': ".#.#.|.#.#.|.....|.....|.....|.....|.....",
    "#": ".#.#.|#####|.#.#.|.#.#.|.#.#.|#####|.#.#.",
    "$": "..#..|.####|#.#..|.###.|..#.#|####.|..#..",
    "%": "##...|##..#|...#.|..#..|.#...|#..##|...##",
    "&": ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#",
    "'": "..#..|..#..|.....|.....|.....|.....|.....",
    "(": "...#.|..#..|.#...|.#...|.#...|..#..|...#.",
    ")": ".#...|..#..|...#.|...#.|...#.|..#..|.#...",
    "*": ".....|..#..|#.#.#|.###.|#.#.#|..#..|.....",
    "+": ".....|..#..|..#..|#####|..#..|..#..|.....",
    ",": ".....|.....|.....|.....|.##..|..#..|.#...",
    "-": ".....|.....|.....|#####|.....|.....|.....",
    ".": ".....|.....|.....|.....|.....|.##..|.##..",
    "/": ".....|....#|...#.|..#..|.#...|#....|.....",
    "0": ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    "1": "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    "2": ".###.|#...#|....#|...#.|..#..|.#...|#####",
    "3": "#####|...#.|..#..|...#.|....#|#...#|.###.",
    "4": "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    "5": "#####|#....|####.|....#|....#|#...#|.###.",
    "6": "..##.|.#...|#....|####.|#...#|#...#|.###.",
    "7": "#####|....#|...#.|..#..|.#...|.#...|.#...",
    "8": ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    "9": ".###.|#...#|#...#|.####|....#|...#.|.##..",
    ":": ".....|.##..|.##..|.....|.##..|.##..|.....",
    ";": ".....|.##..|.##..|.....|.##..|..#..|.#...",
    "<": "...#.|..#..|.#...|#....|.#...|..#..|...#.",
    "=": ".....|.....|#####|.....|#####|.....|.....",
    ">": ".#...|..#..|...#.|....#|...#.|..#..|.#...",
    "?": ".###.|#...#|....#|...#.|..#..|.....|..#..",
    "@": ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###.",
    "A": ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    "B": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "C": ".###.|#...#|#....|#....|#....|#...#|.###.",
    "D": "###..|#..#.|#...#|#...#|#...#|#..#.|###..",
    "E": "#####|#....|#....|####.|#....|#....|#####",
    "F": "#####|#....|#....|####.|#....|#....|#....",
    "G": ".###.|#...#|#....|#.###|#...#|#...#|.####",
    "H": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "I": ".###.|..#..|..#..|..#..|..#..|..#..|.###.",
    "J": "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    "K": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    "L": "#....|#....|#....|#....|#....|#....|#####",
    "M": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    "N": "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    "O": ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    "P": "####.|#...#|#...#|####.|#....|#....|#....",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    "R": "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    "S": ".####|#....|#....|.###.|....#|....#|####.",
    "T": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "U": "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    "V": "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    "W": "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",
    "X": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Y": "#...#|#...#|#...#|.#.#.|..#..|..#..|..#..",
    "Z": "#####|....#|...#.|..#..|.#...|#....|#####",
    "[": ".###.|.#...|.#...|.#...|.#...|.#...|.###.",
    "\\": ".....|#....|.#...|..#..|...#.|....#|.....",
    "]": ".###.|...#.|...#.|...#.|...#.|...#.|.###.",
    "^": "..#..|.#.#.|#...#|.....|.....|.....|.....",
    "_": ".....|.....|.....|.....|.....|.....|#####",
    "`": ".#...|..#..|.....|.....|.....|.....|.....",
    "a": ".....|.....|.###.|....#|.####|#...#|.####",
    "b": "#....|#....|#.##.|##..#|#...#|#...#|####.",
    "c": ".....|.....|.###.|#....|#....|#...#|.###.",
    "d": "....#|....#|.##.#|#..##|#...#|#...#|.####",
    "e": ".....|.....|.###.|#...#|#####|#....|.###.",
    "f": "..##.|.#..#|.#...|###..|.#...|.#...|.#...",
    "g": ".....|.####|#...#|#...#|.####|....#|.###.",
    "h": "#....|#....|#.##.|##..#|#...#|#...#|#...#",
    "i": "..#..|.....|.##..|..#..|..#..|..#..|.###.",
    "j": "...#.|.....|..##.|...#.|...#.|#..#.|.##..",
    "k": "#....|#....|#..#.|#.#..|##...|#.#..|#..#.",
    "l": ".##..|..#..|..#..|..#..|..#..|..#..|.###.",
    "m": ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#",
    "n": ".....|.....|#.##.|##..#|#...#|#...#|#...#",
    "o": ".....|.....|.###.|#...#|#...#|#...#|.###.",
    "p": ".....|.....|####.|#...#|####.|#....|#....",
    "q": ".....|.....|.##.#|#..##|.####|....#|....#",
    "r": ".....|.....|#.##.|##..#|#....|#....|#....",
    "s": ".....|.....|.###.|#....|.###.|....#|####.",
    "t": ".#...|.#...|###..|.#...|.#...|.#..#|..##.",
    "u": ".....|.....|#...#|#...#|#...#|#..##|.##.#",
    "v": ".....|.....|#...#|#...#|#...#|.#.#.|..#..",
    "w": ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",
    "x": ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    "y": ".....|.....|#...#|#...#|.####|....#|.###.",
    "z": ".....|.....|#####|...#.|..#..|.#...|#####",
    "{": "...#.|..#..|..#..|.#...|..#..|..#..|...#.",
    "|": "..#..|..#..|..#..|..#..|..#..|..#..|..#..",
    "}": ".#...|..#..|..#..|...#.|..#..|..#..|.#...",
    "~": ".....|.....|.#...|#.#.#|...#.|.....|.....",
    # 127: a small gem, for lives and bullets in texts.
    "\x7f": ".....|.###.|#####|.###.|..#..|.....|.....",
}

# Latin-1's letters and signs (U+00A0..U+00FF), in a grid of eight rows: a
# small letter with its accent in rows 0-1, a capital moved one row down under
# a one-row accent, a cedilla in row 7. Characters without a glyph here are
# drawn as "?".
ACCENTS_SMALL = {"`": ".#...|..#..", "'": "...#.|..#..", "^": "..#..|.#.#.", ":": ".....|.#.#.",
                 "~": ".##.#|#.##.", "o": "..#..|.#.#."}
ACCENTS_CAPITAL = {"`": ".#...", "'": "...#.", "^": "..#..", ":": ".#.#.", "~": ".##.#", "o": ".###."}
DOTLESS_I = ".....|.....|.##..|..#..|..#..|..#..|.###."


def small(base, accent):
    rows = (DOTLESS_I if base == "i" else GLYPHS[base]).split("|")
    return "|".join(ACCENTS_SMALL[accent].split("|") + rows[2:] + ["....."])


def capital(base, accent):
    return "|".join([ACCENTS_CAPITAL[accent]] + GLYPHS[base].split("|"))


def cedilla(base):
    return "|".join(GLYPHS[base].split("|") + ["..##."])


LATIN1 = {
    "\xa0": ".....|.....|.....|.....|.....|.....|.....|.....",
    "\xa1": "..#..|.....|..#..|..#..|..#..|..#..|..#..|.....",
    "\xa2": "..#..|.###.|#.#..|#.#..|#.#.#|.###.|..#..|.....",
    "\xa3": "..##.|.#..#|.#...|###..|.#...|.#..#|#.##.|.....",
    "\xa7": ".###.|#....|.##..|#..#.|.##..|...#.|###..|.....",
    "\xa9": ".###.|#...#|#.#.#|##..#|#.#.#|#...#|.###.|.....",
    "\xab": ".....|..#.#|.#.#.|#.#..|.#.#.|..#.#|.....|.....",
    "\xb0": ".##..|#..#.|.##..|.....|.....|.....|.....|.....",
    "\xb1": "..#..|..#..|#####|..#..|..#..|.....|#####|.....",
    "\xb5": ".....|.....|#...#|#...#|#...#|##.##|#.#..|#....",
    "\xb7": ".....|.....|.....|..#..|.....|.....|.....|.....",
    "\xbb": ".....|#.#..|.#.#.|..#.#|.#.#.|#.#..|.....|.....",
    "\xbf": "..#..|.....|..#..|.#...|#....|#...#|.###.|.....",
    "\xc6": ".####|#.#..|#.#..|#####|#.#..|#.#..|#.###|.....",
    "\xd0": "###..|#..#.|#...#|###.#|#...#|#..#.|###..|.....",
    "\xd7": ".....|#...#|.#.#.|..#..|.#.#.|#...#|.....|.....",
    "\xd8": ".###.|#..##|#.#.#|#.#.#|#.#.#|##..#|.###.|.....",
    "\xde": "#....|####.|#...#|#...#|####.|#....|#....|.....",
    "\xdf": ".##..|#..#.|#..#.|#.#..|#..#.|#...#|#.##.|.....",
    "\xe6": ".....|.....|##.#.|..#.#|.####|#.#..|.#.##|.....",
    "\xf0": ".#.#.|..#..|.#.#.|....#|.####|#...#|.###.|.....",
    "\xf7": ".....|..#..|.....|#####|.....|..#..|.....|.....",
    "\xf8": ".....|.....|.###.|#..##|#.#.#|##..#|.###.|.....",
    "\xfe": ".....|#....|####.|#...#|####.|#....|#....|.....",
}
for first, letters in ((0xC0, "AAAAAA"), (0xC8, "EEEE"), (0xCC, "IIII"), (0xD2, "OOOOO"), (0xD9, "UUUU")):
    for i, letter in enumerate(letters):
        LATIN1[chr(first + i)] = capital(letter, "`'^~:o"[i] if letter in "AO" else "`'^:"[i])
for first, letters in ((0xE0, "aaaaaa"), (0xE8, "eeee"), (0xEC, "iiii"), (0xF2, "ooooo"), (0xF9, "uuuu")):
    for i, letter in enumerate(letters):
        LATIN1[chr(first + i)] = small(letter, "`'^~:o"[i] if letter in "ao" else "`'^:"[i])
LATIN1["\xc7"], LATIN1["\xe7"] = cedilla("C"), cedilla("c")
LATIN1["\xd1"], LATIN1["\xf1"] = capital("N", "~"), small("n", "~")
LATIN1["\xdd"], LATIN1["\xfd"], LATIN1["\xff"] = capital("Y", "'"), small("y", "'"), small("y", ":")

FONT_COLS, FONT_ROWS = 16, 12  # glyphs 32..127, then 160..255
CELL_W, CELL_H = 12, 16       # a glyph's 5 x 7 pixels doubled, in a 6 x 8 cell
TILE_W, TILE_H = 14, 18       # the cell with a transparent pixel around it, so
                              # that scaled glyphs never pick up their neighbours


def ink(ch, gx, gy):
    rows = (GLYPHS.get(ch) or LATIN1.get(ch) or GLYPHS["?"]).split("|")
    return 0 <= gx < 5 and 0 <= gy < len(rows) and rows[gy][gx] == "#"


def font(x, y):
    # White ink with a dark drop shadow one pixel down and right, so that
    # text reads on any background; the game tints it with SetColor.
    index, lx = divmod(x, TILE_W)
    row, ly = divmod(y, TILE_H)
    lx, ly = lx - 1, ly - 1
    if not (0 <= lx < CELL_W and 0 <= ly < CELL_H):
        return (0, 0, 0, 0)
    code = 32 + row * FONT_COLS + index
    ch = chr(code if code < 128 else code + 32)  # rows 6-11: U+00A0..U+00FF
    if ink(ch, lx // 2, ly // 2):
        return (255, 255, 255, 255)
    if ink(ch, (lx - 1) // 2, (ly - 1) // 2) and lx >= 1 and ly >= 1:
        return (0, 0, 0, 170)
    return (0, 0, 0, 0)


def text_ink(text, scale, x, y):
    """True when (x, y) is ink of `text` drawn with `scale`-pixel dots at 0, 0."""
    col, gx = divmod(x // scale, 6)
    gy = y // scale
    return 0 <= col < len(text) and ink(text[col], gx, gy)


# --- game images --------------------------------------------------------------

GEM_COLOURS = [
    (255, 190, 60),   # amber, 1 point
    (80, 230, 120),   # emerald, 2 points
    (255, 70, 90),    # ruby, 3 points
    (200, 240, 255),  # diamond, 10 points
]


def gem_pixel(colour, x, y, size=32):
    # A faceted gem: a diamond outline, lighter facets on the upper left.
    c = size / 2 - 0.5
    dx, dy = x - c, y - c
    d = abs(dx) * 0.95 + abs(dy) * 1.05
    edge = size / 2 - 1.5
    a = 255 * (1 - smooth(edge - 1.5, edge, d))
    if dy < -size * 0.18:
        light = 1.15 if dx < 0 else 0.95
    else:
        light = 0.85 if dx < 0 else 0.62
    if abs(dx) + abs(dy + size * 0.1) < size * 0.12:
        light = 1.45  # the glint
    rim = smooth(edge - 4, edge - 1.5, d)
    light *= 1 - 0.35 * rim
    return tuple(min(255, ch * light) for ch in colour) + (a,)


def gems(x, y):
    kind, lx = divmod(x, 32)
    return gem_pixel(GEM_COLOURS[kind], lx, y)


def paddle(x, y):
    # A rounded bar with a soft highlight: the player's paddle.
    w, h = 112, 20
    dx = max(abs(x + 0.5 - w / 2) - (w / 2 - h / 2), 0)
    dy = y + 0.5 - h / 2
    d = math.hypot(dx, dy)
    a = 255 * (1 - smooth(h / 2 - 1.5, h / 2, d))
    shade = 1 - (y / h) * 0.45
    if y < 5:
        shade = 1.25
    return (70 * shade, 170 * shade, 255 * shade, a)


STARS = []


def make_stars():
    rnd = random.Random(7)
    for _ in range(140):
        STARS.append((rnd.randrange(800), rnd.randrange(440), rnd.random()))


def background(x, y):
    # A night sky over dark hills: the playfield.
    t = y / 600
    r, g, b = mix((10, 12, 40), (45, 30, 80), t)
    hill = 470 + 30 * math.sin(x / 95.0) + 14 * math.sin(x / 37.0 + 1.3)
    if y > hill:
        r, g, b = mix((28, 22, 50), (14, 10, 26), min(1.0, (y - hill) / 120))
    return (r, g, b, 255)


def background_with_stars():
    pixels = {}
    for sx, sy, bright in STARS:
        level = 120 + 135 * bright
        pixels[(sx, sy)] = level
        if bright > 0.85:
            for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                pixels[(sx + ox, sy + oy)] = level * 0.5

    def pixel(x, y):
        r, g, b, a = background(x, y)
        if (x, y) in pixels:
            v = pixels[(x, y)]
            return (max(r, v), max(g, v), max(b, v * 1.05), 255)
        return (r, g, b, a)

    return pixel


def star_shape(x, y, size=32):
    # Custom particle shape 0: a white four-pointed star (tinted by effects).
    c = size / 2 - 0.5
    dx, dy = abs(x - c) / c, abs(y - c) / c
    arm = min(dx, dy) * 5 + max(dx, dy) * 0.9
    core = math.hypot(dx, dy)
    a = max(1 - smooth(0.7, 1.0, arm), 1 - smooth(0.15, 0.35, core))
    return (255, 255, 255, 255 * a)


def ring_shape(x, y, size=32):
    # Custom particle shape 1: a thin glowing ring (the diamond's sparkle).
    c = size / 2 - 0.5
    d = math.hypot(x - c, y - c) / c
    a = math.exp(-((d - 0.75) / 0.12) ** 2)
    return (255, 255, 255, 255 * a)


# --- dialog pictures (24-bit BMP, shown centred in their picture controls) ----

def logo_picture(width, height, title, subtitle, scale):
    top, bottom = (20, 24, 70), (70, 40, 110)
    tw = len(title) * 6 * scale - scale
    tx, ty = (width - tw) // 2, height // 2 - 7 * scale // 2 - (6 if subtitle else 0)
    sw = len(subtitle) * 6 * 2 - 2
    sx, sy = (width - sw) // 2, ty + 8 * scale + 4
    rnd = random.Random(len(title))
    sparkles = {(rnd.randrange(width), rnd.randrange(height)) for _ in range(width * height // 300)}
    gem_spots = [(16, height - 36, 0), (width - 48, 10, 1), (width - 44, height - 40, 2), (22, 8, 3)]

    def pixel(x, y):
        col = mix(top, bottom, y / height)
        if (x, y) in sparkles:
            col = (200, 200, 240)
        for gx, gy, kind in gem_spots:
            if gx <= x < gx + 32 and gy <= y < gy + 32:
                r, g, b, a = gem_pixel(GEM_COLOURS[kind], x - gx, y - gy)
                col = mix(col, (r, g, b), a / 255)
        if text_ink(title, scale, x - tx - scale // 2, y - ty + scale // 2) and x >= tx and y >= ty:
            col = (30, 10, 40)  # shadow
        if x >= tx and y >= ty and text_ink(title, scale, x - tx, y - ty):
            col = mix((255, 230, 120), (255, 150, 40), (y - ty) / (7 * scale))
        if subtitle and x >= sx and y >= sy and text_ink(subtitle, 2, x - sx, y - sy):
            col = (210, 220, 255)
        return col

    return pixel


# --- sounds -------------------------------------------------------------------

def blip(t):
    return math.sin(2 * math.pi * (880 + 900 * t) * t) * math.exp(-t * 18) * 0.8


def chime(t):
    # Three quick rising notes: a precious gem.
    notes = [1046.5, 1318.5, 1568.0]
    i = min(2, int(t / 0.07))
    local = t - i * 0.07
    return 0.6 * math.sin(2 * math.pi * notes[i] * t) * math.exp(-local * 10)


def crash(t):
    # A falling tone: the gem was missed.
    return math.sin(2 * math.pi * (330 - 200 * t) * t) * math.exp(-t * 5) * 0.7


def fanfare(t):
    notes = [523.25, 659.25, 783.99, 1046.5]
    i = min(3, int(t / 0.12))
    local = t - i * 0.12
    env = min(1.0, local * 60) * math.exp(-local * (3 if i == 3 else 8))
    return 0.5 * env * (math.sin(2 * math.pi * notes[i] * t) + 0.25 * math.sin(6 * math.pi * notes[i] * t))


def game_over(t):
    notes = [392.0, 349.23, 311.13, 261.63]
    i = min(3, int(t / 0.3))
    local = t - i * 0.3
    env = min(1.0, local * 40) * math.exp(-local * (1.5 if i == 3 else 4))
    return 0.5 * env * math.sin(2 * math.pi * notes[i] * t)


def tune(t):
    # Eight bars of a calm arpeggio over a bass line; loops seamlessly at 8 s.
    chords = [
        [261.63, 329.63, 392.00, 523.25],
        [220.00, 261.63, 329.63, 440.00],
        [174.61, 220.00, 261.63, 349.23],
        [196.00, 246.94, 293.66, 392.00],
    ]
    bar = int(t / 2.0) % 4
    step = 0.25
    arp = chords[bar]
    pattern = [0, 1, 2, 3, 2, 1, 2, 3]
    n = arp[pattern[int(t / step) % 8]]
    local = t % step
    env = min(1.0, local * 40) * math.exp(-local * 5)
    bass = arp[0] / 2
    blocal = t % 1.0
    benv = min(1.0, blocal * 30) * math.exp(-blocal * 2)
    return 0.28 * env * (math.sin(2 * math.pi * n * t) + 0.3 * math.sin(4 * math.pi * n * t)) + \
        0.22 * benv * math.sin(2 * math.pi * bass * t)


if __name__ == "__main__":
    os.makedirs(os.path.join(DATA, "Sounds"), exist_ok=True)
    make_stars()
    write_png(os.path.join(DATA, "paddle.png"), 112, 20, paddle)
    write_png(os.path.join(DATA, "gems.png"), 128, 32, gems)
    write_png(os.path.join(DATA, "background.png"), 800, 600, background_with_stars())
    write_png(os.path.join(DATA, "font.png"), FONT_COLS * TILE_W, FONT_ROWS * TILE_H, font)
    write_png(os.path.join(DATA, "star.png"), 32, 32, star_shape)
    write_png(os.path.join(DATA, "ring.png"), 32, 32, ring_shape)
    # The program's icon on Windows: the ruby of gems.png at each icon size.
    write_ico(os.path.join(HERE, "windows", "zndemo.ico"), [16, 24, 32, 48, 256],
              lambda n, x, y: gem_pixel(GEM_COLOURS[2], x, y, n))
    # Picture controls: start dialog 201 x 65, advertisement 246 x 90 and
    # newsletter 246 x 60 dialog units, less their sunken frame.
    write_bmp(os.path.join(DATA, "logodlg.bmp"), 296, 100, logo_picture(296, 100, "GEM CATCHER", "catch them all", 4))
    write_bmp(os.path.join(DATA, "logoad.bmp"), 360, 140,
              logo_picture(360, 140, "GEM CAVES", "the next adventure", 5))
    write_bmp(os.path.join(DATA, "logonews.bmp"), 360, 92, logo_picture(360, 92, "GEM NEWS", "every month", 5))
    write_wav(os.path.join(DATA, "Sounds", "catch.wav"), 0.25, blip)
    write_wav(os.path.join(DATA, "Sounds", "precious.wav"), 0.45, chime)
    write_wav(os.path.join(DATA, "Sounds", "miss.wav"), 0.6, crash)
    write_wav(os.path.join(DATA, "Sounds", "levelup.wav"), 0.9, fanfare)
    write_wav(os.path.join(DATA, "Sounds", "gameover.wav"), 1.6, game_over)
    write_wav(os.path.join(DATA, "Sounds", "music.wav"), 8.0, tune)
