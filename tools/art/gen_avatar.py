#!/usr/bin/env python3
"""The driver avatar: base heads, hair, beards, hats with their clip masks, the torso, and
the item catalogue content/core/character.json.

Colour rules the recolouring shader relies on:
- skin (base heads, torso neck and hands): hue 0.05-0.08, saturation 0.58-0.66, the main
  tone at luminance 0.62, so a skin colour lands exactly on it and the shading follows;
- shirt: hue 0.1, saturation 0.26-0.34, main tone at luminance 0.62; far from the skin
  saturation so that neither pass touches the other's pixels;
- hair and beards: greys, main tone at luminance 0.12, recoloured whole;
- hats and eyes: their own colours, kept as drawn (eyes are desaturated, out of every window).
All head pictures share the 384 canvas: head centre (191, 157), radius 94, neck (180, 300).
"""
import json
import os

from artlib import (REPO, circle, circle_pts, doc, el, emit, flat, g, hsv, line, poly_d, rect,
                    smooth_d, with_lum, write_manifest)

CANVAS = 384
HC = (191, 157)
HR = 94
NECK = (180, 300)

SKIN = with_lum(0.07, 0.6, 0.62)
SKIN_D = with_lum(0.06, 0.64, 0.5)
SKIN_L = with_lum(0.075, 0.58, 0.72)
SKIN_LINE = with_lum(0.05, 0.66, 0.26)
SHIRT = with_lum(0.1, 0.3, 0.62)
SHIRT_D = with_lum(0.1, 0.34, 0.5)
SHIRT_L = with_lum(0.1, 0.26, 0.72)
HAIR = "#1f1f1f"    # luminance 0.12
HAIR_D = "#111111"
HAIR_L = "#3a3a3a"
HAIR_LINE = "#080808"
EYE = "#252a33"
BROW = "#3b3735"
OW = 6  # outline width on the head canvas

AV = "content/core/avatar"


def pic(body):
    return doc(CANVAS, CANVAS, body)


def part(d, fill, ol, w=OW):
    return (el("path", d=d, fill="none", stroke=ol, stroke_width=w * 2, stroke_linejoin="round")
            + el("path", d=d, fill=fill))


def hair_shape(d, shade_d=None, light_d=None):
    out = [part(d, HAIR, HAIR_LINE, 3)]
    if shade_d:
        out.append(flat(shade_d, HAIR_D, 0.9))
    if light_d:
        out.append(flat(light_d, HAIR_L, 0.9))
    return "".join(out)


