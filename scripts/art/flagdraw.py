"""Drawing primitives of the flag generator.

A flag is a list of operations painted in order on a field of 16 x 11 pixels; the last
operation that covers a point decides its colour. Coordinates are fractions of the
current frame (0..1 across, 0..1 down); radii and widths are fractions of the frame's
height, so circles stay round. Every pixel is the average of 5 x 5 samples.
"""

import math

FIELD_W, FIELD_H = 16, 11
SAMPLES = 5


class Frame:
    def __init__(self, w, h):
        self.w, self.h = w, h


def _stripes(items, across):
    items = [i if len(i) == 2 else (i, 1) for i in items]
    total = float(sum(w for _, w in items))
    bounds, pos = [], 0.0
    for colour, weight in items:
        bounds.append((pos / total, (pos + weight) / total, colour))
        pos += weight

    def op(u, v, f):
        t = u if across else v
        for lo, hi, colour in bounds:
            if lo <= t < hi:
                return colour
        return bounds[-1][2]
    return op


def H(*items):
    """Horizontal stripes from the top; an item is a colour or (colour, weight)."""
    return _stripes(items, across=False)


def V(*items):
    """Vertical stripes from the hoist."""
    return _stripes(items, across=True)


def fill(c):
    return lambda u, v, f: c


def rect(c, x0, y0, x1, y1):
    return lambda u, v, f: c if x0 <= u < x1 and y0 <= v < y1 else None


def _inside(pts, x, y):
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def poly(c, *pts):
    """A polygon, corners in frame fractions."""
    def op(u, v, f):
        return c if _inside(pts, u, v) else None
    return op


def tri(c, a, b, d):
    return poly(c, a, b, d)


def disc(c, cx, cy, r):
    def op(u, v, f):
        dx = (u - cx) * f.w
        dy = (v - cy) * f.h
        return c if dx * dx + dy * dy <= (r * f.h) ** 2 else None
    return op


def ellipse(c, cx, cy, rx, ry):
    """Radii as fractions of the frame's width and height."""
    def op(u, v, f):
        return c if ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1 else None
    return op


def ring(c, cx, cy, r, w):
    def op(u, v, f):
        d = math.hypot((u - cx) * f.w, (v - cy) * f.h)
        return c if (r - w / 2) * f.h <= d <= (r + w / 2) * f.h else None
    return op


def halfdisc(top, bottom, cx, cy, r):
    """A disc whose upper half is one colour and lower half another."""
    def op(u, v, f):
        dx = (u - cx) * f.w
        dy = (v - cy) * f.h
        if dx * dx + dy * dy > (r * f.h) ** 2:
            return None
        return top if dy < 0 else bottom
    return op


def star(c, cx, cy, r, points=5, inner=0.4, turn=0.0):
    """A star with its first point up; r is the outer radius."""
    def op(u, v, f):
        x = (u - cx) * f.w / f.h
        y = (v - cy)
        pts = []
        for i in range(points * 2):
            a = -math.pi / 2 + turn + i * math.pi / points
            rr = r if i % 2 == 0 else r * inner
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        return c if _inside(pts, x, y) else None
    return op


def crescent(c, bg, cx, cy, r, dx=0.35, inner=0.82):
    """A disc with a disc of the background colour cut out towards the fly."""
    outer = disc(c, cx, cy, r)
    cut = disc(bg, cx + dx * r * FIELD_H / FIELD_W, cy, r * inner)

    def op(u, v, f):
        return cut(u, v, f) or outer(u, v, f)
    return op


def band(c, x0, y0, x1, y1, w):
    """A straight band of width w (height fractions) through two points, cut at the frame."""
    def op(u, v, f):
        ax, ay = x0 * f.w, y0 * f.h
        bx, by = x1 * f.w, y1 * f.h
        px, py = u * f.w, v * f.h
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        dist = abs((px - ax) * dy - (py - ay) * dx) / length
        return c if dist <= w * f.h / 2 else None
    return op


def plus(c, t, cx=0.5, cy=0.5):
    """A cross of two arms of thickness t through the point."""
    def op(u, v, f):
        if abs((u - cx) * f.w) <= t * f.h / 2 or abs((v - cy) * f.h) <= t * f.h / 2:
            return c
        return None
    return op


def saltire(c, t):
    a = band(c, 0, 0, 1, 1, t)
    b = band(c, 0, 1, 1, 0, t)
    return lambda u, v, f: a(u, v, f) or b(u, v, f)


def nordic(field, cross, inner=None, x=0.375):
    """A field with a cross whose upright stands towards the hoist."""
    ops = [fill(field), plus(cross, 0.28, cx=x)]
    if inner:
        ops.append(plus(inner, 0.13, cx=x))
    return sub(0, 0, 1, 1, ops)


def serrated(field, hoist, edge, teeth=5, depth=0.1):
    """A hoist of another colour with a saw-toothed edge."""
    pts = [(0, 0)]
    for i in range(teeth):
        y0 = i / teeth
        pts += [(edge, y0), (edge + depth, y0 + 0.5 / teeth)]
    pts += [(edge, 1), (0, 1)]
    return sub(0, 0, 1, 1, [fill(field), poly(hoist, *pts)])


def sub(x0, y0, x1, y1, ops):
    """Operations painted inside a part of the frame, which becomes their whole frame."""
    def op(u, v, f):
        if not (x0 <= u < x1 and y0 <= v < y1):
            return None
        inner = Frame(f.w * (x1 - x0), f.h * (y1 - y0))
        uu = (u - x0) / (x1 - x0)
        vv = (v - y0) / (y1 - y0)
        colour = None
        for o in ops:
            c = o(uu, vv, inner)
            if c is not None:
                colour = c
        return colour
    return op


def render(ops):
    """The field's pixels as rows of (r, g, b)."""
    frame = Frame(FIELD_W, FIELD_H)
    rows = []
    for y in range(FIELD_H):
        row = []
        for x in range(FIELD_W):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (x + (sx + 0.5) / SAMPLES) / FIELD_W
                    v = (y + (sy + 0.5) / SAMPLES) / FIELD_H
                    colour = (255, 255, 255)
                    for o in ops:
                        c = o(u, v, frame)
                        if c is not None:
                            colour = c
                    for i in range(3):
                        acc[i] += colour[i]
            n = SAMPLES * SAMPLES
            row.append(tuple(int(round(a / n)) for a in acc))
        rows.append(row)
    return rows
