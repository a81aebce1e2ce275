"""Reads the PNG pictures vfoot writes (8-bit, not interlaced) into
(height, width, channels) numpy arrays, with the standard library alone."""
import struct
import zlib

import numpy as np

CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    at, idat = 8, b""
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and interlace == 0 and colour in CHANNELS, "a PNG this reader does not read"
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + size
    channels = CHANNELS[colour]
    row = width * channels
    raw = zlib.decompress(idat)
    out = np.zeros((height, row), dtype=np.uint8)
    previous = np.zeros(row, dtype=np.int32)
    for y in range(height):
        kind, line = raw[y * (row + 1)], np.frombuffer(raw, np.uint8, row, y * (row + 1) + 1).astype(np.int32)
        if kind == 1:    # sub
            for x in range(channels, row):
                line[x] = (line[x] + line[x - channels]) & 255
        elif kind == 2:  # up
            line = (line + previous) & 255
        elif kind == 3:  # average
            for x in range(row):
                left = line[x - channels] if x >= channels else 0
                line[x] = (line[x] + (left + previous[x]) // 2) & 255
        elif kind == 4:  # Paeth
            for x in range(row):
                a = line[x - channels] if x >= channels else 0
                b, c = previous[x], previous[x - channels] if x >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out[y] = line
        previous = line
    return out.reshape(height, width, channels)
