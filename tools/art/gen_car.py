#!/usr/bin/env python3
"""Cars: the layered sets "rally" and "buggy", the wheel pictures, the picture car "jeep"
with its tyre, and the livery stripe masks.

Layered sets are drawn in car space (pixels, origin at the chassis origin, y down) inside a
group that maps car space onto the 480 x 280 art canvas: art = 2 * (car + (120, 70)); the
game draws the canvas at scale 0.5 with its corner at (-120, -70), so car space comes back.
Layers that the game tints ("paint", "stripe", "rim") are white with grey shading.
"""
import json
import math
import os

from artlib import (OUTLINE, ROOT, circle, circle_pts, darken, doc, el, emit, flat, g, hsv, lighten,
                    line, lingrad, outlined, poly_d, radgrad, rect, smooth_d, write_manifest)

W = 2.5  # outline width in car pixels (5 art pixels)
GLASS = "#9fd3ee"
TRIM = "#2f333b"
CHROME = "#c9ced6"

# Geometry the car files use: wheel mounts, race number and driver helmet, in car space.
GEOMETRY = {
    "rally": dict(wheel_rear=(-70, 20), wheel_front=(72, 20), number_pos=(4, 2), helmet=(-4, -32),
                  exhaust=(-114, 14),
                  poly=[(-110, 18), (-112, -6), (-96, -18), (-50, -22), (-30, -46), (30, -46),
                        (56, -20), (104, -12), (112, 4), (108, 18)]),
    "buggy": dict(wheel_rear=(-72, 18), wheel_front=(74, 18), number_pos=(40, 0), helmet=(-6, -40),
                  exhaust=(-118, -4),
                  poly=[(-108, 12), (-106, -12), (-40, -14), (-24, -58), (20, -58), (60, -10),
                        (108, -4), (110, 12)]),
}


def car_doc(body, defs=""):
    return doc(480, 280, g(body, transform="scale(2) translate(120 70)"), defs)


def shaded(d, light_d=None, dark_d=None, base="#ffffff"):
    """White paint with grey shade and bright highlight: the tint keeps the shading."""
    out = [flat(d, base)]
    if dark_d:
        out.append(flat(dark_d, "#b4b8c0", 0.8))
    if light_d:
        out.append(flat(light_d, "#ffffff", 0.9))
    return "".join(out)


def arch_cut(cx, cy, r):
    return smooth_d(circle_pts(cx, cy, r, r, 20))


def driver_helmet(x, y, color="#e8e8e8", visor="#2d4a6b", torso=True):
    """A helmeted driver seen from the side (layered cars draw no avatar)."""
    return "".join([
        outlined(smooth_d([(x - 12, y + 28), (x - 10, y + 12), (x + 10, y + 12), (x + 14, y + 28)]),
                 "#d7262d", W) if torso else "",
        outlined(smooth_d(circle_pts(x, y, 12, 12, 16)), color, W),
        outlined(smooth_d([(x + 2, y - 6), (x + 13, y - 4), (x + 12, y + 4), (x + 2, y + 3)], tension=0.5),
                 visor, W * 0.8),
        flat(smooth_d([(x - 8, y - 6), (x - 2, y - 10), (x + 4, y - 9), (x - 4, y - 5)]), "#ffffff", 0.7),
    ])


