"""Drawn props shared by the decoration pictures, the landscape layers and the scenes.

Each function draws one prop with its bottom centre at (0, 0), growing upward (negative y),
in picture pixels, and returns an SVG fragment. `k` scales the outline for small copies.
"""
import math

from artlib import (OUTLINE, Rng, circle_pts, darken, ellipse, flat, g, lighten, line,
                    outlined, poly_d, rect, smooth_d, el, circle)

LEAF_OLIVE = "#8fa04a"
LEAF_PINE = "#3f6b3a"
BARK = "#7a5234"
GRANITE = "#a7a29a"
SNOW = "#f4f8ff"
WALL = "#f3eadb"
ROOF = "#c8582e"
WINDOW_LIT = "#ffd35a"


def blob_d(cx, cy, rx, ry, rng, n=14, lumpy=0.12):
    pts = circle_pts(cx, cy, rx, ry, n, rng.uni(0, 1),
                     wobble=lambda i: rng.uni(-lumpy, lumpy))
    return smooth_d(pts)


def canopy(blobs, color, rng, w, light=True):
    """Clustered leafy blobs: outline pass, fill pass, then shade and light dabs."""
    ds = [blob_d(x, y, rx, ry, rng) for x, y, rx, ry in blobs]
    out = [el("path", d=d, fill="none", stroke=OUTLINE, stroke_width=w * 2,
              stroke_linejoin="round") for d in ds]
    out += [flat(d, color) for d in ds]
    for x, y, rx, ry in blobs:
        out.append(flat(blob_d(x + rx * 0.15, y + ry * 0.3, rx * 0.8, ry * 0.55, rng),
                        darken(color, 0.22), 0.55))
        if light:
            out.append(flat(blob_d(x - rx * 0.25, y - ry * 0.35, rx * 0.45, ry * 0.3, rng),
                            lighten(color, 0.3), 0.7))
    return "".join(out)


def olive(seed=1, k=1.0):
    rng = Rng(seed)
    w = 5 * k
    trunk = smooth_d([(-26, 0), (-20, -60), (-34, -120), (-16, -170), (4, -150), (12, -110),
                      (30, -150), (46, -160), (26, -100), (22, -40), (30, 0)])
    knot = line([(-8, -40), (0, -70), (-6, -100)], darken(BARK, 0.3), 4 * k)
    blobs = [(-110, -190, 70, 52), (0, -250, 95, 66), (105, -200, 76, 55), (-40, -300, 70, 45),
             (60, -295, 66, 44), (-140, -235, 45, 36), (150, -240, 40, 34)]
    fruit = "".join(circle(x, y, 5, "#3b2e3f", OUTLINE, 2 * k)
                    for x, y in ((-60, -190), (40, -210), (110, -180), (-10, -270), (80, -260)))
    return (outlined(trunk, BARK, w) + knot
            + flat(smooth_d([(-10, -10), (-6, -70), (-22, -130), (-12, -150)], False),
                   "none") + canopy(blobs, LEAF_OLIVE, rng, w) + fruit)


def pine(seed=2, k=1.0, snow=False):
    rng = Rng(seed)
    w = 5 * k
    out = [outlined(poly_d([(-14, 0), (-10, -120), (10, -120), (14, 0)]), BARK, w)]
    tiers = [(-110, 120, 110), (-190, 100, 100), (-265, 80, 90), (-335, 60, 80), (-395, 38, 70)]
    for y, half, hgt in tiers:
        pts = [(-half, y), (-half * 0.55, y - hgt * 0.35), (-half * 0.75, y - hgt * 0.35),
               (0, y - hgt), (half * 0.75, y - hgt * 0.35), (half * 0.55, y - hgt * 0.35),
               (half, y)]
        # the lower edge sags a little between the tips
        pts += [(half * 0.5, y - 8), (0, y - 2), (-half * 0.5, y - 8)]
        d = poly_d(pts)
        out.append(outlined(d, LEAF_PINE, w))
        out.append(flat(poly_d([(0, y - hgt), (half * 0.75, y - hgt * 0.35), (half, y),
                                (half * 0.5, y - 8), (0, y - 2)]), darken(LEAF_PINE, 0.25), 0.6))
        out.append(flat(poly_d([(0, y - hgt + 10), (-half * 0.35, y - hgt * 0.45),
                                (-half * 0.15, y - hgt * 0.5)]), lighten(LEAF_PINE, 0.3), 0.6))
        if snow:
            sd = smooth_d([(-half * 0.62, y - hgt * 0.3), (-half * 0.3, y - hgt * 0.62),
                           (0, y - hgt - 2), (half * 0.3, y - hgt * 0.62),
                           (half * 0.62, y - hgt * 0.3), (half * 0.3, y - hgt * 0.42),
                           (0, y - hgt * 0.55), (-half * 0.3, y - hgt * 0.42)])
            out.append(outlined(sd, SNOW, w * 0.7))
            out.append(flat(smooth_d([(half * 0.05, y - hgt * 0.6), (half * 0.3, y - hgt * 0.55),
                                      (half * 0.55, y - hgt * 0.33), (half * 0.2, y - hgt * 0.45)]),
                            "#c9d6ee", 0.8))
    return "".join(out)


