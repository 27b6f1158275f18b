#!/usr/bin/env python3
"""Contact sheets of every generated picture: each on a checker background, with its name
and a red mark at its bottom centre (the anchor of decorations, pedals and the logo).
A few composed cells show how the game puts the layers together (tinted car layers with
wheels, the picture car, assembled avatar heads).

Writes tools/art/contact_<group>.png. Run by build.sh after the conversions."""
import glob
import json
import os
import subprocess

from artlib import REPO, ROOT, doc, el, g, rect

WORK = os.path.join(ROOT, "build", "sheet")
IM = "/usr/bin/convert-im6.q16" if os.path.exists("/usr/bin/convert-im6.q16") else "/usr/bin/convert"

GROUPS = [
    ("paint", ["assets/paint/*.jpg"], 220),
    ("props", ["assets/paint/*.webp", "assets/items/*.svg", "assets/brand/*.png"], 170),
    ("car", ["assets/car/*.svg", "content/core/art/*.webp", "content/core/art/stripes/*.webp"], 170),
    ("ui", ["assets/ui/*.svg", "assets/ui/flags/*.svg"], 96),
    ("avatar", ["content/core/avatar/*.webp"], 150),
]


def thumb(path):
    """PNG copy of a game file at its own size; returns (png path, width, height)."""
    out = os.path.join(WORK, path.replace("/", "_") + ".png")
    src = os.path.join(REPO, path)
    if path.endswith(".svg"):
        subprocess.run(["rsvg-convert", src, "-o", out], check=True)
    else:
        subprocess.run([IM, src, out], check=True)
    w, h = identify(out)
    return out, w, h


def identify(png):
    r = subprocess.run(["/usr/bin/identify-im6.q16" if os.path.exists("/usr/bin/identify-im6.q16") else "identify",
                        "-format", "%w %h", png], capture_output=True, text=True, check=True)
    w, h = r.stdout.split()
    return int(w), int(h)


def checker_defs():
    p = el("pattern", [rect(0, 0, 16, 16, "#d8d8d8"), rect(0, 0, 8, 8, "#f4f4f4"), rect(8, 8, 8, 8, "#f4f4f4")],
           id="chk", width=16, height=16, patternUnits="userSpaceOnUse")
    tint = ""
    for name, (r, gg, b) in TINTS.items():
        tint += el("filter", el("feColorMatrix", type="matrix",
                                values="%g 0 0 0 0 0 %g 0 0 0 0 0 %g 0 0 0 0 0 1 0" % (r, gg, b)), id="t_" + name)
    return p + tint


TINTS = {"red": (0.84, 0.11, 0.15), "white": (0.97, 0.97, 0.98), "navy": (0.04, 0.12, 0.33),
         "yellow": (0.98, 0.8, 0.12), "skin": (0.93, 0.72, 0.55)}


def cell(x, y, size, label, inner, iw, ih):
    """One cell: checker, the picture fitted into it, the anchor mark, the name."""
    box = size - 16
    s = min(box / iw, (box - 14) / ih, 1.0 if iw > 64 else 3.0)
    dw, dh = iw * s, ih * s
    ox, oy = x + (size - dw) / 2, y + 4 + (box - 14 - dh)
    parts = [rect(x + 2, y + 2, size - 4, size - 4, "url(#chk)"),
             g(inner, transform="translate(%.1f %.1f) scale(%.4f)" % (ox, oy, s)),
             el("path", d="M%.1f %.1f h10 m-5 -5 v10" % (ox + dw / 2 - 5, oy + dh), stroke="#e0102a",
                stroke_width=2),
             el("text", label, x=x + size / 2, y=y + size - 6, font_family="DejaVu Sans", font_size=10,
                text_anchor="middle", fill="#111")]
    return "".join(parts)


def image(png, w, h):
    return el("image", x=0, y=0, width=w, height=h, xlink_href=os.path.basename(png))


