"""Writers shared by the picture generators: PNG and XPM files and C++ byte arrays."""

import struct
import zlib

XPM_CHARS = (" .+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyz"
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ`")


def png_bytes(rows):
    """An RGBA PNG of rows of (r, g, b, a)."""
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def xpm_lines(rows):
    """The strings of an XPM picture; pixels with alpha below 128 are transparent."""
    h, w = len(rows), len(rows[0])
    colours = []
    index = {}
    for row in rows:
        for r, g, b, a in row:
            key = None if a < 128 else (r, g, b)
            if key not in index:
                index[key] = len(colours)
                colours.append(key)
    per = 1 if len(colours) <= len(XPM_CHARS) else 2

    def code(i):
        if per == 1:
            return XPM_CHARS[i]
        return XPM_CHARS[i // len(XPM_CHARS)] + XPM_CHARS[i % len(XPM_CHARS)]
    lines = ["%d %d %d %d" % (w, h, len(colours), per)]
    for i, c in enumerate(colours):
        lines.append("%s c %s" % (code(i), "None" if c is None else "#%02X%02X%02X" % c))
    for row in rows:
        lines.append("".join(code(index[None if a < 128 else (r, g, b)]) for r, g, b, a in row))
    return lines


def xpm_array(name, rows):
    """An XPM picture as a C++ array of strings."""
    body = ",\n".join('    "%s"' % line for line in xpm_lines(rows))
    return "const char* const %s[] = {\n%s,\n};\n" % (name, body)


def xpm_file(name, rows):
    """An XPM file; it is C source and can be included as it stands."""
    return "/* XPM */\nstatic " + xpm_array(name, rows)


def sheet(pictures, columns, scale, picture_size=16):
    """Pictures (rows of RGBA) side by side on a grey ground, each enlarged."""
    size = picture_size * scale + 4
    count = len(pictures)
    lines = (count + columns - 1) // columns
    out = [[(200, 200, 200, 255)] * (columns * size) for _ in range(lines * size)]
    for n, rows in enumerate(pictures):
        ox, oy = (n % columns) * size + 2, (n // columns) * size + 2
        for y in range(picture_size * scale):
            for x in range(picture_size * scale):
                r, g, b, a = rows[y // scale][x // scale]
                back = 255 if ((x // 4 + y // 4) % 2) else 225
                out[oy + y][ox + x] = tuple(int((c * a + back * (255 - a)) / 255) for c in (r, g, b)) + (255,)
    return out