def granite(seed=3, k=1.0, snow=False):
    rng = Rng(seed)
    w = 5 * k
    out = []
    stones = [(-70, 0, 90, 120), (60, 0, 80, 95), (0, -70, 70, 75), (-120, 0, 40, 45)]
    for x, y, rx, ry in stones:
        pts = circle_pts(x, y - ry * 0.5, rx, ry * 0.55, 9, rng.uni(0, 1),
                         wobble=lambda i: rng.uni(-0.1, 0.08))
        pts = [(px, min(py, 20)) for px, py in pts]
        d = smooth_d(pts, tension=0.6)
        out.append(outlined(d, GRANITE, w))
        out.append(flat(smooth_d([(x - rx * 0.1, y - ry * 0.45), (x + rx * 0.8, y - ry * 0.6),
                                  (x + rx * 0.9, y), (x - rx * 0.2, y + 10)], tension=0.7),
                        darken(GRANITE, 0.25), 0.55))
        out.append(flat(smooth_d([(x - rx * 0.7, y - ry * 0.6), (x - rx * 0.2, y - ry * 0.98),
                                  (x + rx * 0.3, y - ry * 0.92), (x - rx * 0.3, y - ry * 0.75)],
                                 tension=0.7), lighten(GRANITE, 0.35), 0.7))
        for _ in range(5):  # the grain of the stone
            sx, sy = x + rng.uni(-0.6, 0.6) * rx, y - ry * rng.uni(0.2, 0.8)
            out.append(circle(sx, sy, 2.2 * k, darken(GRANITE, 0.45), opacity=0.6))
        if snow:
            top = y - ry * 1.02
            sd = smooth_d([(x - rx * 0.72, y - ry * 0.62), (x - rx * 0.3, top), (x + rx * 0.35, top + 4),
                           (x + rx * 0.75, y - ry * 0.6), (x + rx * 0.3, y - ry * 0.72),
                           (x - rx * 0.1, y - ry * 0.66), (x - rx * 0.45, y - ry * 0.74)])
            out.append(outlined(sd, SNOW, w * 0.7))
    moss = "".join(flat(blob_d(x, -4, 26, 10, rng), "#6f8f3a", 0.9) for x in (-150, -30, 100))
    return "".join(out) + moss


def espigueiro(k=1.0):
    """A granite granary on mushroom stilts, slatted walls and a little cross on the gable."""
    w = 5 * k
    out = []
    for x in (-120, -40, 40, 120):
        out.append(outlined(poly_d([(x - 13, 0), (x - 9, -70), (x + 9, -70), (x + 13, 0)]), GRANITE, w))
        out.append(outlined(smooth_d([(x - 26, -70), (x - 22, -84), (x + 22, -84), (x + 26, -70)]),
                            lighten(GRANITE, 0.1), w))
    out.append(outlined(poly_d([(-160, -84), (160, -84), (160, -100), (-160, -100)]), GRANITE, w))
    body = poly_d([(-150, -100), (150, -100), (150, -200), (-150, -200)])
    out.append(outlined(body, "#b98a55", w))
    for i in range(13):  # slats
        x = -140 + i * 23
        out.append(line([(x, -104), (x, -196)], darken("#b98a55", 0.35), 5 * k))
    out.append(outlined(poly_d([(-150, -100), (-110, -100), (-110, -200), (-150, -200)]), GRANITE, w))
    out.append(outlined(poly_d([(110, -100), (150, -100), (150, -200), (110, -200)]), GRANITE, w))
    out.append(flat(poly_d([(-150, -100), (150, -100), (150, -120), (-150, -120)]), "#000", 0.15))
    roof = poly_d([(-172, -196), (0, -246), (172, -196), (172, -184), (0, -232), (-172, -184)])
    out.append(outlined(poly_d([(-172, -192), (0, -244), (172, -192), (150, -200), (-150, -200)]),
                        GRANITE, w))
    out.append(outlined(roof, "#8f8a82", w))
    out.append(outlined(poly_d([(-5, -244), (5, -244), (5, -272), (14, -272), (14, -280), (5, -280),
                                (5, -292), (-5, -292), (-5, -280), (-14, -280), (-14, -272),
                                (-5, -272)]), GRANITE, 3.5 * k))
    return "".join(out)


