#!/usr/bin/env python3
"""Painted pictures of the world: skies, landscape layers, ground, theme cards, menu
backgrounds, pickups, the pedal, the logo, the decorations and the track items."""
import math

import props
from artlib import (OUTLINE, Profile, Rng, circle, circle_pts, darken, doc, el, emit, flat, g,
                    lighten, lingrad, line, mix, outlined, poly_d, radgrad, rect, smooth_d,
                    wrapped, write_manifest)

SKY_W, SKY_H = 1280, 720
LAYER_W, LAYER_H = 2048, 512

# Per theme: sky gradient stops, sun or moon, cloud colour, far and mid hill colours.
THEMES = {
    "douro": dict(sky=["#3f8fd6", "#8cc4ea", "#ffe0a8"], glow="#fff0c0", sun=True,
                  cloud="#fff6ea", far="#9a98c4", far2="#b7aacb", mid="#7fa043", soil="#a8683c"),
    "campo": dict(sky=["#3a95e0", "#9fd0f2", "#fff1c8"], glow="#fffbe0", sun=True,
                  cloud="#ffffff", far="#b4bb72", far2="#cfc98a", mid="#e0b440", soil="#c08a4a"),
    "montanha": dict(sky=["#2f73bf", "#86b4e0", "#e4eef6"], glow="#ffffff", sun=True,
                     cloud="#f7fbff", far="#7d8cb0", far2="#9aa6c4", mid="#5f8446", soil="#8a7560"),
    "noite": dict(sky=["#070b24", "#1b2452", "#3b3f78"], glow="#c9d6ff", sun=False,
                  cloud="#39406e", far="#202a55", far2="#2b3566", mid="#2a3a52", soil="#4a3a40"),
}


# ----------------------------------------------------------------------------- sky
def cloud(x, y, s, color, rng):
    puffs = [(-60, 0, 50), (0, -22, 62), (62, -4, 48), (110, 8, 34), (-105, 10, 32)]
    body = "".join(circle(x + dx * s, y + dy * s, r * s, color) for dx, dy, r in puffs)
    base = rect(x - 130 * s, y, 260 * s, 40 * s, color, rx=20 * s)
    shade = el("ellipse", cx=x, cy=y + 30 * s, rx=125 * s, ry=14 * s, fill=darken(color, 0.12),
               fill_opacity=0.55)
    return g([body, base, shade], opacity=0.92)


def sky_body(theme, w=SKY_W, h=SKY_H):
    t = THEMES[theme]
    rng = Rng(len(theme) * 31)
    defs = lingrad("sky_" + theme, [(0, t["sky"][0]), (0.55, t["sky"][1]), (1, t["sky"][2])])
    defs += radgrad("glow_" + theme, [(0, t["glow"], 0.85), (0.35, t["glow"], 0.35), (1, t["glow"], 0)])
    out = [rect(0, 0, w, h, "url(#sky_%s)" % theme)]
    if t["sun"]:
        out.append(el("ellipse", cx=w * 0.49, cy=h * 0.58, rx=w * 0.5, ry=h * 0.55,
                      fill="url(#glow_%s)" % theme))
        out.append(circle(w * 0.49, h * 0.58, h * 0.075, "#fff8e0", opacity=0.95))
        for i in range(5):
            cx, cy = rng.uni(0.05, 0.95) * w, rng.uni(0.08, 0.4) * h
            out.append(cloud(cx, cy, rng.uni(0.45, 0.9) * h / 720, t["cloud"], rng))
    else:
        for i in range(140):
            x, y = rng.uni(0, w), rng.uni(0, h * 0.7)
            r = rng.uni(0.6, 2.2) * h / 720
            out.append(circle(x, y, r, "#ffffff", opacity=rng.uni(0.35, 0.95)))
        mx, my, mr = w * 0.74, h * 0.2, h * 0.07
        out.append(el("ellipse", cx=mx, cy=my, rx=mr * 4, ry=mr * 4, fill="url(#glow_%s)" % theme,
                      opacity=0.6))
        out.append(circle(mx, my, mr, "#f4f1dc"))
        for dx, dy, r in ((-0.3, -0.2, 0.22), (0.25, 0.3, 0.15), (0.35, -0.35, 0.1)):
            out.append(circle(mx + dx * mr, my + dy * mr, r * mr, "#d8d2b8"))
        for i in range(3):
            out.append(cloud(rng.uni(0.1, 0.9) * w, rng.uni(0.3, 0.5) * h, 0.6 * h / 720,
                             t["cloud"], rng))
    return defs, "".join(out)


