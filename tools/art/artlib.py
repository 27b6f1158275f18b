"""Shared helpers of the art generators: SVG building, colours, outlines, shading,
smooth paths, tileable hill profiles and a small seeded random generator.

Every generator writes SVG sources under tools/art/src/ and registers each output in the
build manifest (src/manifest.tsv), which build.sh turns into the files the game loads.
Nothing here reads the clock or the environment, so the output is the same on every run.
"""
import math
import os

ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(ROOT, "..", ".."))
SRC = os.path.join(ROOT, "src")

# Warm dark outline used by every picture, and its thinner shading companion.
OUTLINE = "#2b1a12"
OUTLINE_W = 5


# ----------------------------------------------------------------------------- colours
def hexc(c):
    """(r, g, b) in 0..1 -> '#rrggbb'."""
    r, g, b = (max(0, min(255, round(v * 255))) for v in c[:3])
    return "#%02x%02x%02x" % (r, g, b)


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(a, b)))


def darken(c, f):
    return hexc(tuple(x * (1 - f) for x in rgb(c)))


def lighten(c, f):
    return hexc(tuple(x + (1 - x) * f for x in rgb(c)))


def hsv(h, s, v):
    """HSV (all 0..1) -> '#rrggbb', the standard formula."""
    h = (h % 1.0) * 6
    i = int(h) % 6
    f = h - int(h)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return hexc([(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i])


def to_hsv(c):
    r, g, b = rgb(c)
    mx, mn = max(r, g, b), min(r, g, b)
    d = mx - mn
    if d == 0:
        h = 0.0
    elif mx == r:
        h = ((g - b) / d) % 6
    elif mx == g:
        h = (b - r) / d + 2
    else:
        h = (r - g) / d + 4
    return h / 6 % 1.0, (d / mx if mx else 0.0), mx


def lum(c):
    r, g, b = rgb(c)
    return 0.299 * r + 0.587 * g + 0.114 * b


def with_lum(h, s, target):
    """The HSV colour of hue h and saturation s whose luminance is `target`."""
    lo, hi = 0.0, 1.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if lum(hsv(h, s, mid)) < target:
            lo = mid
        else:
            hi = mid
    return hsv(h, s, (lo + hi) / 2)


# ----------------------------------------------------------------------------- random
class Rng:
    """xorshift32: tiny, seeded, identical on every machine."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def uni(self, a=0.0, b=1.0):
        return a + (b - a) * (self.next() / 4294967296.0)

    def pick(self, seq):
        return seq[self.next() % len(seq)]


# ----------------------------------------------------------------------------- svg
def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def el(tag, body=None, **attrs):
    """One SVG element. Attribute names use _ for - (stroke_width -> stroke-width)."""
    parts = []
    for k, v in attrs.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if k == "xlink-href":
            k = "xlink:href"
        parts.append('%s="%s"' % (k, fmt(v)))
    a = (" " + " ".join(parts)) if parts else ""
    if body is None:
        return "<%s%s/>" % (tag, a)
    if isinstance(body, (list, tuple)):
        body = "".join(body)
    return "<%s%s>%s</%s>" % (tag, a, body, tag)


def g(body, **attrs):
    return el("g", body, **attrs)


def doc(w, h, body, defs="", vw=None, vh=None):
    vb = "0 0 %s %s" % (fmt(vw if vw is not None else w), fmt(vh if vh is not None else h))
    if isinstance(body, (list, tuple)):
        body = "".join(body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%s" height="%s" viewBox="%s">%s%s</svg>\n'
            % (fmt(w), fmt(h), vb, ("<defs>%s</defs>" % defs) if defs else "", body))


def lingrad(gid, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    s = "".join(el("stop", offset=o, stop_color=c, stop_opacity=(a if a != 1 else None))
                for o, c, a in ((st + (1,))[:3] for st in stops))
    return el("linearGradient", s, id=gid, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units)


def radgrad(gid, stops, cx=0.5, cy=0.5, r=0.5, units=None):
    s = "".join(el("stop", offset=o, stop_color=c, stop_opacity=(a if a != 1 else None))
                for o, c, a in ((st + (1,))[:3] for st in stops))
    return el("radialGradient", s, id=gid, cx=cx, cy=cy, r=r, gradientUnits=units)


def poly_d(pts, closed=True):
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in pts)
    return d + (" Z" if closed else "")


def smooth_d(pts, closed=True, tension=1.0):
    """Catmull-Rom through the points, written as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return poly_d(pts, closed)
    P = lambda i: pts[i % n] if closed else pts[max(0, min(n - 1, i))]
    out = ["M%s %s" % (fmt(float(pts[0][0])), fmt(float(pts[0][1])))]
    last = n if closed else n - 1
    for i in range(last):
        p0, p1, p2, p3 = P(i - 1), P(i), P(i + 1), P(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        out.append("C%s %s %s %s %s %s" % tuple(fmt(float(v)) for v in (*c1, *c2, *p2)))
    return " ".join(out) + (" Z" if closed else "")


def circle_pts(cx, cy, rx, ry=None, n=24, a0=0.0, wobble=None):
    ry = rx if ry is None else ry
    pts = []
    for i in range(n):
        a = a0 + 2 * math.pi * i / n
        k = 1.0 + (wobble(i) if wobble else 0.0)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return pts


def shape(d, fill, ol=OUTLINE, w=OUTLINE_W, **kw):
    """A filled path with the house outline (round joins, drawn under nothing)."""
    return el("path", d=d, fill=fill, stroke=(ol if w else None), stroke_width=(w or None),
              stroke_linejoin="round", stroke_linecap="round", **kw)


def outlined(d, fill, w=OUTLINE_W, **kw):
    return shape(d, fill, OUTLINE, w, **kw)


def flat(d, fill, opacity=None, **kw):
    return el("path", d=d, fill=fill, fill_opacity=opacity, **kw)


def line(pts, color, w, opacity=None, cap="round", smooth=False):
    d = smooth_d(pts, False) if smooth else poly_d(pts, False)
    return el("path", d=d, fill="none", stroke=color, stroke_width=w, stroke_opacity=opacity,
              stroke_linecap=cap, stroke_linejoin="round")


def ellipse(cx, cy, rx, ry, fill, ol=None, w=OUTLINE_W, opacity=None):
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), fill=fill,
              fill_opacity=opacity, stroke=ol, stroke_width=(w if ol else None))


