"""Drawing primitives of the icon generators.

A shape is a function (x, y) -> bool in the pixel space of a picture, 16 x 16 unless a
size is given (x right, y down). A picture is a list of layers (shape, colour) painted in order; each pixel is
4 x 4 samples, so edges are smooth. Layers can be grouped and moved, scaled or turned.
"""

import math

SIZE = 16
SAMPLES = 4


# Shapes.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    def s(x, y):
        d = math.hypot(x - cx, y - cy)
        return r - w / 2 <= d <= r + w / 2
    return s


def box(x0, y0, x1, y1, radius=0.0):
    def s(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if radius <= 0:
            return True
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return s


def segment(ax, ay, bx, by, w):
    """A stroke with round ends."""
    def s(x, y):
        dx, dy = bx - ax, by - ay
        t = ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)
        t = min(max(t, 0.0), 1.0)
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (w / 2.0) ** 2
    return s


def polyline(points, w):
    parts = [segment(a[0], a[1], b[0], b[1], w) for a, b in zip(points, points[1:])]
    return union(*parts)


def arc(cx, cy, r, w, start, end):
    """A stroke along a circle from angle start to end (degrees, clockwise from east)."""
    def s(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        lo, hi = start % 360, end % 360
        return lo <= a <= hi if lo <= hi else a >= lo or a <= hi
    return s


def polygon(*pts):
    def s(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
        return inside
    return s


def star(cx, cy, r, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(*pts)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, *cuts):
    return lambda x, y: a(x, y) and not any(c(x, y) for c in cuts)


def grow(shape, by):
    """The shape widened by a margin (tested at 8 points around)."""
    offsets = [(by * math.cos(a * math.pi / 4), by * math.sin(a * math.pi / 4)) for a in range(8)]
    return lambda x, y: shape(x, y) or any(shape(x + dx, y + dy) for dx, dy in offsets)


# Layers and groups.

def outlined(shape, fill, edge, width=1.0):
    """A shape with an edge of the given width around it."""
    return [(grow(shape, width), edge), (shape, fill)]


def place(layers, scale=1.0, dx=0.0, dy=0.0, turn=0.0, about=(8.0, 8.0)):
    """The layers scaled and turned about a point, then moved."""
    c, s = math.cos(math.radians(-turn)), math.sin(math.radians(-turn))
    ax, ay = about

    def move(shape):
        def m(x, y):
            x, y = (x - dx - ax) / scale, (y - dy - ay) / scale
            return shape(ax + x * c - y * s, ay + x * s + y * c)
        return m
    return [(move(shape), colour) for shape, colour in layers]


def mirror(layers, size=SIZE):
    return [((lambda sh: lambda x, y: sh(size - x, y))(shape), colour) for shape, colour in layers]


def shade(base, light=40, dark=-40, cx=6.0, cy=5.0, r=9.0):
    """A colour that is lighter near a point and darker away from it."""
    def paint(x, y):
        t = min(math.hypot(x - cx, y - cy) / r, 1.0)
        delta = light + (dark - light) * t
        return tuple(max(0, min(255, int(c + delta))) for c in base)
    return paint


def render(layers, size=SIZE):
    """The picture's pixels as rows of (r, g, b, a)."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for shape, paint in layers:
                        if shape(x, y):
                            colour = paint(x, y) if callable(paint) else paint
                    if colour is not None:
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 1
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) +
                           (int(round(255 * acc[3] / n)),))
        rows.append(row)
    return rows


def pixels(grid, palette):
    """A picture given pixel by pixel: one character per pixel, "." transparent."""
    return [[(0, 0, 0, 0) if ch == "." else palette[ch] + (255,) for ch in line] for line in grid]