# ----------------------------------------------------------------------------- layers
def far_body(theme, w=LAYER_W, h=LAYER_H):
    """Distant ridges: two hazy lines, a few far villages or snow caps."""
    t = THEMES[theme]
    back = Profile(w, h * 0.5, [(2, 38), (3, 22), (7, 10), (13, 4)], 11 + len(theme))
    front = Profile(w, h * 0.66, [(1, 20), (4, 26), (9, 9), (17, 3)], 23 + len(theme))
    out = [flat(back.fill_d(h), t["far2"]),
           el("path", d=poly_d(back.line_pts(), False), fill="none", stroke=darken(t["far2"], 0.15),
              stroke_width=3)]
    rng = Rng(5 + len(theme))
    if theme == "montanha":
        peaks = Profile(w, h * 0.42, [(3, 70), (5, 40), (11, 16)], 99)
        out = [flat(peaks.fill_d(h), t["far2"])]
        # snow caps: the part of the peak line above a level, clipped to the ridge
        cap = []
        for x in range(0, w + 1, 8):
            y = peaks.y(x)
            cap.append((x, y, min(y + 26, h * 0.36) if y < h * 0.36 else y))
        top = [(x, y) for x, y, _ in cap]
        bottom = [(x, yb) for x, _, yb in reversed(cap)]
        out.append(flat(poly_d(top + bottom), "#eef3fb", 0.95))
        out.append(flat(back.fill_d(h, offset=40), t["far"]))
    out.append(flat(front.fill_d(h), t["far"]))
    out.append(el("path", d=poly_d(front.line_pts(), False), fill="none",
                  stroke=darken(t["far"], 0.18), stroke_width=3))
    # small far things along the front ridge
    for i in range(22):
        x = (i + rng.uni(0, 0.8)) * w / 22
        y = front.y(x) + rng.uni(8, 30)
        if theme in ("douro", "campo") and i % 3 == 0:
            s = rng.uni(0.6, 0.9)
            out.append(wrapped(w, x, 40, lambda X, y=y, s=s: (
                rect(X - 10 * s, y - 12 * s, 20 * s, 12 * s, "#f3eadb")
                + el("path", d=poly_d([(X - 12 * s, y - 12 * s), (X, y - 20 * s),
                                       (X + 12 * s, y - 12 * s)]), fill="#c8582e"))))
        elif theme == "noite" and i % 2 == 0:
            out.append(wrapped(w, x, 20, lambda X, y=y: circle(X, y, 2.5, "#ffd35a", opacity=0.9)))
        else:
            col = darken(t["far"], 0.15)
            out.append(wrapped(w, x, 20, lambda X, y=y, col=col: el(
                "ellipse", cx=X, cy=y - 6, rx=9, ry=7, fill=col, fill_opacity=0.8)))
    return "".join(out)