# ----------------------------------------------------------------------------- heads
def base(kind):
    cx, cy = HC
    face = smooth_d([(cx - 86, cy - 10), (cx - 78, cy - 70), (cx - 20, cy - 96), (cx + 40, cy - 92),
                     (cx + 84, cy - 50), (cx + 92, cy + 10), (cx + 84, cy + 54),
                     (cx + 50, cy + (86 if kind == "m" else 80)), (cx + 6, cy + 96), (cx - 40, cy + 82),
                     (cx - 76, cy + 44)], tension=0.9)
    neck = poly_d([(NECK[0] - 26, cy + 60), (NECK[0] + 28, cy + 60), (NECK[0] + 26, NECK[1] + 20),
                   (NECK[0] - 28, NECK[1] + 20)])
    ear = smooth_d(circle_pts(cx - 80, cy + 8, 18, 26, 14))
    out = [part(neck, SKIN, SKIN_LINE),
           flat(poly_d([(NECK[0] - 26, cy + 70), (NECK[0] + 28, cy + 70), (NECK[0] + 27, cy + 100),
                        (NECK[0] - 27, cy + 110)]), SKIN_D),
           part(ear, SKIN, SKIN_LINE), flat(smooth_d(circle_pts(cx - 80, cy + 8, 8, 14, 10)), SKIN_D),
           part(face, SKIN, SKIN_LINE),
           flat(smooth_d([(cx - 70, cy + 30), (cx - 30, cy + 78), (cx + 10, cy + 92), (cx - 40, cy + 84),
                          (cx - 74, cy + 46)], tension=0.8), SKIN_D, 0.8),
           flat(smooth_d(circle_pts(cx - 20, cy - 60, 40, 22, 14)), SKIN_L, 0.8)]
    # face, turned a little toward the front of the car (right)
    for ex in (cx + 6, cx + 58):
        out.append(el("ellipse", cx=ex, cy=cy + 2, rx=13, ry=16, fill="#ffffff", stroke=EYE, stroke_width=3))
        out.append(circle(ex + 4, cy + 4, 8, EYE))
        out.append(circle(ex + 1, cy, 3, "#ffffff"))
        out.append(line([(ex - 14, cy - 24), (ex, cy - 30), (ex + 14, cy - 26)], BROW,
                        8 if kind == "m" else 5, smooth=True))
        if kind == "f":
            out.append(line([(ex - 13, cy - 8), (ex - 17, cy - 13)], EYE, 3))
            out.append(line([(ex + 13, cy - 8), (ex + 17, cy - 13)], EYE, 3))
    out.append(line([(cx + 36, cy + 4), (cx + 48, cy + 36), (cx + 34, cy + 40)], SKIN_LINE, 5, smooth=True))
    out.append(line([(cx + 10, cy + 58), (cx + 32, cy + 64), (cx + 56, cy + 56)], SKIN_LINE, 6, smooth=True))
    if kind == "f":
        out.append(flat(smooth_d([(cx + 12, cy + 60), (cx + 32, cy + 70), (cx + 54, cy + 58), (cx + 32, cy + 62)]),
                        with_lum(0.02, 0.62, 0.38)))
    for bx in (cx - 16, cx + 76):
        out.append(el("ellipse", cx=bx, cy=cy + 34, rx=14, ry=9, fill=with_lum(0.04, 0.62, 0.55), fill_opacity=0.8))
    return pic(out)