# ----------------------------------------------------------------------------- rally
def rally_layers():
    G = GEOMETRY["rally"]
    (rx, ry), (fx, fy) = G["wheel_rear"], G["wheel_front"]
    body = smooth_d([(-112, 16), (-114, -4), (-104, -18), (-60, -22), (-36, -44), (-28, -48), (28, -48),
                     (38, -44), (60, -22), (100, -16), (112, -6), (114, 10), (110, 18), (fx + 30, 20),
                     (fx + 26, 4), (fx, -6), (fx - 26, 4), (fx - 30, 20), (rx + 30, 20), (rx + 26, 4),
                     (rx, -6), (rx - 26, 4), (rx - 30, 20)], tension=0.35)
    dark = smooth_d([(-112, 16), (-112, 2), (rx - 28, 4), (rx - 30, 20)], tension=0.3) + \
        poly_d([(-60, 8), (60, 8), (fx - 28, 6), (fx - 30, 20), (rx + 30, 20), (rx + 28, 6)])
    light = smooth_d([(-100, -14), (-60, -19), (-36, -40), (-30, -43), (-34, -36), (-58, -14), (-98, -9)],
                     tension=0.5) + smooth_d([(62, -18), (100, -12), (108, -6), (64, -12)], tension=0.5)
    paint = shaded(body, light, dark)
    stripe = "".join([
        flat(poly_d([(-113, -4), (112, -4), (113, 2), (-113, 2)]), "#ffffff"),
        flat(poly_d([(-113, -9), (112, -9), (112, -7), (-113, -7)]), "#ffffff"),
        flat(poly_d([(-28, -48), (28, -48), (30, -45.5), (-30, -45.5)]), "#ffffff"),
    ])
    glass = smooth_d([(-52, -22), (-33, -42), (-6, -42), (-6, -22)], tension=0.2)
    glass2 = smooth_d([(0, -22), (0, -42), (30, -42), (50, -22)], tension=0.2)
    detail = "".join([
        flat(glass + glass2, "#3b4250"),
        driver_helmet(-4, -32, torso=False),
        outlined(glass, GLASS, W, fill_opacity=0.5), outlined(glass2, GLASS, W, fill_opacity=0.5),
        flat(poly_d([(-44, -26), (-30, -40), (-24, -40), (-38, -26)]), "#ffffff", 0.6),
        flat(poly_d([(8, -26), (20, -40), (26, -40), (14, -26)]), "#ffffff", 0.6),
        el("path", d=body, fill="none", stroke=OUTLINE, stroke_width=W, stroke_linejoin="round"),
        line([(-2, -22), (-4, 12)], OUTLINE, 1.6), line([(44, -18), (42, 12)], OUTLINE, 1.6),
        line([(-48, -20), (-50, 12)], OUTLINE, 1.6),
        rect(14, -14, 8, 3, TRIM, rx=1.5),
        circle(G["number_pos"][0], G["number_pos"][1], 12, "#ffffff", OUTLINE, 1.8),
        outlined(smooth_d([(100, -13), (110, -9), (110, -3), (102, -5)], tension=0.5), "#fff3a0", 2),
        outlined(poly_d([(-113, -8), (-108, -8), (-108, 0), (-113, 0)]), "#e0262e", 2),
        outlined(poly_d([(-114, 12), (-90, 14), (-90, 19), (-113, 18)]), TRIM, 2),
        outlined(poly_d([(92, 14), (114, 12), (113, 18), (92, 19)]), TRIM, 2),
        outlined(poly_d([(44, -24), (50, -27), (52, -22)]), TRIM, 1.6),
    ])
    return dict(
        paint=paint, stripe=stripe, detail=detail,
        exhaust1=exhaust_pipes([(-112, 15)]),
        exhaust2=exhaust_pipes([(-112, 15), (-112, 9)]),
        kit="".join([outlined(poly_d([(rx + 30, 18), (fx - 30, 18), (fx - 32, 23), (rx + 32, 23)]), TRIM, 2),
                     outlined(poly_d([(100, 16), (118, 14), (118, 20), (98, 22)]), TRIM, 2),
                     outlined(smooth_d([(rx - 30, 16), (rx - 24, 0), (rx - 12, -8)], False), "none", 3)]),
        scoop=outlined(smooth_d([(58, -21), (62, -28), (84, -26), (86, -17)], tension=0.3), "#3a3f48", 2.2)
        + flat(poly_d([(64, -24), (82, -23), (82, -20), (64, -21)]), "#111"),
        turbo=turbo_can(80, -19),
        spoiler="".join([outlined(poly_d([(-96, -20), (-92, -34), (-88, -34), (-88, -20)]), TRIM, 2),
                         outlined(poly_d([(-118, -38), (-80, -38), (-78, -33), (-116, -32)]), "#eef0f3", 2.2)]),
        roof=roof_lights(-28, 28, -48),
    )


def exhaust_pipes(points):
    out = []
    for x, y in points:
        out.append(outlined(poly_d([(x + 10, y - 2.5), (x - 8, y - 2.5), (x - 8, y + 2.5), (x + 10, y + 2.5)]),
                            CHROME, 1.8))
        out.append(el("ellipse", cx=x - 8, cy=y, rx=1.6, ry=2.2, fill="#222"))
    return "".join(out)


def turbo_can(x, y):
    return "".join([
        outlined(smooth_d(circle_pts(x, y - 6, 9, 7, 14)), CHROME, 2.2),
        outlined(smooth_d(circle_pts(x, y - 6, 4, 3.5, 10)), "#8a9099", 1.5),
        outlined(poly_d([(x - 10, y - 4), (x - 22, y - 3), (x - 22, y + 1), (x - 9, y)]), CHROME, 1.8),
    ])