def mid_body(theme, w=LAYER_W, h=LAYER_H):
    """The near hills: terraces, fields or slopes with the theme's trees and buildings."""
    t = THEMES[theme]
    hill = Profile(w, h * 0.48, [(1, 26), (2, 34), (5, 16), (11, 5)], 41 + len(theme))
    col = t["mid"]
    out = [outlined(hill.fill_d(h + 20), col, 5)]
    rng = Rng(77 + len(theme))
    if theme == "douro":
        for i in range(1, 9):  # terraces: dark stone walls under lighter vine rows
            off = 24 + i * 30
            pts = hill.line_pts(offset=off)
            out.append(line(pts, darken(col, 0.3), 5))
            out.append(line([(x, y - 6) for x, y in pts], "#5d8f2e", 8, opacity=0.85))
            for x in range(int(rng.uni(0, 40)), w, 38):
                out.append(circle(x, hill.y(x) + off - 10, 5, "#4f7f26", opacity=0.9))
    elif theme == "campo":
        for i in range(1, 7):
            off = 30 + i * 36
            out.append(line(hill.line_pts(offset=off), darken(col, 0.12), 10, opacity=0.6))
        out.append(line(hill.line_pts(offset=10), lighten(col, 0.25), 6, opacity=0.8))
    elif theme == "montanha":
        for i in range(14):
            x = rng.uni(0, w)
            y = hill.y(x) + rng.uni(40, 200)
            s = rng.uni(0.12, 0.22)
            out.append(wrapped(w, x, 60, lambda X, y=y, s=s: g(props.granite(int(X), 1 / s),
                                                                  transform="translate(%.1f %.1f) scale(%.3f)" % (X, y, s))))
    else:
        for i in range(1, 6):
            out.append(line(hill.line_pts(offset=30 + i * 44), lighten(col, 0.06), 12, opacity=0.5))
    # trees and buildings standing on the ridge
    items = {
        "douro": [("olive", 0.22, 6), ("house", 0.28, 2), ("cypress", 0.2, 4)],
        "campo": [("cork", 0.3, 5), ("bale", 0.35, 6), ("windmill", 0.4, 1)],
        "montanha": [("pine", 0.22, 9), ("pine_snow", 0.22, 5)],
        "noite": [("house_lit", 0.3, 4), ("olive", 0.22, 6), ("pine", 0.2, 3)],
    }[theme]
    draw = {
        "olive": lambda s, seed: props.olive(seed, 1 / s),
        "house": lambda s, seed: props.house(260, 140, 1 / s, False, seed),
        "house_lit": lambda s, seed: props.house(260, 140, 1 / s, True, seed),
        "cypress": lambda s, seed: outlined(smooth_d([(-14, 0), (-20, -90), (0, -230), (20, -90), (14, 0)]),
                                            "#3b5e2e", 5 / s),
        "cork": lambda s, seed: props.cork_oak(seed, 1 / s),
        "bale": lambda s, seed: props.hay_bale(1 / s),
        "windmill": lambda s, seed: props.windmill(1 / s),
        "pine": lambda s, seed: props.pine(seed, 1 / s),
        "pine_snow": lambda s, seed: props.pine(seed, 1 / s, True),
    }
    placed = []
    for kind, scale, count in items:
        for i in range(count):
            placed.append((rng.uni(0, w), kind, scale * rng.uni(0.8, 1.15), int(rng.uni(1, 999))))
    placed.sort(key=lambda p: p[2])  # small (far) first
    for x, kind, s, seed in placed:
        y = hill.y(x) + 8 + (1 - s) * 30
        frag = draw[kind](s, seed)
        out.append(wrapped(w, x, 140, lambda X, y=y, s=s, frag=frag: g(
            frag, transform="translate(%.1f %.1f) scale(%.3f)" % (X, y, s))))
    # the theme's tint of haze over the layer's foot keeps it behind the track
    if theme == "noite":
        out.append(flat(hill.fill_d(h + 20, offset=160), "#101830", 0.35))
    return "".join(out)


def layer_doc(body, w=LAYER_W, h=LAYER_H):
    return doc(w, h, body)


# ----------------------------------------------------------------------------- ground
def dirt_body(size=512):
    """Packed earth with stones and roots; every feature wraps on both axes."""
    rng = Rng(2024)
    base = "#b07a4c"
    out = [rect(0, 0, size, size, base)]

    def tile(x, y, frag_fn, m):
        s = []
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                if -m < x + dx < size + m and -m < y + dy < size + m:
                    s.append(frag_fn(x + dx, y + dy))
        return "".join(s)

    for i in range(60):  # soft patches
        x, y, r = rng.uni(0, size), rng.uni(0, size), rng.uni(20, 60)
        c = rng.pick([darken(base, 0.12), lighten(base, 0.08), darken(base, 0.2)])
        out.append(tile(x, y, lambda X, Y, r=r, c=c: el("ellipse", cx=X, cy=Y, rx=r, ry=r * 0.6,
                                                          fill=c, fill_opacity=0.35), 70))
    for i in range(140):  # pebbles
        x, y, r = rng.uni(0, size), rng.uni(0, size), rng.uni(3, 10)
        c = rng.pick(["#8c6b52", "#c9a27c", "#7d5a3e", "#d8b894", "#9b8878"])
        pts = circle_pts(0, 0, r, r * rng.uni(0.6, 0.9), 7, rng.uni(0, 3))

        def peb(X, Y, pts=pts, c=c, r=r):
            d = smooth_d([(X + px, Y + py) for px, py in pts], tension=0.8)
            return (flat(smooth_d([(X + px + 1.5, Y + py + 2) for px, py in pts]), "#3b2414", 0.35)
                    + el("path", d=d, fill=c, stroke="#4a2e1c", stroke_width=1.2)
                    + circle(X - r * 0.3, Y - r * 0.3, r * 0.3, "#ffffff", opacity=0.25))
        out.append(tile(x, y, peb, 14))
    for i in range(400):  # grit
        x, y = rng.uni(0, size), rng.uni(0, size)
        out.append(circle(x, y, rng.uni(0.8, 1.8), rng.pick(["#5a3a22", "#e0c09a"]),
                          opacity=0.5))
    return "".join(out)