# ----------------------------------------------------------------------------- hair
def hair_items():
    cx, cy = HC
    top = lambda lo: [(cx - 92, cy + lo), (cx - 96, cy - 40), (cx - 60, cy - 100), (cx, cy - 118),
                      (cx + 60, cy - 108), (cx + 96, cy - 60), (cx + 98, cy - 20)]
    fringe = [(cx + 80, cy - 46), (cx + 40, cy - 66), (cx, cy - 60), (cx - 40, cy - 56), (cx - 66, cy - 30),
              (cx - 72, cy + 10)]
    sides = lambda lo: smooth_d([(cx - 94, cy - 10), (cx - 64, cy - 18), (cx - 66, cy + lo),
                                 (cx - 88, cy + lo - 10)], tension=0.6)
    shine = smooth_d([(cx - 30, cy - 100), (cx + 30, cy - 104), (cx + 10, cy - 92), (cx - 26, cy - 90)])
    H = {}
    short = smooth_d(top(10) + fringe, tension=0.8)
    H["short"] = dict(file=hair_shape(short, None, shine), hat=hair_shape(sides(20)), base="m")
    buzz = smooth_d([(cx - 86, cy), (cx - 88, cy - 46), (cx - 50, cy - 96), (cx, cy - 106), (cx + 56, cy - 98),
                     (cx + 86, cy - 56), (cx + 60, cy - 70), (cx, cy - 80), (cx - 60, cy - 60), (cx - 70, cy - 10)])
    H["buzz"] = dict(file=hair_shape(buzz), hat=hair_shape(sides(6)), base="m")
    curls = "".join(part(smooth_d(circle_pts(cx + dx, cy + dy, 30, 28, 12)), HAIR, HAIR_LINE)
                    for dx, dy in ((-70, -40), (-40, -86), (10, -104), (58, -92), (88, -56), (-86, 0)))
    curls += "".join(flat(smooth_d(circle_pts(cx + dx, cy + dy, 12, 10, 10)), HAIR_L, 0.9)
                     for dx, dy in ((-44, -92), (6, -110), (54, -98)))
    H["curly"] = dict(file=curls, hat=hair_shape(sides(16)), base="m")
    mohawk = smooth_d([(cx - 50, cy - 80), (cx - 30, cy - 150), (cx + 10, cy - 170), (cx + 40, cy - 150),
                       (cx + 50, cy - 90), (cx, cy - 96)], tension=0.7)
    H["mohawk"] = dict(file=hair_shape(mohawk, None, smooth_d([(cx - 20, cy - 140), (cx + 10, cy - 160),
                                                               (cx, cy - 120)])) + hair_shape(sides(4)),
                       hat=hair_shape(sides(4)), base="m")
    longtop = smooth_d(top(40) + [(cx + 86, cy - 40), (cx + 30, cy - 72), (cx - 20, cy - 70), (cx - 60, cy - 40),
                                  (cx - 72, cy + 40)], tension=0.8)
    longback = smooth_d([(cx - 100, cy - 40), (cx - 60, cy - 110), (cx + 40, cy - 112), (cx + 96, cy - 60),
                         (cx + 100, cy + 40), (cx + 80, cy + 130), (cx - 10, cy + 150), (cx - 110, cy + 140),
                         (cx - 120, cy + 40)], tension=0.8)
    H["long"] = dict(file=hair_shape(longtop, None, shine),
                     back=hair_shape(longback, smooth_d([(cx - 100, cy + 60), (cx - 20, cy + 140),
                                                         (cx - 100, cy + 130)])),
                     hat=hair_shape(sides(50)), base="f")
    bob = smooth_d(top(70) + [(cx + 96, cy + 20), (cx + 74, cy - 40), (cx + 20, cy - 64), (cx - 40, cy - 52),
                              (cx - 64, cy - 10), (cx - 66, cy + 70)], tension=0.8)
    H["bob"] = dict(file=hair_shape(bob, None, shine), hat=hair_shape(sides(60)), base="f")
    H["ponytail"] = dict(file=hair_shape(smooth_d(top(10) + fringe, tension=0.8), None, shine),
                         back=hair_shape(smooth_d([(cx - 80, cy - 60), (cx - 150, cy - 20), (cx - 160, cy + 80),
                                                   (cx - 130, cy + 150), (cx - 120, cy + 60), (cx - 96, cy)],
                                                  tension=0.8)),
                         hat=hair_shape(sides(20)), base="f")
    H["bun"] = dict(file=hair_shape(smooth_d(top(20) + fringe, tension=0.8), None, shine),
                    back=hair_shape(smooth_d(circle_pts(cx - 40, cy - 120, 44, 40, 14))),
                    hat=hair_shape(sides(24)), base="f")
    return H


def beard_items():
    cx, cy = HC
    moustache = smooth_d([(cx + 2, cy + 56), (cx + 14, cy + 42), (cx + 34, cy + 44), (cx + 54, cy + 40),
                          (cx + 66, cy + 54), (cx + 50, cy + 54), (cx + 32, cy + 52), (cx + 14, cy + 56)])
    full = smooth_d([(cx - 70, cy + 10), (cx - 52, cy + 10), (cx - 30, cy + 50), (cx + 10, cy + 76),
                     (cx + 56, cy + 70), (cx + 82, cy + 40), (cx + 88, cy + 60), (cx + 60, cy + 110),
                     (cx + 10, cy + 128), (cx - 40, cy + 110), (cx - 74, cy + 60)], tension=0.8)
    return {
        "full": hair_shape(full, smooth_d([(cx - 40, cy + 90), (cx + 10, cy + 116), (cx + 50, cy + 100),
                                           (cx + 10, cy + 124)])) + hair_shape(moustache),
        "moustache": hair_shape(moustache),
        "goatee": hair_shape(smooth_d([(cx + 6, cy + 76), (cx + 56, cy + 74), (cx + 46, cy + 116),
                                       (cx + 24, cy + 122)])) + hair_shape(moustache),
        "stubble": "".join(circle(cx + dx, cy + dy, 2.6, HAIR, None)
                           for dx in range(-60, 80, 11) for dy in range(30, 110, 11)
                           if ((dx - 10) / 75) ** 2 + ((dy - 80) / 46) ** 2 < 1 and not (0 < dx < 60 and dy < 70)),
        "handlebar": hair_shape(smooth_d([(cx + 30, cy + 44), (cx + 60, cy + 40), (cx + 90, cy + 20), (cx + 100, cy + 30),
                                          (cx + 76, cy + 58), (cx + 32, cy + 56), (cx - 10, cy + 58), (cx - 34, cy + 34),
                                          (cx - 24, cy + 24), (cx, cy + 42)])),
    }