def roof_lights(x0, x1, y):
    out = [outlined(poly_d([(x0 + 2, y), (x0 + 4, y - 5), (x1 - 4, y - 5), (x1 - 2, y)]), TRIM, 2)]
    for i in range(3):
        cx = x0 + 10 + i * (x1 - x0 - 20) / 2
        out.append(outlined(smooth_d(circle_pts(cx, y - 10, 6, 6, 14)), "#fff6c8", 2))
        out.append(circle(cx - 1.5, y - 11.5, 2, "#ffffff"))
    return "".join(out)


# ----------------------------------------------------------------------------- buggy
def buggy_layers():
    G = GEOMETRY["buggy"]
    (rx, ry), (fx, fy) = G["wheel_rear"], G["wheel_front"]
    tub = smooth_d([(-104, 10), (-108, -8), (-90, -14), (-38, -14), (-30, -20), (24, -20), (56, -10),
                    (104, -6), (112, 4), (108, 12), (fx + 28, 14), (fx + 24, 0), (fx, -8), (fx - 24, 0),
                    (fx - 28, 14), (rx + 28, 14), (rx + 24, 0), (rx, -8), (rx - 24, 0), (rx - 28, 14)],
                   tension=0.3)
    dark = poly_d([(-40, 4), (40, 4), (fx - 26, 4), (fx - 28, 14), (rx + 28, 14), (rx + 26, 4)])
    light = smooth_d([(30, -16), (56, -8), (100, -3), (60, -12)], tension=0.5)
    paint = shaded(tub, light, dark)
    stripe = "".join([flat(poly_d([(-30, -19), (24, -19), (40, -14), (-34, -14)]), "#ffffff"),
                      flat(poly_d([(56, -9), (104, -5), (106, -1), (58, -5)]), "#ffffff")])
    cage = [(-40, -14), (-30, -62), (16, -62), (52, -12)]
    detail = "".join([
        # engine block at the back
        outlined(poly_d([(-100, -14), (-98, -30), (-64, -30), (-60, -14)]), "#6b717b", W),
        line([(-94, -36), (-94, -30)], OUTLINE, 2), line([(-82, -36), (-82, -30)], OUTLINE, 2),
        line([(-70, -36), (-70, -30)], OUTLINE, 2),
        flat(poly_d([(-96, -28), (-66, -28), (-66, -24), (-96, -24)]), "#ffffff", 0.4),
        driver_helmet(-6, -40, "#ffcf2e", "#1d2a3a"),
        # seat back
        outlined(smooth_d([(-30, -14), (-30, -40), (-22, -44), (-18, -14)], tension=0.4), "#3b3f48", W),
        el("path", d=tub, fill="none", stroke=OUTLINE, stroke_width=W, stroke_linejoin="round"),
        # roll cage tubes: outline first, then the chrome
        line(cage, OUTLINE, 6.5), line(cage, "#e3e6ea", 3.5),
        line([(-30, -62), (-62, -16)], OUTLINE, 6.5), line([(-30, -62), (-62, -16)], "#e3e6ea", 3.5),
        line([(-34, -40), (34, -38)], OUTLINE, 5), line([(-34, -40), (34, -38)], "#e3e6ea", 2.5),
        # steering wheel
        line([(20, -24), (12, -34)], OUTLINE, 3),
        outlined(smooth_d(circle_pts(12, -35, 3, 7, 12)), "#222", 1.6),
        outlined(poly_d([(100, -5), (110, -3), (110, 3), (102, 1)]), "#fff3a0", 1.8),
        circle(G["number_pos"][0], G["number_pos"][1], 10, "#ffffff", OUTLINE, 1.8),
        outlined(poly_d([(-110, 6), (-92, 8), (-92, 13), (-108, 12)]), TRIM, 2),
    ])
    return dict(
        paint=paint, stripe=stripe, detail=detail,
        exhaust1=exhaust_pipes([(-106, -4)]),
        exhaust2=exhaust_pipes([(-106, -4), (-106, -10)]),
        kit="".join([outlined(poly_d([(rx + 28, 12), (fx - 28, 12), (fx - 30, 17), (rx + 30, 17)]), TRIM, 2),
                     outlined(poly_d([(96, 10), (118, 8), (118, 14), (96, 16)]), TRIM, 2)]),
        scoop=outlined(smooth_d([(-92, -30), (-88, -42), (-70, -42), (-66, -30)], tension=0.3), "#3a3f48", 2.2)
        + flat(poly_d([(-88, -38), (-72, -38), (-72, -34), (-88, -34)]), "#111"),
        turbo=turbo_can(-52, -16),
        spoiler="".join([outlined(poly_d([(-98, -30), (-96, -46), (-92, -46), (-92, -30)]), TRIM, 2),
                         outlined(poly_d([(-118, -52), (-80, -52), (-78, -46), (-116, -46)]), "#eef0f3", 2.2)]),
        roof=roof_lights(-30, 16, -63),
    )