# ----------------------------------------------------------------------------- scenes
def ground_band(w, h, y0, amp, seed, grass="#6f8a2a", soil="#a8683c", road=True):
    """A foreground hill cut like the race track: soil, grass, sandy edge, dark line."""
    p = Profile(w, y0, [(1, amp), (2, amp * 0.5), (3, amp * 0.25)], seed)
    out = [flat(p.fill_d(h + 10, step=6), darken(soil, 0.25))]
    out.append(line(p.line_pts(offset=36, step=6), darken(grass, 0.25), 24))
    out.append(line(p.line_pts(offset=30, step=6), darken(grass, 0.12), 18))
    if road:
        out.append(line(p.line_pts(offset=9, step=6), "#d9ad73", 20))
        out.append(line(p.line_pts(offset=17, step=6), "#66452a", 5))
    out.append(line(p.line_pts(offset=0.5, step=6), lighten(grass, 0.05), 3))
    for k in range(3):
        out.append(line(p.line_pts(offset=80 + 70 * k, step=6), "#000000", 30, opacity=0.1))
    return "".join(out), p


def scene(theme, w, h, ground_y=0.86, with_ground=True, seed=3):
    """Sky, far and mid layers placed as the race places them, and a foreground hill."""
    defs, sky = sky_body(theme, SKY_W, SKY_H)
    out = [g(sky, transform="scale(%.4f %.4f)" % (w / SKY_W, h / SKY_H))]
    for body, height, bottom in ((far_body(theme), 0.52, 0.86), (mid_body(theme), 0.6, 1.02)):
        s = h * height / LAYER_H
        tint = "" if body is None else ""
        out.append(g(body, transform="translate(%.1f %.1f) scale(%.4f)" % (-60, h * bottom - h * height, s)))
        if height == 0.52:  # warm haze between the far and the mid layer
            out.append(rect(0, 0, w, h, THEMES[theme]["sky"][2], opacity=0.12))
    if with_ground:
        t = THEMES[theme]
        grass = {"douro": "#6f8a2a", "campo": "#9a9a2a", "montanha": "#55783a", "noite": "#34502a"}[theme]
        band, _ = ground_band(w, h, h * ground_y, h * 0.035, seed, grass, t["soil"])
        out.append(band)
    if theme == "noite":
        out.append(rect(0, 0, w, h, "#1a2050", opacity=0.18))
    return defs, "".join(out)


