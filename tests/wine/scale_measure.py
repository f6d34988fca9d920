#!/usr/bin/env python3
"""Measures pictures of the program's window (PNG files from xshot) taken at a display scale.

  scale_measure.py place REFERENCE.png[@FACTOR] SHOT.png SCALE X Y W H   (@FACTOR: a picture taken
      at that whole scale, averaged back to 1x pixels)
  scale_measure.py sharpness SHOT.png SCALE X Y W H

Boxes are in window pixels at 1x (PageLayout.h); SCALE is the screen's pixels per window pixel.

place: whether the box's contents stand at the box times SCALE, to half a 1x pixel. The screen
pixels over each 1x pixel's square of the box are averaged back to one pixel and compared with
the 1x picture's (REFERENCE) pixel there and with those up to SEARCH 1x pixels aside: the one in
place must match best, whatever way the picture was enlarged. A box of one colour at 1x has no
place to find. Prints the best match and the differences.

sharpness: whether what the box shows was drawn at the screen's pixels or is a 1x picture
enlarged. At SCALE = n/d (lowest terms) the screen's pixels repeat every n with the 1x pixels
every d: of n neighbouring pairs, n - d lie within one 1x pixel. An enlarged picture has no edge
inside a 1x pixel, so those n - d places of the period show no unequal neighbours at all, where a
drawing at the screen's pixels has its edges anywhere, as many there as at the others. The share
is the mean count of unequal neighbours at the n - d emptiest places over the mean at all places:
0 for an enlarged picture, about 1 for a sharp one; sharp from 1/2, half way. Prints the counts
per place, across and down, and the share; exit 0 when sharp, 1 when not.
"""
import struct
import sys
import zlib
from fractions import Fraction

SEARCH = 2  # 1x pixels each way


def read_png(path):
    """The picture as rows of (r, g, b) tuples; 8-bit RGB or RGBA, not interlaced (xshot's)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat = 8, []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f'{path}: only 8-bit RGB(A) pictures, not interlaced')
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b''.join(idat))
    channels = 3 if colour == 2 else 4
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = previous[i], previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return rows


def scaled_box(scale, x, y, w, h):
    """The screen pixels whose centres lie in the 1x box."""
    first = lambda v: int(-(-(v * scale - Fraction(1, 2)) // 1))  # ceil(v * scale - 1/2)
    return first(x), first(y), first(x + w), first(y + h)


def place(reference, shot, scale, x, y, w, h):
    # The box's 1x pixels (inside by the search's reach, so that the reference moved stays in
    # it), a grid of them being enough to tell where the box stands.
    step = max(1, int(((w - 2 * SEARCH) * (h - 2 * SEARCH) / 10000) ** 0.5))
    height, width = len(shot), len(shot[0])
    samples = []
    for ry in range(y + SEARCH, y + h - SEARCH, step):
        for rx in range(x + SEARCH, x + w - SEARCH, step):
            # The mean of the screen pixels over the 1x pixel's square, each by its share.
            total, weight = [0.0, 0.0, 0.0], 0.0
            for sy in range(int(ry * scale), min(height, -(-(ry + 1) * scale // 1))):
                wy = min(sy + 1, (ry + 1) * scale) - max(sy, ry * scale)
                for sx in range(int(rx * scale), min(width, -(-(rx + 1) * scale // 1))):
                    share = float(wy * (min(sx + 1, (rx + 1) * scale) - max(sx, rx * scale)))
                    pixel = shot[sy][sx]
                    for c in range(3):
                        total[c] += share * pixel[c]
                    weight += share
            samples.append((rx, ry, [t / weight for t in total]))
    means = {}
    for dy in range(-SEARCH, SEARCH + 1):
        for dx in range(-SEARCH, SEARCH + 1):
            diff = 0.0
            for rx, ry, got in samples:
                want = reference[ry + dy][rx + dx]
                diff += abs(got[0] - want[0]) + abs(got[1] - want[1]) + abs(got[2] - want[2])
            means[(dx, dy)] = diff / len(samples)
    # A box whose corner falls on half a screen pixel (98 x 5/4) can only stand half a screen
    # pixel aside, which the averaged pixels cannot tell from one 1x pixel aside: on that axis
    # the neighbour counts as in place too.
    def near(d, at):
        return d == 0 or (abs(d) == 1 and (at * scale).denominator == 2)
    in_place = {k for k in means if near(k[0], x) and near(k[1], y)}
    best = min(means, key=means.get)
    rest = min(v for k, v in means.items() if k not in in_place)
    print(f'best match {best[0]:+d} {best[1]:+d} 1x pixels aside, mean difference in place '
          f'{means[(0, 0)]:.1f}, elsewhere at least {rest:.1f}')
    return best in in_place and min(means[k] for k in in_place) < rest


def sharpness(shot, scale, x, y, w, h):
    n, d = scale.numerator, scale.denominator
    if n == d:
        sys.exit('sharpness: at 1x every picture is drawn at the screen pixels')
    left, top, right, bottom = scaled_box(scale, x, y, w, h)
    across, down = [0] * n, [0] * n
    for sy in range(top, bottom):
        row, below = shot[sy], shot[sy + 1] if sy + 1 < bottom else None
        for sx in range(left, right):
            if sx + 1 < right and row[sx] != row[sx + 1]:
                across[sx % n] += 1
            if below is not None and row[sx] != below[sx]:
                down[sy % n] += 1
    counts = [a + b for a, b in zip(across, down)]
    if sum(counts) == 0:
        sys.exit('sharpness: the box is of one colour, nothing to measure')
    emptiest = sorted(counts)[:n - d]
    share = (sum(emptiest) / len(emptiest)) / (sum(counts) / n)
    print(f'unequal neighbours by place in the period of {n}: across {across} down {down}; share {share:.2f}')
    return share >= 0.5


def fits(shot, scale, x, y, w, h):
    left, top, right, bottom = scaled_box(scale, x, y, w, h)
    if right <= len(shot[0]) and bottom <= len(shot):
        return True
    print(f'the box times {scale} reaches past the picture ({len(shot[0])} x {len(shot)})')
    return False


class Reduced:
    """A picture taken at a whole scale, its rows averaged back to 1x pixels when first asked for."""

    def __init__(self, picture, factor):
        self.picture, self.factor, self.rows = picture, factor, {}

    def __getitem__(self, y):
        if y not in self.rows:
            f, block = self.factor, self.picture[y * self.factor:(y + 1) * self.factor]
            self.rows[y] = [[sum(row[x * f + i][c] for row in block for i in range(f)) / (f * f) for c in range(3)]
                            for x in range(len(block[0]) // f)]
        return self.rows[y]


def reference_of(given):
    """A 1x picture (PATH), or one taken at a whole scale and averaged back (PATH@FACTOR)."""
    path, at, factor = given.rpartition("@")
    return Reduced(read_png(path), int(factor)) if at else read_png(given)


def main(args):
    if len(args) == 8 and args[0] == 'place':
        box = [int(v) for v in args[4:]]
        shot, scale = read_png(args[2]), Fraction(args[3])
        return 0 if fits(shot, scale, *box) and place(reference_of(args[1]), shot, scale, *box) else 1
    if len(args) == 7 and args[0] == 'sharpness':
        box = [int(v) for v in args[3:]]
        shot, scale = read_png(args[1]), Fraction(args[2])
        return 0 if fits(shot, scale, *box) and sharpness(shot, scale, *box) else 1
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