# ----------------------------------------------------------------------------- hats
def hat_items():
    """Hats drawn in their own colours. brim: canvas y above which the clip mask hides
    head and hair (None: no mask)."""
    cx, cy = HC
    OL = "#2b1a12"
    T = {}
    straw = "#e2b24a"
    T["straw"] = (part(smooth_d([(cx - 150, cy - 44), (cx - 90, cy - 70), (cx + 90, cy - 72), (cx + 156, cy - 50),
                                 (cx + 90, cy - 30), (cx - 90, cy - 28)], tension=0.7), straw, OL)
                  + part(smooth_d([(cx - 80, cy - 56), (cx - 70, cy - 130), (cx, cy - 150), (cx + 70, cy - 134),
                                   (cx + 84, cy - 58)], tension=0.7), straw, OL)
                  + flat(poly_d([(cx - 78, cy - 84), (cx + 82, cy - 86), (cx + 83, cy - 62), (cx - 79, cy - 60)]), "#c0262b")
                  + "".join(line([(cx + x, cy - 140 + abs(x) * 0.1), (cx + x * 1.1, cy - 92)], "#b98a2a", 3)
                            for x in range(-60, 70, 20)), cy - 62)
    T["cap"] = (part(smooth_d([(cx - 92, cy - 40), (cx - 84, cy - 110), (cx, cy - 132), (cx + 80, cy - 112),
                               (cx + 96, cy - 50)], tension=0.7), "#d7262d", OL)
                + part(smooth_d([(cx + 60, cy - 52), (cx + 170, cy - 44), (cx + 168, cy - 30), (cx + 60, cy - 34)],
                                tension=0.5), "#a81a22", OL)
                + circle(cx - 4, cy - 130, 9, "#ffffff", OL, 4)
                + rect(cx - 30, cy - 96, 50, 28, "#ffffff", rx=6), None)
    T["beanie"] = (part(smooth_d([(cx - 96, cy - 30), (cx - 90, cy - 110), (cx, cy - 140), (cx + 90, cy - 110),
                                  (cx + 98, cy - 30)], tension=0.8), "#2e6fd6", OL)
                   + part(poly_d([(cx - 100, cy - 56), (cx + 102, cy - 56), (cx + 102, cy - 22), (cx - 100, cy - 22)]),
                          "#f0f0f0", OL)
                   + "".join(line([(cx + x, cy - 54), (cx + x, cy - 24)], "#c9ced6", 4) for x in range(-86, 100, 16))
                   + part(smooth_d(circle_pts(cx, cy - 146, 22, 20, 12)), "#f0f0f0", OL), cy - 40)
    T["boina"] = (part(smooth_d([(cx - 100, cy - 40), (cx - 80, cy - 110), (cx + 20, cy - 126), (cx + 110, cy - 90),
                                 (cx + 140, cy - 50), (cx + 90, cy - 40)], tension=0.7), "#5b5046", OL)
                  + flat(smooth_d([(cx - 90, cy - 60), (cx + 20, cy - 110), (cx + 120, cy - 70), (cx + 20, cy - 90)]),
                         "#7a6e62", 0.9), None)
    T["barrete"] = (part(smooth_d([(cx - 96, cy - 40), (cx - 80, cy - 120), (cx - 10, cy - 150), (cx + 70, cy - 166),
                                   (cx + 130, cy - 150), (cx + 150, cy - 112), (cx + 130, cy - 100), (cx + 96, cy - 96),
                                   (cx + 98, cy - 40)], tension=0.7), "#1f8a3a", OL)
                    + part(poly_d([(cx - 100, cy - 64), (cx + 102, cy - 64), (cx + 102, cy - 30), (cx - 100, cy - 30)]),
                           "#d7262d", OL)
                    + part(smooth_d(circle_pts(cx + 152, cy - 112, 14, 18, 12)), "#d7262d", OL), cy - 46)
    T["helmet"] = (part(smooth_d([(cx - 106, cy + 40), (cx - 110, cy - 60), (cx - 40, cy - 124), (cx + 60, cy - 120),
                                  (cx + 110, cy - 60), (cx + 112, cy - 10), (cx + 80, cy - 14), (cx + 70, cy + 40)],
                                 tension=0.8), "#f4f4f4", OL)
                   + flat(smooth_d([(cx - 100, cy - 20), (cx - 40, cy - 110), (cx + 80, cy - 96), (cx - 20, cy - 90)]),
                          "#d7262d")
                   + part(smooth_d([(cx + 40, cy - 44), (cx + 116, cy - 50), (cx + 116, cy - 12), (cx + 40, cy - 14)],
                                   tension=0.4), "#2d4a6b", OL), cy + 60)
    T["crown"] = (part(poly_d([(cx - 70, cy - 74), (cx - 80, cy - 150), (cx - 40, cy - 110), (cx, cy - 170),
                               (cx + 40, cy - 110), (cx + 80, cy - 150), (cx + 70, cy - 74)]), "#ffcf2e", OL)
                  + circle(cx, cy - 100, 12, "#d7262d", OL, 4) + circle(cx - 44, cy - 92, 8, "#2e6fd6", OL, 3)
                  + circle(cx + 44, cy - 92, 8, "#2fa84a", OL, 3), None)
    return T


