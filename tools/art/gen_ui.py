#!/usr/bin/env python3
"""Interface pictures: the icons of the UI kit, the country flags and the studio brand.

Icons are 64 x 64 vector files drawn with plain paths (no text, masks or filters) so that
any SVG rasteriser shows them alike. Each glyph gets the house dark outline under its fill,
so a white icon reads on a white button as well as on a dark panel."""
import math

from artlib import (OUTLINE, circle, circle_pts, darken, doc, el, emit, flat, g, lighten, line,
                    lingrad, outlined, poly_d, radgrad, rect, smooth_d, write_manifest)

WHITE = "#ffffff"
GOLD = "#ffcf2e"
RED = "#d7222b"
GREEN = "#2fb34a"
BLUE = "#3f9bff"
GREY = "#c9ced6"


def glyph(d, fill, w=6):
    """Outline pass then fill pass: a clean dark rim around the shape."""
    return (el("path", d=d, fill=OUTLINE, stroke=OUTLINE, stroke_width=w, stroke_linejoin="round",
               stroke_linecap="round") + el("path", d=d, fill=fill))


def stroke_glyph(pts, color, w=8, closed=False):
    d = poly_d(pts, closed)
    return (el("path", d=d, fill="none", stroke=OUTLINE, stroke_width=w + 6, stroke_linecap="round",
               stroke_linejoin="round")
            + el("path", d=d, fill="none", stroke=color, stroke_width=w, stroke_linecap="round",
                 stroke_linejoin="round"))


def star_pts(cx, cy, r1, r2, n=5, a0=-math.pi / 2):
    return [(cx + math.cos(a0 + i * math.pi / n) * (r1 if i % 2 == 0 else r2),
             cy + math.sin(a0 + i * math.pi / n) * (r1 if i % 2 == 0 else r2)) for i in range(2 * n)]


def ring_d(cx, cy, r):
    return "M%g %g a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z" % (cx - r, cy, r, r, 2 * r, r, r, -2 * r)