def garage_body(w=SKY_W, h=SKY_H):
    """A country workshop: plank walls, a tool board, tyres, a lamp and a concrete floor."""
    rng = Rng(9)
    wood = "#8a5a36"
    defs = radgrad("lamp", [(0, "#fff0c0", 0.7), (0.5, "#ffcf80", 0.25), (1, "#ffcf80", 0)])
    defs += lingrad("floor", [(0, "#8f8478"), (1, "#5e564e")])
    out = [rect(0, 0, w, h, wood)]
    x = 0
    while x < w:
        pw = rng.uni(70, 110)
        c = mix(wood, rng.pick(["#6d4428", "#9c6a42", "#7d5031"]), 0.6)
        out.append(rect(x, 0, pw, h, c))
        out.append(line([(x, 0), (x, h)], "#3b2414", 4))
        for k in range(2):
            ky = rng.uni(40, h * 0.6)
            out.append(el("ellipse", cx=x + pw * rng.uni(0.3, 0.7), cy=ky, rx=6, ry=10,
                          fill="none", stroke="#4a2e1c", stroke_width=2, stroke_opacity=0.6))
        x += pw
    # tool board with painted outlines and tools
    bx, by, bw, bh = w * 0.06, h * 0.14, w * 0.3, h * 0.34
    out.append(rect(bx, by, bw, bh, "#c9a27a", rx=8, ol=OUTLINE, sw=5))
    for i in range(7):
        cx = bx + 30 + i * (bw - 60) / 6
        out.append(circle(cx, by + 30, 5, "#3b2414"))
        if i % 2 == 0:  # a spanner
            out.append(outlined(poly_d([(cx - 7, by + 38), (cx + 7, by + 38), (cx + 6, by + bh - 50),
                                        (cx - 6, by + bh - 50)]), "#b8bcc4", 4))
            out.append(outlined(smooth_d(circle_pts(cx, by + bh - 40, 17, 15, 10)), "#b8bcc4", 4))
            out.append(circle(cx, by + bh - 34, 7, "#c9a27a"))
        else:  # a hammer
            out.append(outlined(poly_d([(cx - 5, by + 60), (cx + 5, by + 60), (cx + 5, by + bh - 20),
                                        (cx - 5, by + bh - 20)]), "#a0522d", 4))
            out.append(outlined(poly_d([(cx - 22, by + 40), (cx + 22, by + 40), (cx + 22, by + 64),
                                        (cx - 22, by + 64)]), "#7d828c", 4))
    # shelves with cans on the right
    sx = w * 0.66
    for k in range(2):
        sy = h * (0.24 + 0.2 * k)
        out.append(rect(sx, sy, w * 0.3, 14, "#5a3a22", ol=OUTLINE, sw=4))
        for i in range(5):
            cx = sx + 20 + i * 70
            c = rng.pick(["#d7222b", "#2e6fd6", "#f0b429", "#2fa84a"])
            out.append(rect(cx, sy - 60, 46, 60, c, rx=6, ol=OUTLINE, sw=4))
            out.append(rect(cx + 6, sy - 44, 34, 18, "#f3eadb", rx=3))
    # floor
    fy = h * 0.72
    out.append(rect(0, fy, w, h - fy, "url(#floor)"))
    out.append(line([(0, fy), (w, fy)], "#3b2414", 6))
    for i in range(1, 6):
        out.append(line([(i * w / 6 - (i - 3) * 40, fy), (i * w / 6 - (i - 3) * 120, h)], "#000", 3, 0.2))
    out.append(el("ellipse", cx=w * 0.5, cy=h * 0.86, rx=w * 0.36, ry=h * 0.06, fill="#000", fill_opacity=0.25))
    # tyre stack at the left, oil drum at the right
    for k in range(3):
        ty = fy + 40 - k * 58
        out.append(outlined(smooth_d(circle_pts(w * 0.08, ty, 90, 30, 20)), "#24262b", 5))
        out.append(el("ellipse", cx=w * 0.08, cy=ty - 4, rx=46, ry=13, fill="#3b3e45"))
    dx = w * 0.9
    out.append(outlined(poly_d([(dx - 60, fy + 50), (dx - 60, fy - 110), (dx + 60, fy - 110), (dx + 60, fy + 50)]),
                        "#c8582e", 5))
    for yy in (fy - 70, fy + 10):
        out.append(line([(dx - 60, yy), (dx + 60, yy)], darken("#c8582e", 0.35), 6))
    # the lamp light
    out.append(el("ellipse", cx=w * 0.5, cy=h * 0.1, rx=w * 0.5, ry=h * 0.75, fill="url(#lamp)"))
    out.append(line([(w * 0.5, 0), (w * 0.5, h * 0.06)], "#222", 4))
    out.append(outlined(poly_d([(w * 0.5 - 50, h * 0.1), (w * 0.5 - 20, h * 0.06), (w * 0.5 + 20, h * 0.06),
                                (w * 0.5 + 50, h * 0.1)]), "#2f5d3a", 4))
    out.append(el("ellipse", cx=w * 0.5, cy=h * 0.105, rx=26, ry=8, fill="#fff6d0"))
    return defs, "".join(out)


# ----------------------------------------------------------------------------- pickups
def coin_body():
    defs = radgrad("coin_face", [(0, "#fff3a0"), (0.6, "#ffcf2e"), (1, "#e09a12")], cx=0.38, cy=0.35, r=0.75)
    star = [(64 + math.cos(-math.pi / 2 + i * math.pi / 5) * (30 if i % 2 == 0 else 13),
             64 + math.sin(-math.pi / 2 + i * math.pi / 5) * (30 if i % 2 == 0 else 13)) for i in range(10)]
    body = [circle(64, 68, 58, "#9a5c0a"),
            circle(64, 62, 58, "url(#coin_face)", OUTLINE, 6),
            circle(64, 62, 44, "none", "#d88a10", 5),
            outlined(poly_d([(x, y - 2) for x, y in star]), "#ffe16a", 4),
            flat(smooth_d([(30, 44), (50, 22), (80, 14), (60, 30), (40, 54)]), "#ffffff", 0.55)]
    return defs, "".join(body)