def house(w_=300, h_=150, k=1.0, lit=True, seed=4, chimney=True):
    """A whitewashed country house with a terracotta roof, blue trim and warm windows."""
    rng = Rng(seed)
    w = 5 * k
    hw = w_ / 2
    out = []
    if chimney:
        out.append(outlined(poly_d([(hw * 0.45, -h_ - 40), (hw * 0.45, -h_ - 100),
                                    (hw * 0.62, -h_ - 100), (hw * 0.62, -h_ - 30)]), WALL, w))
    out.append(outlined(poly_d([(-hw, 0), (-hw, -h_), (hw, -h_), (hw, 0)]), WALL, w))
    out.append(flat(poly_d([(-hw, -10), (hw, -10), (hw, -28), (-hw, -28)]), "#3d73b8", 0.9))
    out.append(flat(poly_d([(hw * 0.4, 0), (hw, 0), (hw, -h_), (hw * 0.7, -h_)]), "#000", 0.07))
    roof = poly_d([(-hw - 22, -h_ + 6), (-hw * 0.55, -h_ - 70), (hw * 0.55, -h_ - 70),
                   (hw + 22, -h_ + 6)])
    out.append(outlined(roof, ROOF, w))
    for i in range(1, 6):  # roof tiles
        y = -h_ + 6 - i * 12.5
        t = i / 5.6
        out.append(line([(-hw - 22 + t * (hw * 0.45 - 22) * 1.0, y), (hw + 22 - t * (hw * 0.45), y)],
                        darken(ROOF, 0.3), 3 * k))
    win = WINDOW_LIT if lit else "#7fa7c9"
    n = max(2, int(w_ / 110))
    for i in range(n):
        x = -hw + (i + 0.5) * w_ / n
        if i == n // 2 and n > 2:
            out.append(outlined(poly_d([(x - 22, 0), (x - 22, -80), (x + 22, -80), (x + 22, 0)]),
                                "#6b3f22", w))
            continue
        y = -h_ * 0.62
        out.append(outlined(poly_d([(x - 24, y - 26), (x + 24, y - 26), (x + 24, y + 26), (x - 24, y + 26)]),
                            win, w))
        out.append(line([(x, y - 26), (x, y + 26)], OUTLINE, 3 * k))
        out.append(line([(x - 24, y), (x + 24, y)], OUTLINE, 3 * k))
        out.append(rect(x - 32, y - 30, 8, 60, "#3d73b8", ol=OUTLINE, sw=3 * k))
        out.append(rect(x + 24, y - 30, 8, 60, "#3d73b8", ol=OUTLINE, sw=3 * k))
    return "".join(out)


def quinta(k=1.0):
    """The wine estate: a long house, a tower with a bell and a cypress beside it."""
    out = [g(house(360, 150, k, True, 5), transform="translate(-60 0)")]
    tower = poly_d([(130, 0), (130, -230), (220, -230), (220, 0)])
    out.append(outlined(tower, WALL, 5 * k))
    out.append(flat(poly_d([(190, 0), (220, 0), (220, -230), (190, -230)]), "#000", 0.07))
    out.append(outlined(poly_d([(120, -228), (175, -280), (230, -228)]), ROOF, 5 * k))
    out.append(outlined(poly_d([(158, -200), (158, -160), (192, -160), (192, -200)]), WINDOW_LIT, 5 * k))
    out.append(outlined(smooth_d([(160, -120), (160, -90), (190, -90), (190, -120), (175, -135)]),
                        WINDOW_LIT, 5 * k))
    cypress = smooth_d([(250, 0), (236, -80), (242, -190), (258, -250), (274, -190), (280, -80), (266, 0)])
    out.append(outlined(cypress, "#3b5e2e", 5 * k))
    out.append(flat(smooth_d([(260, -10), (274, -90), (268, -200), (258, -240), (262, -150), (256, -40)]),
                    darken("#3b5e2e", 0.3), 0.6))
    return "".join(out)