def gear_d(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return poly_d(pts)


def icons():
    I = {}
    I["play"] = glyph(poly_d([(20, 12), (52, 32), (20, 52)]), WHITE)
    I["next_w"] = stroke_glyph([(24, 12), (44, 32), (24, 52)], WHITE, 9)
    I["back_w"] = stroke_glyph([(40, 12), (20, 32), (40, 52)], WHITE, 9)
    I["pause_w"] = glyph(poly_d([(16, 12), (27, 12), (27, 52), (16, 52)]) + poly_d([(37, 12), (48, 12), (48, 52), (37, 52)]), WHITE)
    I["close"] = stroke_glyph([(16, 16), (48, 48)], WHITE, 9) + stroke_glyph([(48, 16), (16, 48)], WHITE, 9)
    I["tick"] = stroke_glyph([(14, 34), (27, 47), (50, 18)], WHITE, 9)
    I["plus"] = stroke_glyph([(32, 12), (32, 52)], WHITE, 10) + stroke_glyph([(12, 32), (52, 32)], WHITE, 10)
    restart = [(32 + math.cos(a) * 19, 34 + math.sin(a) * 19) for a in
               [math.radians(d) for d in range(-60, 231, 15)]]
    I["restart"] = stroke_glyph(restart, WHITE, 8) + glyph(poly_d([(40, 6), (50, 20), (34, 24)]), WHITE)
    I["star"] = glyph(smooth_d(star_pts(32, 34, 28, 12.5), tension=0.15), GOLD) + \
        flat(poly_d([(32, 10), (26, 26), (14, 27), (30, 28)]), "#fff6c0", 0.8)
    I["star_empty"] = glyph(smooth_d(star_pts(32, 34, 28, 12.5), tension=0.15), "#5b534a") + \
        flat(smooth_d(star_pts(32, 35, 18, 8), tension=0.15), "#3a342e")
    I["lock"] = (stroke_glyph([(20, 30), (20, 20), (24, 12), (32, 9), (40, 12), (44, 20), (44, 30)], GREY, 6)
                 + glyph(poly_d([(12, 28), (52, 28), (52, 58), (12, 58)]), GOLD)
                 + circle(32, 40, 5, OUTLINE) + rect(30, 42, 4, 9, OUTLINE))
    I["trophy"] = (glyph(smooth_d([(16, 8), (48, 8), (46, 30), (32, 40), (18, 30)], tension=0.4), GOLD)
                   + stroke_glyph([(16, 14), (8, 16), (10, 26), (18, 28)], GOLD, 4)
                   + stroke_glyph([(48, 14), (56, 16), (54, 26), (46, 28)], GOLD, 4)
                   + glyph(poly_d([(28, 38), (36, 38), (38, 48), (26, 48)]), GOLD)
                   + glyph(poly_d([(18, 48), (46, 48), (46, 58), (18, 58)]), "#8a5a36")
                   + flat(poly_d([(22, 12), (28, 12), (26, 28), (22, 24)]), "#fff6c0", 0.7))
    I["gear"] = glyph(gear_d(32, 32, 28, 21, 8), GREY) + circle(32, 32, 9, OUTLINE) + circle(32, 32, 5, "#6b717b")
    I["coin_small"] = ""
    I["fuel"] = (glyph(smooth_d([(12, 16), (18, 10), (48, 10), (52, 16), (52, 56), (12, 56)], tension=0.3), RED)
                 + glyph(poly_d([(34, 10), (44, 2), (50, 6), (42, 14)]), GREY)
                 + line([(20, 22), (44, 48)], darken(RED, 0.4), 4) + line([(44, 22), (20, 48)], darken(RED, 0.4), 4))
    I["gas"] = glyph(poly_d([(32, 6), (54, 30), (42, 30), (42, 56), (22, 56), (22, 30), (10, 30)]), GREEN)
    I["brake"] = glyph(poly_d([(32, 58), (54, 34), (42, 34), (42, 8), (22, 8), (22, 34), (10, 34)]), RED)
    I["nitro"] = glyph(poly_d([(36, 4), (14, 36), (30, 36), (24, 60), (50, 24), (34, 24), (42, 4)]), BLUE) + \
        flat(poly_d([(36, 8), (20, 32), (28, 32)]), "#d8ecff", 0.8)
    I["garage"] = (glyph(poly_d([(6, 28), (32, 8), (58, 28), (58, 58), (6, 58)]), "#e9b872")
                   + glyph(poly_d([(16, 32), (48, 32), (48, 58), (16, 58)]), "#8a929e")
                   + line([(18, 40), (46, 40)], OUTLINE, 3) + line([(18, 48), (46, 48)], OUTLINE, 3)
                   + glyph(poly_d([(2, 30), (32, 6), (62, 30), (58, 34), (32, 14), (6, 34)]), RED))
    I["calendar"] = (glyph(poly_d([(8, 12), (56, 12), (56, 58), (8, 58)]), WHITE)
                     + flat(poly_d([(8, 12), (56, 12), (56, 24), (8, 24)]), RED)
                     + stroke_glyph([(20, 6), (20, 16)], GREY, 4) + stroke_glyph([(44, 6), (44, 16)], GREY, 4)
                     + "".join(rect(14 + (i % 4) * 10, 30 + (i // 4) * 9, 6, 5, "#6b717b") for i in range(11))
                     + rect(44, 48, 6, 5, RED))
    I["ad"] = (glyph(smooth_d([(6, 14), (58, 14), (58, 50), (6, 50)], tension=0.15), GOLD)
               + glyph(poly_d([(26, 22), (42, 32), (26, 42)]), WHITE))
    I["box_off"] = glyph(smooth_d([(8, 8), (56, 8), (56, 56), (8, 56)], tension=0.12), WHITE)
    I["box_on"] = I["box_off"] + stroke_glyph([(16, 32), (28, 44), (50, 18)], GREEN, 8)
    I["check"] = stroke_glyph([(12, 34), (26, 48), (52, 16)], WHITE, 10)
    I["box_err"] = glyph(smooth_d([(8, 8), (56, 8), (56, 56), (8, 56)], tension=0.12), "#ffe0e0") + \
        stroke_glyph([(32, 16), (32, 36)], RED, 8) + circle(32, 47, 5, RED, OUTLINE, 2)
    I["ic_person"] = glyph(smooth_d(circle_pts(32, 22, 13, 14, 16)), WHITE) + \
        glyph(smooth_d([(8, 60), (12, 42), (32, 36), (52, 42), (56, 60)], tension=0.4), WHITE)
    I["ic_skin"] = (glyph(smooth_d([(32, 6), (50, 30), (50, 44), (32, 58), (14, 44), (14, 30)], tension=0.7), "#e8a877")
                    + flat(smooth_d([(24, 22), (30, 16), (28, 30)], tension=0.7), "#ffd7b8", 0.9))
    I["ic_hair"] = (glyph(smooth_d([(10, 46), (8, 24), (22, 8), (42, 8), (56, 24), (54, 46), (46, 30),
                                    (30, 24), (18, 32)], tension=0.6), "#6b3f22")
                    + line([(24, 14), (20, 30)], lighten("#6b3f22", 0.3), 3) + line([(38, 12), (44, 26)], lighten("#6b3f22", 0.3), 3))
    I["ic_beard"] = glyph(smooth_d([(10, 14), (18, 36), (32, 58), (46, 36), (54, 14), (42, 30), (32, 28),
                                    (22, 30)], tension=0.6), "#6b3f22") + \
        glyph(smooth_d([(22, 24), (32, 20), (42, 24), (32, 28)], tension=0.6), "#6b3f22")
    I["ic_hat"] = (glyph(smooth_d([(4, 44), (14, 38), (50, 38), (60, 44), (32, 52)], tension=0.5), "#e2b24a")
                   + glyph(smooth_d([(18, 40), (20, 18), (32, 12), (44, 18), (46, 40)], tension=0.5), "#e2b24a")
                   + flat(poly_d([(19, 32), (45, 32), (45, 38), (19, 38)]), RED))
    I["ic_shirt"] = glyph(poly_d([(22, 8), (32, 14), (42, 8), (58, 18), (52, 30), (46, 27), (46, 58),
                                  (18, 58), (18, 27), (12, 30), (6, 18)]), BLUE) + \
        line([(32, 14), (32, 58)], darken(BLUE, 0.35), 2.5)
    I["ic_google"] = google_g()
    del I["coin_small"]
    return I


def google_g():
    """A round four-colour G, drawn as arcs, for the external sign-in button."""
    cx, cy, r, w = 32, 32, 20, 10
    arc = lambda a0, a1, col: el("path", d="M%g %g A%g %g 0 %d 1 %g %g" % (
        cx + math.cos(math.radians(a0)) * r, cy + math.sin(math.radians(a0)) * r, r, r,
        1 if (a1 - a0) % 360 > 180 else 0,
        cx + math.cos(math.radians(a1)) * r, cy + math.sin(math.radians(a1)) * r),
        fill="none", stroke=col, stroke_width=w)
    return (circle(32, 32, 29, WHITE, "#dadce0", 2)
            + arc(-40, 45, "#4285f4") + arc(45, 135, "#34a853") + arc(135, 215, "#fbbc05")
            + arc(215, 320, "#ea4335") + rect(32, 27, 21, 10, "#4285f4"))


# ----------------------------------------------------------------------------- flags
def flag(body):
    """60 x 40 flag with a thin dark frame."""
    return doc(60, 40, [body, rect(0.75, 0.75, 58.5, 38.5, "none", ol="#1c1c22", sw=1.5)])


def hbands(colors):
    h = 40 / len(colors)
    return "".join(rect(0, i * h, 60, h + 0.2, c) for i, c in enumerate(colors))


def vbands(colors):
    w = 60 / len(colors)
    return "".join(rect(i * w, 0, w + 0.2, 40, c) for i, c in enumerate(colors))


def flags():
    F = {}
    F["FR"] = vbands(["#0055a4", "#ffffff", "#ef4135"])
    F["IT"] = vbands(["#009246", "#ffffff", "#ce2b37"])
    F["BE"] = vbands(["#1a1a1a", "#fdda24", "#ef3340"])
    F["IE"] = vbands(["#169b62", "#ffffff", "#ff883e"])
    F["DE"] = hbands(["#1a1a1a", "#dd0000", "#ffce00"])
    F["NL"] = hbands(["#ae1c28", "#ffffff", "#21468b"])
    F["LU"] = hbands(["#ed2939", "#ffffff", "#00a1de"])
    F["PL"] = hbands(["#ffffff", "#dc143c"])
    F["ES"] = (hbands(["#aa151b", "#f1bf00", "#f1bf00", "#aa151b"])
               + rect(13, 14, 8, 12, "#aa151b", ol="#7a4a12", sw=1) + rect(14, 11, 6, 3, "#c9a227"))
    F["PT"] = (rect(0, 0, 24, 40, "#046a38") + rect(24, 0, 36, 40, "#da291c")
               + circle(24, 20, 9, "#ffe900", "#1c1c22", 0.8)
               + el("path", d="M19 14 h10 v8 a5 5 0 0 1 -10 0 Z", fill="#ffffff", stroke="#da291c", stroke_width=1.6)
               + "".join(rect(22.6 + dx, 16 + dy, 2.8, 2.8, "#002d72") for dx, dy in ((0, 0), (-3, 3), (3, 3), (0, 6))))
    F["BR"] = (rect(0, 0, 60, 40, "#009c3b") + el("path", d=poly_d([(30, 4), (56, 20), (30, 36), (4, 20)]), fill="#ffdf00")
               + circle(30, 20, 9, "#002776")
               + el("path", d="M21.4 18 Q30 15 38.6 21", fill="none", stroke="#ffffff", stroke_width=1.6))
    F["CH"] = rect(0, 0, 60, 40, "#d52b1e") + rect(26, 10, 8, 20, "#ffffff") + rect(20, 16, 20, 8, "#ffffff")
    F["GB"] = (rect(0, 0, 60, 40, "#012169")
               + line([(0, 0), (60, 40)], "#ffffff", 8, cap="butt") + line([(60, 0), (0, 40)], "#ffffff", 8, cap="butt")
               + line([(0, 0), (60, 40)], "#c8102e", 2.6, cap="butt") + line([(60, 0), (0, 40)], "#c8102e", 2.6, cap="butt")
               + rect(24, 0, 12, 40, "#ffffff") + rect(0, 14, 60, 12, "#ffffff")
               + rect(26.5, 0, 7, 40, "#c8102e") + rect(0, 16.5, 60, 7, "#c8102e"))
    F["US"] = (hbands(["#b22234" if i % 2 == 0 else "#ffffff" for i in range(13)]) + rect(0, 0, 26, 21.5, "#3c3b6e")
               + "".join(circle(3 + (i % 6) * 4 + (2 if (i // 6) % 2 else 0), 3 + (i // 6) * 3.8, 0.9, "#ffffff")
                         for i in range(30)))
    F["AO"] = (hbands(["#cc092f", "#1a1a1a"])
               + el("path", d="M24 12 A9 9 0 1 1 24 28", fill="none", stroke="#ffcb00", stroke_width=2.2)
               + el("path", d=poly_d(star_pts(30, 15, 3.5, 1.5)), fill="#ffcb00")
               + line([(22, 27), (36, 16)], "#ffcb00", 2))
    F["MZ"] = (hbands(["#007168", "#ffffff", "#1a1a1a", "#ffffff", "#fce100"])
               + rect(0, 7.4, 60, 1.8, "#ffffff") + rect(0, 13, 60, 14, "#1a1a1a")
               + rect(0, 0, 60, 8, "#007168") + rect(0, 32, 60, 8, "#fce100")
               + el("path", d=poly_d([(0, 0), (26, 20), (0, 40)]), fill="#d21034")
               + el("path", d=poly_d(star_pts(9, 20, 5.5, 2.3)), fill="#fce100"))
    F["CV"] = (rect(0, 0, 60, 40, "#003893") + rect(0, 22, 60, 9, "#ffffff") + rect(0, 25, 60, 3, "#cf2027")
               + "".join(el("path", d=poly_d(star_pts(22 + math.cos(a) * 9, 26.5 + math.sin(a) * 9, 1.8, 0.8)),
                            fill="#f7d116") for a in [i * 2 * math.pi / 10 for i in range(10)]))
    leaf = [(30, 7), (33, 13), (36, 12), (35, 20), (40, 16), (41, 19), (45, 18), (43, 23), (45, 24), (37, 30),
            (31, 29), (31, 34), (29, 34), (29, 29), (23, 30), (15, 24), (17, 23), (15, 18), (19, 19), (20, 16),
            (25, 20), (24, 12), (27, 13)]
    F["CA"] = rect(0, 0, 60, 40, "#ffffff") + rect(0, 0, 15, 40, "#d52b1e") + rect(45, 0, 15, 40, "#d52b1e") + \
        el("path", d=poly_d(leaf), fill="#d52b1e")
    return F


# ----------------------------------------------------------------------------- brand
def studio_mark(s=512):
    """A raven in a round badge: the studio's emblem (corvo, the crow)."""
    c = s / 2
    defs = radgrad("sm_bg", [(0, "#3b3f78"), (1, "#141630")])
    raven = smooth_d([(c - 150, c + 40), (c - 60, c - 20), (c - 30, c - 90), (c + 30, c - 120),
                      (c + 80, c - 110), (c + 130, c - 90), (c + 80, c - 70), (c + 60, c - 30), (c + 80, c + 40),
                      (c + 40, c + 110), (c - 20, c + 130), (c - 10, c + 80), (c - 70, c + 70)], tension=0.8)
    wing = smooth_d([(c - 40, c - 10), (c + 50, c - 20), (c + 40, c + 60), (c - 30, c + 90), (c - 110, c + 60)],
                    tension=0.8)
    out = [circle(c, c, s * 0.47, "url(#sm_bg)", "#ffcf2e", s * 0.035),
           circle(c, c, s * 0.41, "none", "#ffcf2e", s * 0.008),
           outlined(raven, "#20222e", 10),
           flat(wing, "#383c52"),
           outlined(poly_d([(c + 125, c - 94), (c + 185, c - 80), (c + 125, c - 72)]), "#ffcf2e", 8),
           circle(c + 82, c - 92, 12, "#ffcf2e"), circle(c + 84, c - 94, 5, "#111"),
           line([(c - 10, c + 120), (c - 20, c + 170)], "#ffcf2e", 9), line([(c + 30, c + 110), (c + 30, c + 168)], "#ffcf2e", 9),
           line([(c - 70, c + 172), (c + 90, c + 172)], "#ffcf2e", 10)]
    return doc(s, s, out, defs)


def studio_wordmark(w=1200, h=300):
    t = dict(x=w / 2, font_family="Fredoka", font_weight="600", text_anchor="middle")
    out = [el("text", "CORVANTA", y=170, font_size=170, letter_spacing=14, fill="#ffffff", **t),
           el("text", "GAMES", y=270, font_size=80, letter_spacing=46, fill="#ffcf2e", **t)]
    return doc(w, h, out)


def main():
    for name, body in icons().items():
        emit("ui/%s.svg" % name, doc(64, 64, body), "assets/ui/%s.svg" % name)
    for code, body in flags().items():
        emit("ui/flags/%s.svg" % code, flag(body), "assets/ui/flags/%s.svg" % code)
    emit("brand/studio_mark.svg", studio_mark(), "assets/brand/studio_mark.png", 512, 512)
    emit("brand/studio_wordmark.svg", studio_wordmark(), "assets/brand/studio_wordmark.png", 1200, 300)
    write_manifest("ui")


if __name__ == "__main__":
    main()