def fuel_body():
    """A red jerry can with its spout and handle, 128 x 150."""
    red = "#d7262d"
    out = [outlined(poly_d([(62, 28), (84, 8), (100, 14), (80, 34)]), "#8a8f99", 5),
           outlined(smooth_d([(14, 40), (28, 26), (110, 26), (118, 36), (118, 138), (108, 146),
                              (22, 146), (12, 136)], tension=0.4), red, 6),
           flat(poly_d([(90, 30), (116, 38), (116, 140), (90, 144)]), darken(red, 0.3), 0.6),
           outlined(smooth_d([(26, 26), (30, 12), (58, 12), (62, 26), (52, 26), (50, 20), (38, 20), (36, 26)],
                             tension=0.4), darken(red, 0.1), 5),
           line([(30, 60), (100, 128)], darken(red, 0.35), 7),
           line([(100, 60), (30, 128)], darken(red, 0.35), 7),
           flat(smooth_d([(22, 50), (30, 36), (44, 36), (30, 56), (26, 120), (20, 116)]), "#ffffff", 0.4),
           rect(40, 80, 48, 28, "#ffd35a", rx=6, ol=OUTLINE, sw=4),
           outlined(poly_d([(64, 84), (58, 96), (64, 104), (70, 96)]), red, 2.5)]
    return "".join(out)


def pedal_body(w=240, h=400):
    """A light alloy pedal plate, rubber grips above, a plain foot for the label."""
    defs = lingrad("pedal", [(0, "#f1f3f6"), (1, "#b9bec7")], x1=0, y1=0, x2=1, y2=1)
    out = [rect(14, 20, w - 28, h - 32, "#5b616b", rx=34),
           rect(10, 10, w - 20, h - 30, "url(#pedal)", rx=34, ol=OUTLINE, sw=7)]
    for i in range(8):
        y = 44 + i * 32
        out.append(rect(40, y, w - 80, 16, "#3b4049", rx=8))
        out.append(rect(44, y + 2, w - 88, 5, "#6f7681", rx=3))
    out.append(flat(smooth_d([(28, 60), (40, 28), (90, 22), (40, 44), (32, 140)], tension=0.6), "#ffffff", 0.55))
    return defs, "".join(out)


