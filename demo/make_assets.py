#!/usr/bin/env python3
"""Makes the demo game's images and sounds (committed; run again after a change).

Only the standard library: PNGs are written with zlib, sounds with wave.
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def paddle(x, y):
    # A rounded bar with a soft highlight: the player's paddle.
    w, h = 96, 20
    dx = max(abs(x + 0.5 - w / 2) - (w / 2 - h / 2), 0)
    dy = y + 0.5 - h / 2
    d = math.hypot(dx, dy)
    a = 255 * (1 - smooth(h / 2 - 1.5, h / 2, d))
    shade = 1 - (y / h) * 0.45
    return (70 * shade, 170 * shade, 255 * shade, a)


def gem(x, y):
    # A faceted gem that falls from the top.
    c = 15.5
    d = abs(x - c) + abs(y - c)
    a = 255 * (1 - smooth(13.5, 15.5, d))
    light = 1.0 if x < c and y < c else 0.75 if x >= c and y < c else 0.6
    return (255 * light, 200 * light, 60 * light, a)


# Seven-segment digits 0-9 in one strip of ten 16x24 tiles.
SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def digits(x, y):
    digit, lx = divmod(x, 16)
    on = SEGMENTS[digit]
    segs = {
        "a": (3, 1, 13, 3), "d": (3, 21, 13, 23), "g": (3, 11, 13, 13),
        "f": (1, 2, 3, 11), "b": (13, 2, 15, 11), "e": (1, 13, 3, 22), "c": (13, 13, 15, 22),
    }
    for name in on:
        x0, y0, x1, y1 = segs[name]
        if x0 <= lx < x1 and y0 <= y < y1:
            return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def background(x, y):
    t = y / 600
    return (12 + 20 * t, 16 + 10 * t, 40 + 40 * t, 255)


def write_wav(path, seconds, sample):
    rate = 22050
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames.extend(struct.pack("<h", int(v * 32000)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def blip(t):
    return math.sin(2 * math.pi * (880 + 900 * t) * t) * math.exp(-t * 18) * 0.8


def crash(t):
    # A falling tone: the gem was missed.
    return math.sin(2 * math.pi * (330 - 200 * t) * t) * math.exp(-t * 5) * 0.7


def tune(t):
    # Four bars of a calm arpeggio; loops seamlessly at 4 seconds.
    notes = [261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23]
    step = 0.5
    n = notes[int(t / step) % len(notes)]
    local = t % step
    env = min(1.0, local * 40) * math.exp(-local * 4)
    return 0.35 * env * (math.sin(2 * math.pi * n * t) + 0.3 * math.sin(4 * math.pi * n * t))


if __name__ == "__main__":
    os.makedirs(os.path.join(DATA, "Sounds"), exist_ok=True)
    write_png(os.path.join(DATA, "paddle.png"), 96, 20, paddle)
    write_png(os.path.join(DATA, "gem.png"), 32, 32, gem)
    write_png(os.path.join(DATA, "background.png"), 8, 600, background)
    write_png(os.path.join(DATA, "digits.png"), 160, 24, digits)
    write_wav(os.path.join(DATA, "Sounds", "catch.wav"), 0.25, blip)
    write_wav(os.path.join(DATA, "Sounds", "miss.wav"), 0.6, crash)
    write_wav(os.path.join(DATA, "Sounds", "music.wav"), 4.0, tune)
