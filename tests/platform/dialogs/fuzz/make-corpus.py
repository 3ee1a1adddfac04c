#!/usr/bin/env python3
"""Writes the BMP seed corpus: one small picture of each kind the reader takes."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def bmp(width, height, bits, rows, palette=(), core=False, compression=0, masks=b"", colours=0):
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(row.ljust(stride, b"\0") for row in rows)
    if core:
        header = struct.pack("<IhhHH", 12, width, height, 1, bits)
        table = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in palette)
    else:
        header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                             colours, 0) + masks
        table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + len(header) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + table + pixels


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


os.makedirs(HERE, exist_ok=True)
mono = [(0, 0, 0), (255, 255, 255)]
write("1bit.bmp", bmp(5, 3, 1, [bytes([0b10101000]), bytes([0b01010000]), bytes([0b11111000])], mono))
write("4bit.bmp", bmp(3, 2, 4, [bytes([0x01, 0x20]), bytes([0x21, 0x00])], [(255, 0, 0), (0, 255, 0), (0, 0, 255)],
                      colours=3))
write("8bit-core.bmp", bmp(2, 2, 8, [bytes([0, 1]), bytes([1, 0])], mono, core=True))
write("16bit.bmp", bmp(2, 2, 16, [struct.pack("<HH", 0x7C00, 0x03E0), struct.pack("<HH", 0x001F, 0x7FFF)]))
write("24bit-top-down.bmp", bmp(2, -2, 24, [bytes([0, 0, 255, 0, 255, 0]), bytes([255, 0, 0, 9, 9, 9])]))
write("32bit-bitfields.bmp", bmp(1, 2, 32, [bytes([1, 2, 3, 0]), bytes([4, 5, 6, 0])], compression=3,
                                 masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)))