# ----------------------------------------------------------------------------- logo
def logo_body(w=840, h=706):
    """TARVENZA in round, heavy letters on a sunburst badge over a rolling hill with a car."""
    cx = w / 2
    defs = lingrad("logo_fill", [(0, "#fff27a"), (0.5, "#ffcf2e"), (1, "#f08a14")])
    defs += lingrad("logo_badge", [(0, "#e2342c"), (1, "#9c1420")])
    defs += lingrad("logo_sky", [(0, "#58b4f0"), (1, "#ffe2a0")])
    out = []
    # badge: a wide rounded shield holding the sky, sun rays and the hill
    bx0, by0, bx1, by1 = 110, 30, w - 110, 560
    badge = smooth_d([(cx, by0), (bx1 - 40, by0 + 40), (bx1, 250), (bx1 - 30, 470), (cx, by1),
                      (bx0 + 30, 470), (bx0, 250), (bx0 + 40, by0 + 40)], tension=0.9)
    out.append(el("path", d=badge, fill="#2b1a12", transform="translate(0 14)"))
    out.append(outlined(badge, "url(#logo_sky)", 14))
    defs += el("clipPath", el("path", d=badge), id="logo_clip")
    rays = []
    for i in range(12):
        a = math.pi + i * math.pi / 11
        rays.append(flat(poly_d([(cx, 330), (cx + math.cos(a - 0.06) * 500, 330 + math.sin(a - 0.06) * 500),
                                 (cx + math.cos(a + 0.06) * 500, 330 + math.sin(a + 0.06) * 500)]),
                         "#fff6c8", 0.4))
    out.append(g(rays, clip_path="url(#logo_clip)"))
    out.append(circle(cx, 300, 62, "#fff3b0", OUTLINE, 8))
    hill = smooth_d([(bx0 + 10, 420), (cx - 160, 330), (cx + 40, 370), (cx + 220, 300), (bx1 - 10, 380),
                     (bx1 - 40, 470), (cx, by1 - 4), (bx0 + 40, 470)], tension=0.8)
    out.append(outlined(hill, "#6f9a2a", 10))
    out.append(flat(smooth_d([(bx0 + 40, 470), (cx - 120, 400), (cx + 150, 420), (bx1 - 40, 470), (cx, by1 - 4)]),
                    "#55781f", 0.8))
    out.append(el("path", d=badge, fill="none", stroke=OUTLINE, stroke_width=14))
    # a tiny car climbing the hill
    car = g([outlined(smooth_d([(-60, 0), (-56, -26), (-20, -30), (-6, -52), (34, -52), (46, -28), (64, -22),
                                 (64, 2)], tension=0.5), "#d7262d", 8),
             outlined(poly_d([(0, -32), (8, -46), (30, -46), (38, -32)]), "#bfe6ff", 5),
             circle(-36, 4, 17, "#2b2f36", OUTLINE, 7), circle(-36, 4, 7, "#e7e9ee"),
             circle(40, 4, 17, "#2b2f36", OUTLINE, 7), circle(40, 4, 7, "#e7e9ee")],
            transform="translate(%d 318) rotate(-14)" % (cx + 130))
    out.append(car)
    # ribbon behind the word
    rib = poly_d([(30, 500), (80, 440), (w - 80, 440), (w - 30, 500), (w - 60, 560), (w - 30, 620),
                  (w - 80, 670), (80, 670), (30, 620), (60, 560)])
    out.append(el("path", d=rib, fill="#2b1a12", transform="translate(0 12)"))
    out.append(outlined(rib, "url(#logo_badge)", 12))
    out.append(line([(96, 462), (w - 96, 462)], "#ff8a7a", 6, opacity=0.6))
    # the word: thick dark outline, a drop shadow, the golden fill and a light rim
    word = dict(x=cx, y=615, font_family="Fredoka", font_weight="600", font_size=146,
                text_anchor="middle", letter_spacing=6)
    out.append(el("text", "TARVENZA", fill="#2b1a12", stroke="#2b1a12", stroke_width=30,
                  stroke_linejoin="round", transform="translate(0 10)", **word))
    out.append(el("text", "TARVENZA", fill="#2b1a12", stroke="#2b1a12", stroke_width=26,
                  stroke_linejoin="round", **word))
    out.append(el("text", "TARVENZA", fill="#f7b21e", stroke="#f7b21e", stroke_width=11,
                  stroke_linejoin="round", **word))
    out.append(el("text", "TARVENZA", fill="url(#logo_fill)", stroke="url(#logo_fill)",
                  stroke_width=5, stroke_linejoin="round", **word))
    return defs, "".join(out)


# ----------------------------------------------------------------------------- items
def sign_body():
    """A road-side distance board; the game writes '100 m' into the box x 16..104, y 30..66."""
    out = [outlined(poly_d([(54, 70), (66, 70), (66, 136), (54, 136)]), "#8a8f99", 4),
           flat(poly_d([(60, 70), (66, 70), (66, 136), (60, 136)]), "#000", 0.2),
           rect(8, 24, 104, 50, "#1f7a3e", rx=9, ol=OUTLINE, sw=5),
           rect(13, 29, 94, 40, "none", rx=6, ol="#f4f4ee", sw=3),
           flat(poly_d([(14, 30), (106, 30), (106, 36), (14, 36)]), "#ffffff", 0.12)]
    return "".join(out)


def checkpoint_body():
    """A pole with a waving green-and-white pennant, 84 x 78; centre at the middle."""
    out = [outlined(poly_d([(14, 6), (20, 6), (20, 78), (14, 78)]), "#e8e8e8", 3),
           circle(17, 6, 5, "#ffcf2e", OUTLINE, 3),
           outlined(smooth_d([(20, 10), (44, 6), (62, 14), (80, 10), (74, 26), (78, 42), (58, 40),
                              (40, 46), (20, 42)], tension=0.5), "#2fa84a", 4),
           flat(smooth_d([(20, 24), (44, 20), (62, 28), (77, 24), (77, 30), (62, 34), (44, 28), (20, 32)]),
                "#ffffff", 0.9)]
    return "".join(out)