def circle(cx, cy, r, fill, ol=None, w=OUTLINE_W, opacity=None):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), fill=fill, fill_opacity=opacity,
              stroke=ol, stroke_width=(w if ol else None))


def rect(x, y, w, h, fill, rx=0, ol=None, sw=OUTLINE_W, opacity=None):
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h), rx=(rx or None),
              fill=fill, fill_opacity=opacity, stroke=ol, stroke_width=(sw if ol else None),
              stroke_linejoin="round")


def soft_body(d, base, light_d=None, dark_d=None, w=OUTLINE_W):
    """The house look: a dark outline, the base fill, a soft shadow and a soft highlight."""
    out = [outlined(d, base, w)]
    if dark_d:
        out.append(flat(dark_d, darken(base, 0.25), 0.55))
    if light_d:
        out.append(flat(light_d, lighten(base, 0.35), 0.6))
    if dark_d or light_d:  # the outline goes back over the shading
        out.append(el("path", d=d, fill="none", stroke=OUTLINE, stroke_width=w,
                      stroke_linejoin="round"))
    return "".join(out)


# ----------------------------------------------------------------------------- landscape
class Profile:
    """A hill line that repeats every `width` pixels: a sum of whole-period sines."""

    def __init__(self, width, base, waves, seed):
        r = Rng(seed)
        self.width, self.base = width, base
        self.waves = [(k, amp, r.uni(0, 2 * math.pi)) for k, amp in waves]

    def y(self, x):
        return self.base + sum(a * math.sin(2 * math.pi * k * x / self.width + ph)
                               for k, a, ph in self.waves)

    def slope(self, x):
        return (self.y(x + 1) - self.y(x - 1)) / 2

    def fill_d(self, bottom, x0=0, x1=None, step=8, offset=0.0):
        x1 = self.width if x1 is None else x1
        pts = [(x0 + i * step, self.y(x0 + i * step) + offset)
               for i in range(int((x1 - x0) / step) + 1)]
        if pts[-1][0] < x1:
            pts.append((x1, self.y(x1) + offset))
        return poly_d([(x0, bottom)] + pts + [(x1, bottom)])

    def line_pts(self, offset=0.0, step=8, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        return [(x, self.y(x) + offset) for x in range(int(x0), int(x1) + 1, step)]


def wrapped(width, x, margin, draw):
    """Draws a feature at x and again one period away when it pokes over an edge, so a
    horizontally tiling layer has no seam."""
    out = [draw(x)]
    if x < margin:
        out.append(draw(x + width))
    if x > width - margin:
        out.append(draw(x - width))
    return "".join(out)


# ----------------------------------------------------------------------------- output
_manifest = []


def emit(rel_src, svg, out=None, w=None, h=None, fmt_=None, quality=None):
    """Writes the SVG source and registers its conversion.

    rel_src: path under tools/art/src/. out: repository path of the game file (None for a
    source that is only included by others). fmt_: 'svg' (copied), 'png', 'webp', 'jpg'.
    """
    path = os.path.join(SRC, rel_src)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    if out:
        kind = fmt_ or out.rsplit(".", 1)[-1]
        _manifest.append((rel_src, out, kind, w or 0, h or 0, quality or 0))


def write_manifest(name):
    """Each generator keeps its own manifest part; build.sh reads them all."""
    os.makedirs(SRC, exist_ok=True)
    with open(os.path.join(SRC, "manifest_%s.tsv" % name), "w", encoding="utf-8") as f:
        for row in _manifest:
            f.write("\t".join(str(v) for v in row) + "\n")
