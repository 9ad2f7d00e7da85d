"""8-bit palettised BMP files: screen.bmp and the pictures extracted from game.dat."""

import struct


class Picture:
    """An 8-bit palettised picture: rows top-down, one palette index per pixel."""

    def __init__(self, width, height, pixels, palette):
        self.width, self.height = width, height
        self.pixels = pixels  # bytes, width * height, top row first
        self.palette = palette  # list of (r, g, b)

    def index(self, x, y):
        return self.pixels[y * self.width + x]

    def region(self, x, y, w, h):
        """The indices of a rectangle, row by row; outside the picture counts as None."""
        out = []
        for row in range(y, y + h):
            for col in range(x, x + w):
                inside = 0 <= col < self.width and 0 <= row < self.height
                out.append(self.pixels[row * self.width + col] if inside else None)
        return out


def parse_bmp(data):
    """Parses an uncompressed 8-bit BMP; raises ValueError on anything else or a cut file."""
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("not a BMP file")
    file_size, offset = struct.unpack_from("<I4xI", data, 2)
    (header_size, width, height, planes, bits, compression, _, _, _, colours_used,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    if bits != 8 or compression != 0 or planes != 1:
        raise ValueError("not an uncompressed 8-bit BMP (bits %d, compression %d)" %
                         (bits, compression))
    if len(data) < file_size:
        raise ValueError("BMP cut short: %d of %d bytes" % (len(data), file_size))
    colours = colours_used or 256
    table = 14 + header_size
    palette = []
    for i in range(colours):
        b, g, r = data[table + 4 * i:table + 4 * i + 3]
        palette.append((r, g, b))
    top_down = height < 0
    height = abs(height)
    stride = (width + 3) & ~3
    if offset + stride * height > len(data):
        raise ValueError("BMP pixel data cut short")
    rows = []
    for r in range(height):
        start = offset + r * stride
        rows.append(data[start:start + width])
    if not top_down:
        rows.reverse()
    return Picture(width, height, b"".join(rows), palette)


def read_bmp(path):
    with open(path, "rb") as f:
        return parse_bmp(f.read())