def finish_body():
    """Two posts holding a chequered banner, 168 x 80; the centre sits 28 px over the ground."""
    out = [outlined(poly_d([(10, 4), (18, 4), (18, 80), (10, 80)]), "#d7262d", 3),
           outlined(poly_d([(150, 4), (158, 4), (158, 80), (150, 80)]), "#d7262d", 3)]
    out.append(rect(18, 10, 132, 40, "#ffffff", ol=OUTLINE, sw=4))
    sq = 11
    for i in range(12):
        for j in range(4):
            if (i + j) % 2 == 0:
                out.append(rect(18 + i * sq, 10 + j * 10, sq, 10, "#1c1c22"))
    out.append(rect(18, 10, 132, 40, "none", ol=OUTLINE, sw=4))
    out.append(circle(14, 4, 5, "#ffcf2e", OUTLINE, 2.5))
    out.append(circle(154, 4, 5, "#ffcf2e", OUTLINE, 2.5))
    return "".join(out)


# ----------------------------------------------------------------------------- decorations
# name -> (drawing, picture width, height). Bottom centre of the drawing lands at the
# bottom centre of the picture; the lowest 28 px are sunk into the ground in the race.
DECOS = {
    "olive": (lambda: props.olive(1), 420, 380),
    "pine": (lambda: props.pine(2), 260, 480),
    "pine_snow": (lambda: props.pine(2, snow=True), 260, 480),
    "granite": (lambda: props.granite(3), 320, 200),
    "granite_snow": (lambda: props.granite(3, snow=True), 320, 200),
    "espigueiro": (lambda: props.espigueiro(), 380, 310),
    "quinta": (lambda: props.quinta(), 600, 320),
    "vines": (lambda: props.vine_row(500), 520, 170),
}


def main():
    for theme in THEMES:
        defs, body = sky_body(theme)
        emit("paint/%s_sky.svg" % theme, doc(SKY_W, SKY_H, body, defs),
             "assets/paint/%s_sky.jpg" % theme, SKY_W, SKY_H, quality=85)
        emit("paint/%s_far.svg" % theme, layer_doc(far_body(theme)),
             "assets/paint/%s_far.webp" % theme, LAYER_W, LAYER_H, quality=80)
        emit("paint/%s_mid.svg" % theme, layer_doc(mid_body(theme)),
             "assets/paint/%s_mid.webp" % theme, LAYER_W, LAYER_H, quality=80)
        defs, body = scene(theme, 640, 360, 0.84, seed=len(theme))
        emit("paint/card_%s.svg" % theme, doc(640, 360, body, defs),
             "assets/paint/card_%s.jpg" % theme, 640, 360, quality=85)
    defs, body = scene("douro", SKY_W, SKY_H, 0.86, seed=12)
    emit("paint/menu_bg.svg", doc(SKY_W, SKY_H, body, defs), "assets/paint/menu_bg.jpg",
         SKY_W, SKY_H, quality=85)
    defs, body = scene("campo", SKY_W, SKY_H, 0.8, seed=4)
    emit("paint/tracks_bg.svg", doc(SKY_W, SKY_H, body, defs), "assets/paint/tracks_bg.jpg",
         SKY_W, SKY_H, quality=85)
    defs, body = garage_body()
    emit("paint/garage_bg.svg", doc(SKY_W, SKY_H, body, defs), "assets/paint/garage_bg.jpg",
         SKY_W, SKY_H, quality=85)
    emit("paint/dirt.svg", doc(512, 512, dirt_body()), "assets/paint/dirt.jpg", 512, 512, quality=85)
    defs, body = coin_body()
    emit("paint/coin.svg", doc(128, 128, body, defs), "assets/paint/coin.webp", 128, 128, quality=85)
    emit("paint/fuel.svg", doc(128, 150, fuel_body()), "assets/paint/fuel.webp", 128, 150, quality=85)
    defs, body = pedal_body()
    emit("paint/pedal.svg", doc(240, 400, body, defs), "assets/paint/pedal.webp", 240, 400, quality=85)
    defs, body = logo_body()
    emit("paint/logo.svg", doc(840, 706, body, defs), "assets/paint/logo.webp", 840, 706, quality=88)
    for name, (fn, w, h) in DECOS.items():
        body = g(fn(), transform="translate(%d %d)" % (w // 2, h - 4))
        emit("paint/%s.svg" % name, doc(w, h, body), "assets/paint/%s.webp" % name, w, h, quality=82)
    emit("items/sign.svg", doc(120, 136, sign_body()), "assets/items/sign.svg")
    emit("items/checkpoint.svg", doc(84, 78, checkpoint_body()), "assets/items/checkpoint.svg")
    emit("items/finish.svg", doc(168, 80, finish_body()), "assets/items/finish.svg")
    write_manifest("paint")


if __name__ == "__main__":
    main()
