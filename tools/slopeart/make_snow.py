#!/usr/bin/env python3
"""Writes the three snow tiles that take over from the groomed snow further down the mountain: powder,
wind-packed snow and sun crust (assets/art/snow_powder.svg, snow_wind.svg, snow_crust.svg).

Each tile is 256 pixels square on the groomed tile's base colour (the colour grade keys on it) and repeats
without a seam: every shape near an edge is drawn again one tile over. The shapes come from a fixed seed,
so the files come out the same every time. Run it again after changing a look here.
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art")
SIZE = 256
BASE = "#eef3f9"


def wrapped(draw, x, y, reach):
    """Draws `draw(x, y)` at (x, y) and again one tile over wherever it would cross an edge."""
    out = []
    for dx in (-SIZE, 0, SIZE):
        for dy in (-SIZE, 0, SIZE):
            if -reach < x + dx < SIZE + reach and -reach < y + dy < SIZE + reach:
                out.append(draw(x + dx, y + dy))
    return out


def tile(name, comment, shapes):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n')
        f.write(f"  <!-- {comment} -->\n")
        f.write(f'  <rect width="{SIZE}" height="{SIZE}" fill="{BASE}"/>\n')
        for s in shapes:
            f.write("  " + s + "\n")
        f.write("</svg>\n")


def powder():
    rng = random.Random(1501)
    shapes = []
    # Soft pillows: a shaded underside and a bright top, broad and low.
    for _ in range(9):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        rx, ry = rng.uniform(18, 34), rng.uniform(8, 14)
        shapes += wrapped(lambda a, b: f'<ellipse cx="{a:.1f}" cy="{b + ry * 0.35:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="#e6ecf5"/>', x, y, 40)
        shapes += wrapped(lambda a, b: f'<ellipse cx="{a - rx * 0.1:.1f}" cy="{b - ry * 0.15:.1f}" rx="{rx * 0.8:.1f}" ry="{ry * 0.7:.1f}" fill="#f7f9fd"/>', x, y, 40)
    # Fresh crystals catching the light.
    for _ in range(60):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        r = rng.choice((0.9, 1.2, 1.6))
        shapes += wrapped(lambda a, b: f'<circle cx="{a:.1f}" cy="{b:.1f}" r="{r}" fill="#ffffff"/>', x, y, 3)
    for _ in range(14):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        shapes += wrapped(lambda a, b: f'<path d="M{a - 3:.1f} {b:.1f} L{a + 3:.1f} {b:.1f} M{a:.1f} {b - 3:.1f} L{a:.1f} {b + 3:.1f}" stroke="#ffffff" stroke-width="1"/>', x, y, 4)
    tile("snow_powder", "Fresh powder: soft pillows and sparkling crystals, no groomer's lines.", shapes)


def wind():
    rng = random.Random(2207)
    shapes = []
    # Sastrugi: ridges the wind carved across the slope, each with a shaded lee side and a bright crest.
    for row in range(7):
        y0 = row * SIZE / 7 + rng.uniform(-6, 6)
        x = rng.uniform(0, SIZE)
        length = rng.uniform(90, 170)
        amp = rng.uniform(3, 7)
        phase = rng.uniform(0, 6.28)

        def ridge(a, b, dy, colour, width):
            pts = []
            for i in range(13):
                t = i / 12
                px = a + t * length
                py = b + dy - t * 18 + amp * math.sin(phase + t * 6.28)
                pts.append(f"{px:.1f} {py:.1f}")
            return f'<path d="M{" L".join(pts)}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'

        shapes += wrapped(lambda a, b: ridge(a, b, 2.5, "#dbe3ef", 4.5), x, y0, 200)
        shapes += wrapped(lambda a, b: ridge(a, b, 0, "#f8fafd", 2), x, y0, 200)
    # Streaks of blown snow between them.
    for _ in range(18):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        L = rng.uniform(16, 40)
        shapes += wrapped(lambda a, b: f'<path d="M{a:.1f} {b:.1f} L{a + L:.1f} {b - L * 0.11:.1f}" stroke="#e4eaf3" stroke-width="1.6" stroke-linecap="round"/>', x, y, 45)
    tile("snow_wind", "Wind-packed snow: ridges the wind carved across the slope and streaks of blown snow.", shapes)


def crust():
    rng = random.Random(3319)
    shapes = []
    # Glazed patches where the sun melted the top and the night froze it: smooth and a touch blue.
    for _ in range(7):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        rx, ry = rng.uniform(22, 40), rng.uniform(12, 22)
        rot = rng.uniform(-25, 25)
        shapes += wrapped(lambda a, b: f'<ellipse cx="{a:.1f}" cy="{b:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" transform="rotate({rot:.1f} {a:.1f} {b:.1f})" fill="#e6eef8"/>', x, y, 45)
        shapes += wrapped(lambda a, b: f'<ellipse cx="{a - rx * 0.3:.1f}" cy="{b - ry * 0.35:.1f}" rx="{rx * 0.35:.1f}" ry="{ry * 0.18:.1f}" transform="rotate({rot:.1f} {a:.1f} {b:.1f})" fill="#fbfdff"/>', x, y, 45)
    # Sun cups: small hollows, shaded on their sunward rim, bright on the far one.
    for _ in range(34):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        r = rng.uniform(3, 6.5)
        shapes += wrapped(lambda a, b: f'<path d="M{a - r:.1f} {b:.1f} A{r:.1f} {r * 0.6:.1f} 0 0 1 {a + r:.1f} {b:.1f}" fill="none" stroke="#d9e2ee" stroke-width="1.6"/>', x, y, 8)
        shapes += wrapped(lambda a, b: f'<path d="M{a - r * 0.8:.1f} {b + r * 0.3:.1f} A{r * 0.8:.1f} {r * 0.45:.1f} 0 0 0 {a + r * 0.8:.1f} {b + r * 0.3:.1f}" fill="none" stroke="#ffffff" stroke-width="1.2"/>', x, y, 8)
    tile("snow_crust", "Sun crust: glazed patches where the sun melted the top and the night froze it, and sun cups.", shapes)


powder()
wind()
crust()
