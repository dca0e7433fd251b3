#!/usr/bin/env python3
"""Writes the deer's five pictures (grazing, staring, three of the gallop) into assets/art.

The deer is seen from above, facing left, and drawn big and bold enough to read beside the skier on a phone:
a chunky body with a dark outline, a white rump, antlers, legs that show when it runs, and a shadow cast
down and to the right like every other shadow on the slope. Run it again after changing a shape here.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art")
W, H = 160, 96
OUTLINE = "#4a2e1a"
COAT = "#b07641"
BACK = "#8a5730"
HEAD = "#a46c3c"
CREAM = "#f4efe6"
DARK = "#2e2119"
ANTLER = "#e6d3b0"
SHADOW = '<g transform="translate(6 9)" fill="#5d7192" fill-opacity="0.38">{}</g>'


def body(cx=98, cy=48):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="38" ry="19"/>'


def legs(pairs):
    """Leg strokes from the hip or shoulder to the hoof; each pair is ((x1, y1), (x2, y2))."""
    out = [f'<g stroke="{OUTLINE}" stroke-width="4.5" stroke-linecap="round" fill="none">']
    for (a, b) in pairs:
        out.append(f'<path d="M{a[0]} {a[1]} L{b[0]} {b[1]}"/>')
    out.append("</g>")
    out.append(f'<g fill="{DARK}">')
    for (_, b) in pairs:
        out.append(f'<circle cx="{b[0]}" cy="{b[1]}" r="3"/>')
    out.append("</g>")
    return "".join(out)


def torso(cx=98, cy=48):
    x0, x1 = cx - 38, cx + 38
    d = (f"M{x0} {cy} C{x0} {cy - 19} {cx - 18} {cy - 20} {cx - 4} {cy - 15} C{cx + 6} {cy - 13} {cx + 12} {cy - 19} {cx + 24} {cy - 18}"
         f" C{x1} {cy - 17} {x1 + 2} {cy - 8} {x1} {cy} C{x1 + 2} {cy + 8} {x1} {cy + 17} {cx + 24} {cy + 18}"
         f" C{cx + 12} {cy + 19} {cx + 6} {cy + 13} {cx - 4} {cy + 15} C{cx - 18} {cy + 20} {x0} {cy + 19} {x0} {cy} Z")
    return (f'<path d="{d}" fill="{COAT}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<ellipse cx="{cx + 2}" cy="{cy}" rx="30" ry="7" fill="{BACK}"/>'
            f'<path d="M{cx - 28} {cy} L{cx + 32} {cy}" stroke="#5f3a1e" stroke-width="2.2" stroke-linecap="round"/>'
            f'<ellipse cx="{cx + 33}" cy="{cy}" rx="5" ry="9" fill="{CREAM}"/>'
            f'<path d="M{cx + 37} {cy - 3} L{cx + 45} {cy} L{cx + 37} {cy + 3} Z" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="1.5"/>')


def antlers(x, y, spread, back, tine=-8):
    """Two antlers from the crown at (x, y), curving out `spread` sideways and `back` along the body, each
    with two tines pointing `tine` along the facing (negative is forward, to the left)."""
    paths = []
    for s in (-1, 1):
        tip = (x + back, y + s * spread)
        mid = (x + back * 0.35, y + s * spread * 0.6)
        paths.append(f"M{x} {y + s * 3} Q{x + back * 0.1} {y + s * spread * 0.7} {tip[0]} {tip[1]}")
        paths.append(f"M{mid[0]} {mid[1]} l{tine} {s * 2}")
        paths.append(f"M{x + back * 0.7} {y + s * spread * 0.9} l{tine} {s * 3}")
    d = " ".join(paths)
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{ANTLER}" stroke-width="2.4" stroke-linecap="round"/>')


def ears(x, y, along, out):
    return (f'<path d="M{x} {y - 4} Q{x + along} {y - out - 4} {x + along * 1.6} {y - out} Q{x + along * 0.6} {y - 3} {x} {y - 4} Z'
            f' M{x} {y + 4} Q{x + along} {y + out + 4} {x + along * 1.6} {y + out} Q{x + along * 0.6} {y + 3} {x} {y + 4} Z"'
            f' fill="{HEAD}" stroke="{OUTLINE}" stroke-width="2"/>')


def head_forward(hx, hy, neck_from):
    """Neck and head stretched forward (to the left), as when grazing or running."""
    nx, ny = neck_from
    return (f'<path d="M{nx} {ny - 10} Q{(nx + hx) / 2} {hy - 9} {hx + 6} {hy - 6} L{hx + 6} {hy + 6} Q{(nx + hx) / 2} {hy + 9} {nx} {ny + 10} Z"'
            f' fill="{COAT}" stroke="{OUTLINE}" stroke-width="3"/>'
            + ears(hx + 8, hy, 8, 9)
            + f'<path d="M{hx + 12} {hy - 8} C{hx + 2} {hy - 9} {hx - 8} {hy - 6} {hx - 13} {hy - 2} C{hx - 15} {hy} {hx - 15} {hy} {hx - 13} {hy + 2}'
            f' C{hx - 8} {hy + 6} {hx + 2} {hy + 9} {hx + 12} {hy + 8} Z" fill="{HEAD}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<ellipse cx="{hx - 12}" cy="{hy}" rx="3.4" ry="2.8" fill="{DARK}"/>')


def svg(comment, *parts, shadow_parts=()):
    shadow = SHADOW.format("".join(shadow_parts))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f"  <!-- {comment} -->\n  {shadow}\n  " + "\n  ".join(parts) + "\n</svg>\n")


def head_shadow(hx, hy):
    return f'<ellipse cx="{(hx + 64) / 2}" cy="{hy}" rx="{(64 - hx) / 2 + 10}" ry="9"/>'


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


# Grazing: head down at the snow ahead of it, antlers forward.
gx, gy = 34, 52
write("deer_graze", svg(
    "A deer seen from above, grazing: facing left, its neck stretched down to the snow, antlers forward.",
    legs([((72, 62), (70, 68)), ((120, 62), (122, 68))]),
    torso(), head_forward(gx, gy, (66, 50)), antlers(gx + 8, gy, 17, 6),
    shadow_parts=(body(), head_shadow(gx, gy))))

# Staring: head up and turned toward the skier coming down from above, antlers spread wide, eyes on you.
write("deer_stare", svg(
    "The same deer with its head up, turned toward the skier coming down from above, antlers spread wide.",
    legs([((72, 62), (70, 68)), ((120, 62), (122, 68))]),
    torso(),
    f'<path d="M56 40 Q56 30 60 24 L72 26 Q72 36 74 44 Z" fill="{COAT}" stroke="{OUTLINE}" stroke-width="3"/>',
    ears(64, 22, -10, 10).replace(f'fill="{HEAD}"', f'fill="{HEAD}" transform="rotate(90 64 22)"'),
    antlers(64, 22, 20, 6, tine=-7).replace("<path", '<path transform="rotate(90 64 22)"', 2),
    f'<ellipse cx="64" cy="18" rx="9" ry="12" fill="{HEAD}" stroke="{OUTLINE}" stroke-width="3"/>',
    f'<ellipse cx="64" cy="8" rx="3.4" ry="3" fill="{DARK}"/>',
    f'<circle cx="59.5" cy="16" r="2" fill="#1b1410"/><circle cx="68.5" cy="16" r="2" fill="#1b1410"/>',
    shadow_parts=(body(), '<ellipse cx="64" cy="24" rx="11" ry="16"/>')))

# The gallop, seen from above: the legs reach forward and back from under the body.
RUN = [
    ("legs gathered under it before the push",
     [((74, 60), (86, 70)), ((78, 36), (90, 26)), ((116, 60), (104, 70)), ((112, 36), (100, 26))]),
    ("front legs reaching forward, hind legs pushing back",
     [((70, 60), (50, 68)), ((74, 36), (56, 28)), ((122, 60), (144, 68)), ((118, 36), (140, 28))]),
    ("in the air between strides, legs half out",
     [((72, 60), (64, 70)), ((76, 36), (68, 26)), ((120, 60), (130, 70)), ((116, 36), (126, 26))]),
]
rx, ry = 30, 47
for i, (what, pairs) in enumerate(RUN, start=1):
    write(f"deer_run_{i}", svg(
        f"The deer bolting left, seen from above: {what}.",
        legs(pairs), torso(), head_forward(rx, ry, (66, 47)), antlers(rx + 9, ry, 17, 12),
        shadow_parts=(body(), head_shadow(rx, ry))))