def car_preview(art, tints):
    """The layered car with every part on, paint and stripe tinted, wheels at rest (radius 24)."""
    layers = ["exhaust2", "paint", "stripe", "detail", "kit", "scoop", "turbo", "spoiler", "roof"]
    geo = json.load(open(os.path.join(ROOT, "build", "geometry.json")))[art]
    out = []
    for layer in layers:
        png, w, h = thumb("assets/car/%s_%s.svg" % (art, layer))
        f = {"paint": tints[0], "stripe": tints[1]}.get(layer)
        out.append(g(image(png, w, h), filter=("url(#t_%s)" % f) if f else None,
                     transform="translate(-120 -70) scale(0.5)"))
    for key in ("wheel_rear", "wheel_front"):
        x, y = geo[key]
        y += 12
        for name, f in (("tyre_sport", None), ("rim", "navy"), ("rim_detail", None)):
            png, w, h = thumb("assets/car/%s.svg" % name)
            out.append(g(image(png, w, h), filter=("url(#t_%s)" % f) if f else None,
                         transform="translate(%g %g) scale(0.5) translate(-48 -48)" % (x, y)))
    return g(out, transform="translate(130 80)"), 260, 130


def jeep_preview():
    j = json.load(open(os.path.join(ROOT, "build", "geometry.json")))["jeep"]
    png, w, h = thumb("content/core/art/jeep.webp")
    tp, tw, th = thumb("content/core/art/jeep_tyre.webp")
    out = [image(png, w, h)]
    for key in ("wheel_rear_px", "wheel_front_px"):
        x, y = j[key]
        r = 50
        s = r * 2.04 / tw
        out.append(g(image(tp, tw, th), transform="translate(%g %g) scale(%g) translate(%g %g)"
                     % (x, y + 10, s, -tw / 2, -th / 2)))
    nx, ny = j["neck_px"]
    out.append(el("circle", cx=nx, cy=ny, r=5, fill="#00c0ff"))
    x, y, rw, rh = j["rect_px"]
    out.append(rect(x, y, rw, rh, "none", ol="#ff00ff", sw=2))
    return g(out), w, h + 40


def avatar_previews():
    path = os.path.join(REPO, "content/core/character.json")
    if not os.path.exists(path):
        return []
    cat = json.load(open(path))
    cells = []
    for preset in cat.get("presets", []):
        parts = []
        find = lambda kind, iid: next((i for i in cat.get(kind, []) if i["id"] == iid), {})
        hat, hair, beard = find("hat", preset["hat"]), find("hair", preset["hair"]), find("beard", preset["beard"])
        base = find("bases", preset["base"])
        hair_file = hair.get("hat_file") if hat.get("file") and hair.get("hat_file") else hair.get("file")
        for f in (hair.get("back_file"), base.get("file"), beard.get("file"), hair_file, hat.get("file")):
            if f:
                png, w, h = thumb("content/core/" + f)
                parts.append(image(png, w, h))
        cells.append(("preset " + preset["id"], "".join(parts), 384, 384))
    return cells


def main():
    os.makedirs(WORK, exist_ok=True)
    for group, patterns, size in GROUPS:
        items = []
        for pat in patterns:
            for path in sorted(glob.glob(os.path.join(REPO, pat))):
                rel = os.path.relpath(path, REPO)
                png, w, h = thumb(rel)
                items.append((os.path.basename(rel), image(png, w, h), w, h))
        if group == "car" and os.path.exists(os.path.join(ROOT, "build", "geometry.json")):
            for art, tints in (("rally", ("red", "white")), ("buggy", ("yellow", "navy"))):
                inner, w, h = car_preview(art, tints)
                items.insert(0, ("%s composed" % art, inner, w, h))
            inner, w, h = jeep_preview()
            items.insert(0, ("jeep + tyres", inner, w, h))
        if group == "avatar":
            items = avatar_previews() + items
        if not items:
            continue
        cols = max(1, min(len(items), 1800 // size))
        rows = (len(items) + cols - 1) // cols
        cells = []
        for i, (label, inner, w, h) in enumerate(items):
            cells.append(cell((i % cols) * size, (i // cols) * size, size, label, inner, w, h))
        page = os.path.join(WORK, "contact_%s.svg" % group)
        with open(page, "w") as f:
            f.write(doc(cols * size, rows * size, [rect(0, 0, cols * size, rows * size, "#ffffff")] + cells,
                        checker_defs()))
        subprocess.run(["rsvg-convert", page, "-o", os.path.join(ROOT, "contact_%s.png" % group)], check=True)


if __name__ == "__main__":
    main()