def vine_row(width=500, k=1.0, seed=6):
    """A trained vine row between posts, with grape bunches, bottom centre at (0, 0)."""
    rng = Rng(seed)
    w = 5 * k
    hw = width / 2
    out = []
    for x in (-hw + 14, 0, hw - 14):
        out.append(outlined(poly_d([(x - 6, 0), (x - 6, -130), (x + 6, -130), (x + 6, 0)]), "#8a6440", w))
    out.append(line([(-hw + 10, -118), (hw - 10, -118)], "#5a5a5a", 2.5 * k))
    out.append(line([(-hw + 10, -78), (hw - 10, -78)], "#5a5a5a", 2.5 * k))
    blobs = []
    x = -hw + 40
    while x < hw - 30:
        blobs.append((x, -100 + rng.uni(-8, 8), rng.uni(34, 44), rng.uni(26, 34)))
        x += rng.uni(46, 60)
    for x in range(int(-hw + 40), int(hw - 20), 70):
        out.append(line([(x, 0), (x + 6, -40), (x - 4, -80)], BARK, 7 * k, smooth=True))
    out.append(canopy(blobs, "#5f9a32", rng, w))
    for i in range(0, len(blobs), 2):
        bx, by = blobs[i][0] + rng.uni(-10, 10), -66
        for dx, dy in ((0, 0), (-7, -8), (7, -8), (-4, 8), (4, 8), (0, 16), (0, -14)):
            out.append(circle(bx + dx, by + dy, 6, "#5b2e6b", OUTLINE, 2 * k))
        out.append(circle(bx - 2, by - 3, 2.2, "#a77bbf"))
    return "".join(out)


def hay_bale(k=1.0):
    w = 5 * k
    return (outlined(smooth_d(circle_pts(0, -45, 52, 45, 16)), "#e2b24a", w)
            + flat(smooth_d(circle_pts(-16, -50, 22, 20, 12)), "#f3d27a", 0.8)
            + el("path", d=smooth_d(circle_pts(-16, -50, 14, 12, 12)), fill="none",
                 stroke="#b98a2a", stroke_width=3 * k))


def windmill(k=1.0):
    """A Portuguese hill windmill: white drum, conical thatch and cloth sails."""
    w = 5 * k
    out = [outlined(poly_d([(-50, 0), (-40, -170), (40, -170), (50, 0)]), WALL, w),
           flat(poly_d([(10, 0), (50, 0), (40, -170), (20, -170)]), "#000", 0.07),
           outlined(poly_d([(-46, -168), (0, -220), (46, -168)]), "#8b5a2b", w),
           outlined(poly_d([(-12, 0), (-12, -40), (12, -40), (12, 0)]), "#3d73b8", w)]
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        ex, ey = math.cos(a) * 120, -180 + math.sin(a) * 120
        out.append(line([(0, -180), (ex, ey)], "#6b4a2a", 5 * k))
        px, py = -math.sin(a) * 36, math.cos(a) * 36
        out.append(outlined(poly_d([(ex * 0.35, -180 + (ey + 180) * 0.35), (ex, ey),
                                    (ex + px, ey + py),
                                    (ex * 0.35 + px * 0.6, -180 + (ey + 180) * 0.35 + py * 0.6)]),
                            "#f6efe2", 3 * k))
    out.append(circle(0, -180, 9, "#6b4a2a", OUTLINE, 3 * k))
    return "".join(out)


def cork_oak(seed=7, k=1.0):
    rng = Rng(seed)
    w = 5 * k
    trunk = smooth_d([(-20, 0), (-16, -70), (-60, -120), (-40, -130), (-4, -96), (20, -140),
                      (40, -128), (16, -80), (22, 0)])
    blobs = [(-80, -150, 70, 40), (30, -175, 90, 50), (110, -140, 55, 36), (-20, -200, 70, 36)]
    return (outlined(trunk, "#a0522d", w)
            + canopy(blobs, "#55803a", rng, w))