def clip_mask(brim):
    """White where the head and hair show; black above the hat's brim."""
    return pic([rect(0, 0, CANVAS, CANVAS, "#ffffff"), rect(0, 0, CANVAS, brim, "#000000")])


# ----------------------------------------------------------------------------- torso
BODY_W, BODY_H = 95, 130
BODY_ANCHOR = (47.5, 5)


def torso():
    OL = with_lum(0.06, 0.62, 0.2)
    shirt = smooth_d([(30, 12), (8, 24), (2, 60), (4, 130), (91, 130), (93, 60), (87, 24), (65, 12)], tension=0.5)
    sleeve = smooth_d([(70, 22), (88, 30), (92, 56), (86, 70), (72, 58)], tension=0.6)
    arm = smooth_d([(74, 58), (88, 66), (94, 84), (86, 92), (74, 80)], tension=0.5)
    out = [part(poly_d([(38, 0), (57, 0), (58, 20), (37, 20)]), SKIN, OL, 2.5),
           part(shirt, SHIRT, OL, 2.5),
           flat(smooth_d([(50, 30), (86, 40), (90, 128), (52, 128)], tension=0.4), SHIRT_D, 0.9),
           flat(smooth_d([(10, 30), (30, 22), (22, 80), (8, 90)], tension=0.5), SHIRT_L, 0.9),
           part(poly_d([(36, 12), (47.5, 30), (59, 12), (52, 10), (47.5, 20), (43, 10)]), SHIRT_L, OL, 2),
           flat(poly_d([(43, 10), (47.5, 20), (52, 10)]), SKIN),
           line([(47.5, 30), (47.5, 128)], SHIRT_D, 2.5),
           part(sleeve, SHIRT, OL, 2.5), part(arm, SKIN, OL, 2.5),
           part(smooth_d(circle_pts(88, 86, 8, 8, 10)), SKIN, OL, 2.5)]
    return doc(BODY_W, BODY_H, out)