# ----------------------------------------------------------------------------- wheels
def tyre(kind):
    """96 px tyre: rubber, sidewall and a tread that tells road, sport and offroad apart."""
    c = 48
    out = []
    if kind == "offroad":
        for i in range(16):
            a = i * math.pi / 8
            pts = [(c + math.cos(a + da) * r, c + math.sin(a + da) * r)
                   for da, r in ((-0.13, 40), (-0.1, 47.5), (0.1, 47.5), (0.13, 40))]
            out.append(outlined(poly_d(pts), "#2a2c31", 2.5))
        body_r = 41
    else:
        body_r = 46
    out.append(circle(c, c, body_r, "#2a2c31", OUTLINE, 3))
    out.append(circle(c, c, body_r - 7, "#363941"))
    if kind == "sport":
        for i in range(24):
            a = i * math.pi / 12
            out.append(line([(c + math.cos(a) * 40, c + math.sin(a) * 40),
                             (c + math.cos(a + 0.12) * 45, c + math.sin(a + 0.12) * 45)], "#17181c", 3))
    elif kind == "road":
        out.append(circle(c, c, 42.5, "none", "#1c1d21", 1.5))
    out.append(el("path", d="M%d %d A40 40 0 0 1 %d %d" % (c - 34, c - 22, c + 10, c - 40),
                  fill="none", stroke="#ffffff", stroke_opacity=0.18, stroke_width=4, stroke_linecap="round"))
    return doc(96, 96, out)


def rim():
    c = 48
    out = [circle(c, c, 30, "#ffffff", OUTLINE, 3)]
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        out.append(flat(poly_d([(c + math.cos(a - 0.5) * 10, c + math.sin(a - 0.5) * 10),
                                (c + math.cos(a - 0.2) * 27, c + math.sin(a - 0.2) * 27),
                                (c + math.cos(a + 0.2) * 27, c + math.sin(a + 0.2) * 27),
                                (c + math.cos(a + 0.5) * 10, c + math.sin(a + 0.5) * 10)]), "#e4e6ea"))
    return doc(96, 96, out)


def rim_detail():
    c = 48
    out = []
    for i in range(5):  # the openings between the spokes
        a = -math.pi / 2 + (i + 0.5) * 2 * math.pi / 5
        pts = [(c + math.cos(a + da) * r, c + math.sin(a + da) * r)
               for da, r in ((-0.42, 13), (-0.32, 25), (0.32, 25), (0.42, 13))]
        out.append(outlined(smooth_d(pts, tension=0.5), "#1f2228", 2))
    out.append(circle(c, c, 30, "none", OUTLINE, 3))
    out.append(circle(c, c, 26.5, "none", "#000000", 1.5, opacity=None))
    out.append(circle(c, c, 9, "#d9dde3", OUTLINE, 2.5))
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        out.append(circle(c + math.cos(a) * 5, c + math.sin(a) * 5, 1.4, "#5a5f68"))
    out.append(el("path", d="M%d %d A26 26 0 0 1 %d %d" % (c - 22, c - 14, c + 4, c - 26), fill="none",
                  stroke="#ffffff", stroke_opacity=0.6, stroke_width=3, stroke_linecap="round"))
    return doc(96, 96, out)


# ----------------------------------------------------------------------------- jeep
JEEP = dict(size=(600, 360), wheel_rear_px=(150, 282), wheel_front_px=(456, 282), neck_px=(300, 176),
            rect_px=(40, 214, 524, 40), number_px=(300, 258), plate=(96, 56), base_hue=0.36)