# ----------------------------------------------------------------------------- catalogue
def names(pt, en, fr, es):
    return {"pt": pt, "en": en, "fr": fr, "es": es}


HAIR_META = {
    "short": ("common", None, names("Curto", "Short", "Court", "Corto")),
    "buzz": ("common", None, names("Rapado", "Buzz cut", "Ras", "Rapado")),
    "curly": ("rare", {"coins": 1500}, names("Encaracolado", "Curly", "Bouclé", "Rizado")),
    "mohawk": ("epic", {"coins": 4000}, names("Crista", "Mohawk", "Crête", "Cresta")),
    "long": ("common", None, names("Comprido", "Long", "Long", "Largo")),
    "bob": ("common", None, names("Curtinho", "Bob", "Carré", "Melena")),
    "ponytail": ("rare", {"coins": 1500}, names("Rabo de cavalo", "Ponytail", "Queue de cheval", "Coleta")),
    "bun": ("epic", {"coins": 4000}, names("Carrapito", "Bun", "Chignon", "Moño")),
}
BEARD_META = {
    "full": ("common", None, names("Barba cheia", "Full beard", "Barbe fournie", "Barba poblada")),
    "moustache": ("common", None, names("Bigode", "Moustache", "Moustache", "Bigote")),
    "stubble": ("common", None, names("Barba por fazer", "Stubble", "Barbe de trois jours", "Barba de tres días")),
    "goatee": ("rare", {"coins": 1200}, names("Pera", "Goatee", "Bouc", "Perilla")),
    "handlebar": ("epic", {"coins": 3500}, names("Bigode retorcido", "Handlebar", "Moustache en guidon", "Bigote manillar")),
}
HAT_META = {
    "straw": ("common", None, names("Chapéu de palha", "Straw hat", "Chapeau de paille", "Sombrero de paja")),
    "cap": ("common", None, names("Boné", "Cap", "Casquette", "Gorra")),
    "boina": ("common", {"coins": 600}, names("Boina", "Flat cap", "Béret", "Boina")),
    "beanie": ("rare", {"coins": 1500}, names("Gorro", "Beanie", "Bonnet", "Gorro de lana")),
    "helmet": ("epic", {"coins": 5000}, names("Capacete de rali", "Rally helmet", "Casque de rallye", "Casco de rally")),
    "barrete": ("legendary", {"eur": 1.99, "paid": "tarvenza.item.barrete"},
                names("Barrete de campino", "Campino cap", "Bonnet de campino", "Gorro de campino")),
    "crown": ("legendary", {"eur": 2.99, "paid": "tarvenza.item.crown"},
              names("Coroa", "Crown", "Couronne", "Corona")),
}


def catalogue(hat_brims):
    def item(iid, kind, meta, **extra):
        rarity, price, name = meta
        it = {"id": iid, "file": "avatar/%s_%s.webp" % (kind, iid), "rarity": rarity, "name": name}
        if price:
            it["price"] = price
        it.update(extra)
        return it

    H = hair_items()
    hair = []
    for iid, meta in HAIR_META.items():
        extra = {"for": H[iid]["base"], "hat_file": "avatar/hair_%s_hat.webp" % iid}
        if "back" in H[iid]:
            extra["back_file"] = "avatar/hair_%s_back.webp" % iid
        hair.append(item(iid, "hair", meta, **extra))
    hats = []
    for iid, meta in HAT_META.items():
        extra = {"clip_file": "avatar/hat_%s_clip.webp" % iid} if hat_brims[iid] else {}
        hats.append(item(iid, "hat", meta, **extra))
    return {
        "canvas": CANVAS, "head_center": list(HC), "head_radius": HR, "neck": list(NECK),
        "body": {"file": "avatar/body.webp", "anchor": list(BODY_ANCHOR)},
        "bases": [{"id": "m", "file": "avatar/base_m.webp", "name": names("Ele", "He", "Lui", "Él")},
                  {"id": "f", "file": "avatar/base_f.webp", "name": names("Ela", "She", "Elle", "Ella")}],
        "hair": hair,
        "beard": [item(iid, "beard", meta) for iid, meta in BEARD_META.items()],
        "hat": hats,
        "presets": [
            {"id": "ze", "name": "Zé", "rarity": "common", "base": "m", "hat": "straw", "hair": "short",
             "beard": "full", "skin": 1, "hair_color": 0, "shirt": 0},
            {"id": "maria", "name": "Maria", "rarity": "common", "base": "f", "hat": "none", "hair": "long",
             "beard": "none", "skin": 2, "hair_color": 1, "shirt": 3},
            {"id": "campino", "name": "Campino", "rarity": "legendary",
             "price": {"eur": 2.99, "paid": "tarvenza.preset.campino"}, "base": "m", "hat": "barrete",
             "hair": "short", "beard": "handlebar", "skin": 2, "hair_color": 0, "shirt": 8},
        ],
        "skin": [[0.98, 0.84, 0.72], [0.93, 0.72, 0.55], [0.80, 0.56, 0.40], [0.64, 0.42, 0.28],
                 [0.46, 0.30, 0.20], [0.32, 0.21, 0.14]],
        "hair_color": [[0.16, 0.11, 0.08], [0.36, 0.22, 0.12], [0.55, 0.36, 0.2], [0.62, 0.26, 0.12],
                       [0.88, 0.72, 0.42], [0.6, 0.6, 0.62], [0.92, 0.92, 0.9], [0.08, 0.08, 0.1]],
        "shirt": [[0.84, 0.15, 0.17], [0.12, 0.3, 0.7], [0.95, 0.95, 0.93], [0.2, 0.58, 0.32], [0.98, 0.72, 0.1],
                  [0.22, 0.22, 0.26], [0.55, 0.36, 0.22], [0.45, 0.7, 0.9]],
        "shirt_extra": [
            {"c": [1.0, 0.5, 0.1], "rarity": "rare", "price": {"coins": 800},
             "name": names("Laranja rali", "Rally orange", "Orange rallye", "Naranja rally")},
            {"c": [0.55, 0.2, 0.75], "rarity": "epic", "price": {"coins": 2500},
             "name": names("Roxo uva", "Grape purple", "Violet raisin", "Morado uva")},
            {"c": [1.0, 0.82, 0.2], "rarity": "legendary", "price": {"eur": 0.99, "paid": "tarvenza.shirt.gold"},
             "name": names("Ouro", "Gold", "Or", "Oro")},
        ],
        "rarities": {"common": [0.75, 0.75, 0.72], "rare": [0.25, 0.6, 1.0], "epic": [0.7, 0.35, 0.95],
                     "legendary": [1.0, 0.72, 0.15]},
    }


def main():
    def out(name, svg, w=CANVAS, h=CANVAS, q=100):
        emit("avatar/%s.svg" % name, svg, "%s/%s.webp" % (AV, name), w, h, quality=q)

    for kind in ("m", "f"):
        out("base_" + kind, base(kind))
    for iid, h in hair_items().items():
        out("hair_" + iid, pic(h["file"]))
        out("hair_%s_hat" % iid, pic(h["hat"]))
        if "back" in h:
            out("hair_%s_back" % iid, pic(h["back"]))
    for iid, body in beard_items().items():
        out("beard_" + iid, pic(body))
    brims = {}
    for iid, (body, brim) in hat_items().items():
        out("hat_" + iid, pic(body))
        brims[iid] = brim
        if brim:
            out("hat_%s_clip" % iid, clip_mask(brim), q=60)
    out("body", torso(), BODY_W, BODY_H)
    write_manifest("avatar")
    with open(os.path.join(REPO, "content/core/character.json"), "w", encoding="utf-8") as f:
        json.dump(catalogue(brims), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