def jeep_body():
    """A boxy Portuguese country jeep, open top with a roll bar; the cab gap frames the driver.
    The body is one green (hue 0.36) in three shades so that paint schemes recolour it."""
    Wd = 6
    green = hsv(0.36, 0.62, 0.62)
    green_d = hsv(0.36, 0.66, 0.44)
    green_l = hsv(0.36, 0.5, 0.78)
    (rx, ry), (fx, fy) = JEEP["wheel_rear_px"], JEEP["wheel_front_px"]
    ar = 64
    out = []
    # roll bar behind the driver and the windscreen frame ahead of him
    out.append(line([(208, 204), (214, 72), (250, 66), (256, 204)], OUTLINE, 20))
    out.append(line([(208, 204), (214, 72), (250, 66), (256, 204)], "#3a3f48", 12))
    out.append(line([(220, 84), (240, 80)], "#8a909a", 4))
    out.append(outlined(poly_d([(392, 196), (366, 84), (380, 80), (410, 196)]), "#3a3f48", Wd))
    out.append(flat(poly_d([(372, 90), (400, 196), (408, 196), (380, 88)]), GLASS, 0.55))
    # steering wheel in the driver's hands
    out.append(line([(356, 202), (334, 164)], OUTLINE, 9))
    out.append(line([(356, 202), (334, 164)], "#3a3f48", 5))
    out.append(outlined(smooth_d(circle_pts(334, 162, 7, 20, 14, 0.3)), "#2a2c31", 5))
    # the body: rear tub, door with a low cut for the driver, bonnet and front
    body = [(26, 160), (204, 160), (214, 204), (360, 204), (396, 196), (560, 190), (584, 204),
            (588, 262), (578, 290), (fx + ar + 4, 290), (fx + ar, 262), (fx + 40, 222), (fx, 212),
            (fx - 40, 222), (fx - ar, 262), (fx - ar - 4, 290), (rx + ar + 4, 290), (rx + ar, 262),
            (rx + 40, 222), (rx, 212), (rx - 40, 222), (rx - ar, 262), (rx - ar - 4, 290), (24, 290),
            (18, 262)]
    d = poly_d(body)
    out.append(outlined(d, green, Wd * 1.6))
    out.append(flat(poly_d([(30, 268), (rx - ar, 262), (rx - ar - 4, 288), (26, 288)]), green_d))
    out.append(flat(poly_d([(rx + ar, 262), (fx - ar, 262), (fx - ar - 4, 288), (rx + ar + 4, 288)]), green_d))
    out.append(flat(poly_d([(fx + ar, 262), (584, 262), (578, 288), (fx + ar + 4, 288)]), green_d))
    out.append(flat(poly_d([(30, 166), (200, 166), (204, 176), (30, 176)]), green_l, 0.9))
    out.append(flat(poly_d([(400, 200), (558, 195), (572, 204), (402, 208)]), green_l, 0.9))
    out.append(el("path", d=d, fill="none", stroke=OUTLINE, stroke_width=Wd, stroke_linejoin="round"))
    # wheel arch flares (dark rubber) and panel lines
    for cx in (rx, fx):
        out.append(el("path", d="M%d %d A%d %d 0 0 1 %d %d" % (cx - ar - 4, 276, ar + 4, ar + 4, cx + ar + 4, 276),
                      fill="none", stroke=OUTLINE, stroke_width=20, stroke_linecap="round"))
        out.append(el("path", d="M%d %d A%d %d 0 0 1 %d %d" % (cx - ar - 4, 276, ar + 4, ar + 4, cx + ar + 4, 276),
                      fill="none", stroke="#2f333b", stroke_width=12, stroke_linecap="round"))
    out.append(line([(214, 206), (222, 276)], OUTLINE, 4))
    out.append(line([(370, 206), (360, 276)], OUTLINE, 4))
    out.append(rect(228, 226, 30, 8, "#2f333b", rx=4))
    out.append(line([(420, 205), (560, 200)], darken(green, 0.45), 3))
    # bumpers, lights, grille, spare wheel, jerry-can holder
    out.append(outlined(poly_d([(560, 266), (598, 262), (598, 284), (560, 288)]), "#2f333b", 5))
    out.append(outlined(poly_d([(6, 262), (30, 262), (30, 286), (6, 286)]), "#2f333b", 5))
    out.append(outlined(smooth_d(circle_pts(572, 220, 13, 15, 16)), "#fff3a0", 5))
    out.append(circle(568, 215, 4, "#ffffff"))
    for i in range(4):
        out.append(line([(583, 234 + i * 6), (589, 234 + i * 6)], OUTLINE, 3))
    out.append(outlined(poly_d([(18, 176), (28, 176), (28, 196), (18, 196)]), "#e0262e", 4))
    out.append(outlined(smooth_d(circle_pts(18, 224, 16, 40, 18)), "#26282d", 5))
    out.append(outlined(smooth_d(circle_pts(18, 224, 7, 20, 12)), "#8a909a", 3))
    # a sand-coloured canvas roll at the back of the tub
    out.append(outlined(smooth_d([(40, 160), (44, 142), (150, 138), (190, 144), (196, 160)], tension=0.4),
                        "#c9b58a", 5))
    out.append(line([(70, 146), (72, 158)], darken("#c9b58a", 0.3), 3))
    out.append(line([(130, 142), (132, 158)], darken("#c9b58a", 0.3), 3))
    return doc(*JEEP["size"], out)


def jeep_tyre():
    """128 px knobbly tyre on a cream steel rim (a picture car's wheel is drawn whole)."""
    c = 64
    out = []
    for i in range(18):
        a = i * math.pi / 9
        pts = [(c + math.cos(a + da) * r, c + math.sin(a + da) * r)
               for da, r in ((-0.12, 54), (-0.09, 63), (0.09, 63), (0.12, 54))]
        out.append(outlined(poly_d(pts), "#2a2c31", 3))
    out.append(circle(c, c, 56, "#2a2c31", OUTLINE, 4))
    out.append(circle(c, c, 46, "#34373e"))
    out.append(circle(c, c, 32, "#efe6cf", OUTLINE, 4))
    out.append(circle(c, c, 24, "none", "#b9ab8a", 3))
    for i in range(6):
        a = i * math.pi / 3
        out.append(circle(c + math.cos(a) * 17, c + math.sin(a) * 17, 3.5, "#6b6f78"))
    out.append(circle(c, c, 9, "#9aa0a9", OUTLINE, 3))
    out.append(el("path", d="M%d %d A50 50 0 0 1 %d %d" % (c - 44, c - 22, c + 8, c - 50), fill="none",
                  stroke="#ffffff", stroke_opacity=0.2, stroke_width=5, stroke_linecap="round"))
    return doc(128, 128, out)


# Livery stripe masks, stretched over the car's stripe rectangle: only alpha is used.
def stripe_masks():
    w, h = 512, 64
    white = "#ffffff"
    masks = {
        "band": rect(0, 18, w, 28, white),
        "twin": rect(0, 10, w, 12, white) + rect(0, 42, w, 12, white),
        "flames": "".join(flat(smooth_d([(x, 8), (x + 60, 20), (x + 120, 4), (x + 96, 32), (x + 130, 60),
                                         (x + 40, 50), (x, 56)], tension=0.6), white) for x in (300, 380))
        + rect(0, 8, 310, 48, white),
        "check": "".join(rect(i * 16, j * 16 + 8, 16, 16, white) for i in range(32) for j in range(3)
                         if (i + j) % 2 == 0),
        "arrows": "".join(flat(poly_d([(x, 6), (x + 30, 6), (x + 58, 32), (x + 30, 58), (x, 58), (x + 28, 32)]), white)
                          for x in range(0, w, 64)),
    }
    return {k: doc(w, h, v) for k, v in masks.items()}


def main():
    for name, layers in (("rally", rally_layers()), ("buggy", buggy_layers())):
        for layer, body in layers.items():
            emit("car/%s_%s.svg" % (name, layer), car_doc(body), "assets/car/%s_%s.svg" % (name, layer))
    for kind in ("road", "sport", "offroad"):
        emit("car/tyre_%s.svg" % kind, tyre(kind), "assets/car/tyre_%s.svg" % kind)
    emit("car/rim.svg", rim(), "assets/car/rim.svg")
    emit("car/rim_detail.svg", rim_detail(), "assets/car/rim_detail.svg")
    emit("car/jeep.svg", jeep_body(), "content/core/art/jeep.webp", *JEEP["size"], quality=100)
    emit("car/jeep_tyre.svg", jeep_tyre(), "content/core/art/jeep_tyre.webp", 128, 128, quality=90)
    for name, svg in stripe_masks().items():
        emit("car/stripe_%s.svg" % name, svg, "content/core/art/stripes/%s.webp" % name, 512, 64, quality=80)
    write_manifest("car")
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    with open(os.path.join(ROOT, "build", "geometry.json"), "w") as f:
        json.dump(dict(GEOMETRY, jeep=JEEP), f, indent=1)


if __name__ == "__main__":
    main()
