#!/usr/bin/env python3
"""Writes the SVG art of the wardrobe's later items into assets/art/gear.

Each hat is a top-down crown (64 x 64) with a front and a back detail that slide as the skier turns and
a shop picture (96 x 96); each suit is the body's facing strip (eleven cells of 88 x 84, one pose each);
each pair of skis is a left and a right ski (24 x 280, tip up). Shapes are big and colours bold so an
item still reads on a phone, where a hat is a dozen pixels across.

The script never writes over a file that is there: remove an item's files to draw it again.
"""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "gear")


def write(name, text):
    path = os.path.join(OUT, name + ".svg")
    if os.path.exists(path):
        return
    with open(path, "w") as f:
        f.write(text)


def svg(w, h, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"  <!-- {comment} -->\n{body}</svg>\n")


# --- Hats: (art, description, crown, detail, back) ---------------------------------------------------------
HATS = [
    ("bucket", "A floppy bucket hat with a wide soft brim.",
     '  <circle cx="32" cy="32" r="29" fill="#7d8b3a"/>\n  <circle cx="32" cy="32" r="29" fill="none" stroke="#5b6626" stroke-width="3"/>\n'
     '  <circle cx="32" cy="32" r="17" fill="#98a84a"/>\n  <circle cx="32" cy="32" r="17" fill="none" stroke="#5b6626" stroke-width="2" stroke-dasharray="3 3"/>\n',
     '  <rect x="8" y="42" width="48" height="5" fill="#e9e2b6" opacity="0.9"/>\n',
     '  <rect x="0" y="10" width="64" height="5" fill="#5b6626" opacity="0.8"/>\n'),
    ("tricorn", "A pirate's three-cornered hat with gold braid.",
     '  <path d="M32 3 L61 52 L3 52 Z" fill="#1f1c24" stroke="#e8b923" stroke-width="4" stroke-linejoin="round"/>\n'
     '  <circle cx="32" cy="36" r="9" fill="#f4f1e8"/>\n  <rect x="27" y="44" width="10" height="4" fill="#f4f1e8"/>\n',
     '  <circle cx="29" cy="35" r="2" fill="#1f1c24"/><circle cx="35" cy="35" r="2" fill="#1f1c24"/>\n',
     '  <rect x="0" y="8" width="64" height="6" fill="#e8b923" opacity="0.7"/>\n'),
    ("halo", "A white woolly hat with a golden halo floating over it.",
     '  <circle cx="32" cy="32" r="25" fill="#f7f7fb"/>\n  <circle cx="32" cy="32" r="25" fill="none" stroke="#c9cbe0" stroke-width="3"/>\n'
     '  <circle cx="32" cy="32" r="29" fill="none" stroke="#ffd23f" stroke-width="5"/>\n',
     '  <circle cx="32" cy="50" r="5" fill="#ffe680"/>\n',
     '  <rect x="0" y="10" width="64" height="5" fill="#ffd23f" opacity="0.7"/>\n'),
    ("sombrero", "A straw sombrero, far too wide for the chairlift.",
     '  <circle cx="32" cy="32" r="31" fill="#e3c16f"/>\n  <circle cx="32" cy="32" r="31" fill="none" stroke="#d7263d" stroke-width="4"/>\n'
     '  <circle cx="32" cy="32" r="24" fill="none" stroke="#18a39a" stroke-width="3"/>\n  <circle cx="32" cy="32" r="13" fill="#caa24e"/>\n',
     '  <g fill="#d7263d"><circle cx="14" cy="48" r="3"/><circle cx="32" cy="55" r="3"/><circle cx="50" cy="48" r="3"/></g>\n',
     '  <rect x="0" y="10" width="64" height="4" fill="#18a39a" opacity="0.8"/>\n'),
    ("catears", "A grey beanie with two pointed cat ears.",
     '  <path d="M10 18 L14 2 L26 12 Z" fill="#8a8f9c"/><path d="M54 18 L50 2 L38 12 Z" fill="#8a8f9c"/>\n'
     '  <path d="M13 14 L15 6 L21 11 Z" fill="#f3a6aa"/><path d="M51 14 L49 6 L43 11 Z" fill="#f3a6aa"/>\n'
     '  <circle cx="32" cy="34" r="25" fill="#9ba0ad"/>\n  <circle cx="32" cy="34" r="25" fill="none" stroke="#6e7380" stroke-width="3"/>\n',
     '  <g fill="#ffffff"><circle cx="24" cy="48" r="3"/><circle cx="40" cy="48" r="3"/></g><path d="M30 54 L34 54 L32 57 Z" fill="#f3a6aa"/>\n',
     '  <rect x="0" y="16" width="64" height="4" fill="#6e7380" opacity="0.8"/>\n'),
    ("deerstalker", "A tweed deerstalker with its flaps tied up, for tracking deer tracks.",
     '  <ellipse cx="32" cy="32" rx="22" ry="29" fill="#8c6b43"/>\n'
     '  <path d="M10 32 H54 M32 3 V61 M14 18 H50 M14 46 H50" stroke="#5e4529" stroke-width="2.5"/>\n'
     '  <ellipse cx="32" cy="32" rx="22" ry="29" fill="none" stroke="#5e4529" stroke-width="3"/>\n',
     '  <rect x="22" y="50" width="20" height="10" rx="3" fill="#b08a5a"/>\n',
     '  <rect x="22" y="4" width="20" height="10" rx="3" fill="#b08a5a"/>\n'),
    ("pumpkin", "A pumpkin hat, stalk and all.",
     '  <circle cx="32" cy="34" r="27" fill="#f28c28"/>\n'
     '  <path d="M32 8 V60 M18 11 Q10 34 18 58 M46 11 Q54 34 46 58" stroke="#c9641a" stroke-width="3" fill="none"/>\n'
     '  <rect x="28" y="2" width="8" height="12" rx="3" fill="#3f7a2a"/>\n',
     '  <path d="M20 44 L26 40 L32 46 L38 40 L44 44 L38 50 L32 47 L26 50 Z" fill="#3b1f0a" opacity="0.9"/>\n',
     '  <rect x="0" y="14" width="64" height="4" fill="#3f7a2a" opacity="0.7"/>\n'),
    ("fez", "A red fez with a swinging black tassel.",
     '  <circle cx="32" cy="32" r="23" fill="#c0262d"/>\n  <circle cx="32" cy="32" r="23" fill="none" stroke="#8e1a20" stroke-width="4"/>\n'
     '  <circle cx="32" cy="32" r="15" fill="#a11f26"/>\n  <path d="M32 32 L52 54" stroke="#15161b" stroke-width="5" stroke-linecap="round"/>\n',
     '  <circle cx="52" cy="54" r="5" fill="#15161b"/>\n',
     '  <rect x="0" y="12" width="64" height="4" fill="#e8b923" opacity="0.8"/>\n'),
    ("antlers", "A brown beanie with a proud pair of antlers.",
     '  <path d="M20 22 L6 6 M12 13 L4 16 M14 16 L12 4" stroke="#7a5230" stroke-width="5" stroke-linecap="round"/>\n'
     '  <path d="M44 22 L58 6 M52 13 L60 16 M50 16 L52 4" stroke="#7a5230" stroke-width="5" stroke-linecap="round"/>\n'
     '  <circle cx="32" cy="36" r="22" fill="#5a3a20"/>\n  <circle cx="32" cy="36" r="22" fill="none" stroke="#3b2614" stroke-width="3"/>\n',
     '  <circle cx="32" cy="54" r="5" fill="#d7263d"/>\n',
     '  <rect x="0" y="18" width="64" height="4" fill="#c79a66" opacity="0.8"/>\n'),
    ("traffic", "A black helmet with a traffic light on top: stop, wait, go.",
     '  <circle cx="32" cy="32" r="27" fill="#22252c"/>\n  <circle cx="32" cy="32" r="27" fill="none" stroke="#f2c014" stroke-width="4"/>\n'
     '  <rect x="22" y="8" width="20" height="48" rx="6" fill="#111216"/>\n'
     '  <circle cx="32" cy="17" r="6" fill="#e23c3c"/><circle cx="32" cy="32" r="6" fill="#f2c014"/><circle cx="32" cy="47" r="6" fill="#3bd16f"/>\n',
     '  <rect x="6" y="50" width="52" height="4" fill="#f2c014" opacity="0.8"/>\n',
     '  <rect x="6" y="10" width="52" height="4" fill="#f2c014" opacity="0.8"/>\n'),
    ("golfball", "A golf ball, dimples and all, for the long drive down.",
     '  <circle cx="32" cy="32" r="27" fill="#fbfbf6"/>\n  <circle cx="32" cy="32" r="27" fill="none" stroke="#c9ccd3" stroke-width="3"/>\n'
     '  <g fill="#d9dce2"><circle cx="22" cy="20" r="3"/><circle cx="34" cy="16" r="3"/><circle cx="44" cy="24" r="3"/><circle cx="20" cy="34" r="3"/>'
     '<circle cx="32" cy="29" r="3"/><circle cx="44" cy="38" r="3"/><circle cx="26" cy="44" r="3"/><circle cx="38" cy="48" r="3"/></g>\n',
     '  <rect x="10" y="46" width="44" height="4" fill="#d7263d" opacity="0.8"/>\n',
     '  <rect x="10" y="12" width="44" height="4" fill="#2f8de0" opacity="0.8"/>\n'),
    ("jester", "A jester's hat in purple and green, with bells on.",
     '  <path d="M32 32 L4 8 Q2 30 12 46 Z" fill="#7b3fb5"/><path d="M32 32 L60 8 Q62 30 52 46 Z" fill="#3fa34d"/>\n'
     '  <circle cx="32" cy="34" r="20" fill="#7b3fb5"/>\n  <path d="M32 14 A20 20 0 0 1 32 54 Z" fill="#3fa34d"/>\n'
     '  <circle cx="5" cy="8" r="5" fill="#ffd23f"/><circle cx="59" cy="8" r="5" fill="#ffd23f"/>\n',
     '  <g fill="#ffd23f"><circle cx="22" cy="50" r="3"/><circle cx="42" cy="50" r="3"/></g>\n',
     '  <rect x="0" y="14" width="64" height="4" fill="#ffd23f" opacity="0.8"/>\n'),
]


def hats():
    for art, text, crown, detail, back in HATS:
        write("hat_" + art, svg(64, 64, text, crown))
        write("hat_" + art + "_detail", svg(64, 64, "Front detail of the hat; it slides across as the skier turns.", detail))
        write("hat_" + art + "_back", svg(64, 64, "Back detail of the hat; it slides the other way as the skier turns.", back))
        shop = ('  <circle cx="48" cy="48" r="44" fill="#ffffff" opacity="0.35"/>\n'
                '  <g transform="translate(16 16)">\n' + crown + detail + '  </g>\n')
        write("hat_" + art + "_shop", svg(96, 96, "Shop picture: " + text, shop))


# --- Suits: (art, description, one cell drawn about x = 0) ----------------------------------------------------
def band(fill):
    return f'    <rect x="-44" y="10" width="88" height="64" fill="{fill}"/>\n'


def stripes(colours, width, vertical=True):
    out = []
    x = -44
    i = 0
    while x < 44:
        if vertical:
            out.append(f'    <rect x="{x}" y="10" width="{width}" height="64" fill="{colours[i % len(colours)]}"/>\n')
        else:
            pass
        x += width
        i += 1
    return "".join(out)


def rows(colours, height):
    out = []
    y = 10
    i = 0
    while y < 74:
        h = min(height, 74 - y)
        out.append(f'    <rect x="-44" y="{y}" width="88" height="{h}" fill="{colours[i % len(colours)]}"/>\n')
        y += height
        i += 1
    return "".join(out)


def dots(colour, r, spots):
    return "".join(f'    <circle cx="{x}" cy="{y}" r="{r}" fill="{colour}"/>\n' for x, y in spots)


SHADE = '    <rect x="-44" y="10" width="88" height="6" fill="#1b1e24" opacity="0.35"/>\n'

BODIES = [
    ("polka", "A teal suit with big white polka dots.",
     band("#1aa39a") + dots("#ffffff", 7, [(-28, 26), (0, 22), (28, 26), (-14, 46), (14, 46), (-30, 64), (0, 66), (30, 64)])),
    ("zebra", "Zebra stripes, so the yeti looks twice.",
     band("#f4f4f4") + stripes(["#15161b", "#f4f4f4"], 11)),
    ("candy", "A candy-striped suit in red and white.",
     band("#ffffff") + "".join(f'    <path d="M{x} 74 L{x + 12} 74 L{x + 40} 10 L{x + 28} 10 Z" fill="#e23c3c"/>\n' for x in range(-84, 44, 24))),
    ("nightsky", "The night sky, stars and a crescent moon.",
     band("#1c2260") + dots("#fff6c2", 2.5, [(-34, 20), (-12, 30), (20, 18), (34, 40), (-26, 56), (6, 64), (28, 66)])
     + '    <circle cx="-2" cy="44" r="11" fill="#fff6c2"/><circle cx="3" cy="40" r="10" fill="#1c2260"/>\n'),
    ("lava", "Cooling lava, glowing through the cracks.",
     band("#2b1d1a") + '    <path d="M-44 30 L-20 38 L-8 24 L10 40 L30 28 L44 36 M-30 74 L-14 52 L4 60 L20 46 L36 74" stroke="#ff7a1a" stroke-width="5" fill="none"/>\n'),
    ("hivis", "Ski patrol high-visibility yellow with reflective bands.",
     band("#e6ef1a") + '    <rect x="-44" y="28" width="88" height="9" fill="#c9ced8"/>\n    <rect x="-44" y="52" width="88" height="9" fill="#c9ced8"/>\n'),
    ("watermelon", "A watermelon slice, seeds and all.",
     band("#e8455a") + '    <rect x="-44" y="60" width="88" height="14" fill="#2f8f3a"/>\n    <rect x="-44" y="56" width="88" height="5" fill="#bff0a8"/>\n'
     + dots("#1b1e24", 3, [(-30, 24), (-10, 34), (12, 22), (32, 36), (-22, 46), (22, 48)])),
    ("denim", "Double denim, with orange stitching.",
     band("#3a5f9c") + '    <path d="M-44 40 H44 M0 10 V74" stroke="#f2a23c" stroke-width="2" stroke-dasharray="4 3"/>\n'
     '    <rect x="-34" y="46" width="24" height="18" fill="#2f4f84"/><rect x="10" y="46" width="24" height="18" fill="#2f4f84"/>\n'),
    ("chess", "A chessboard suit: your move.",
     band("#f1ede2") + "".join(f'    <rect x="{-44 + 16 * c}" y="{10 + 16 * r}" width="16" height="16" fill="#22252c"/>\n'
                               for r in range(4) for c in range(6) if (r + c) % 2 == 0)),
    ("leopard", "Leopard print, après-ski royalty.",
     band("#e0a94f") + "".join(f'    <circle cx="{x}" cy="{y}" r="6" fill="none" stroke="#3b2614" stroke-width="3"/>\n'
                               for x, y in [(-30, 22), (-6, 30), (20, 20), (34, 46), (-22, 52), (6, 62), (-38, 68)])),
    ("sunset", "A sunset fading from orange to violet.",
     rows(["#ffb347", "#ff8a4c", "#f0605d", "#c94b7d", "#8a4fa8", "#5a3f9c"], 11)),
    ("armour", "Shining armour, for a noble descent.",
     band("#9aa3b5") + '    <path d="M-44 30 H44 M-44 52 H44" stroke="#6f788a" stroke-width="4"/>\n'
     '    <path d="M0 10 V74" stroke="#c9ced8" stroke-width="6"/>\n' + dots("#5a6272", 2.5, [(-36, 20), (36, 20), (-36, 42), (36, 42), (-36, 64), (36, 64)])),
]


def bodies():
    for art, text, cell in BODIES:
        groups = "".join(f'  <g transform="translate({44 + 88 * i} 0)">\n{cell}{SHADE}  </g>\n' for i in range(11))
        write("body_" + art, svg(968, 84, "The body's facing strip: " + text + " Eleven cells, one per pose, each the same band across the shoulders.", groups))


# --- Skis: (art, description, decoration on the top sheet) -----------------------------------------------------
OUTLINE = '  <path d="M3 30 Q3 4 12 2 Q21 4 21 30 L21 272 Q21 278 15 278 L9 278 Q3 278 3 272 Z" fill="#0d0e12"/>\n'


def sheet(fill):
    return f'  <path d="M6 30 Q6 10 12 7 Q18 10 18 30 L18 268 Q18 273 14 273 L10 273 Q6 273 6 268 Z" fill="{fill}"/>\n'


BINDING = '  <rect x="5" y="122" width="14" height="36" rx="3" fill="#9aa3b5"/>\n'

GEAR = [
    ("zebra", "Zebra-striped skis.", sheet("#f4f4f4") + "".join(f'  <rect x="6" y="{y}" width="12" height="9" fill="#15161b"/>\n' for y in range(20, 268, 22))),
    ("melon", "Watermelon skis, pink with seeds.", sheet("#e8455a") + '  <rect x="6" y="30" width="3" height="238" fill="#2f8f3a"/>\n'
     + "".join(f'  <circle cx="13" cy="{y}" r="2" fill="#1b1e24"/>\n' for y in range(40, 268, 26))),
    ("galaxy", "Galaxy skis, deep violet with stars.", sheet("#2a1f5c") + '  <path d="M6 60 Q18 120 6 200 L18 268" stroke="#8a4fa8" stroke-width="6" fill="none"/>\n'
     + "".join(f'  <circle cx="{x}" cy="{y}" r="1.6" fill="#fff6c2"/>\n' for x, y in [(9, 40), (15, 80), (10, 170), (14, 210), (9, 250), (15, 110)])),
    ("racing", "White race skis with two blue stripes.", sheet("#f7f7fb") + '  <rect x="8" y="20" width="3" height="248" fill="#2f6fe0"/>\n  <rect x="13" y="20" width="3" height="248" fill="#2f6fe0"/>\n'),
    ("flamingo", "Pink flamingo skis, standing on one leg.", sheet("#ff8fc0") + '  <path d="M12 40 Q20 60 12 80 Q4 100 12 112" stroke="#ffffff" stroke-width="3" fill="none"/>\n'
     '  <rect x="6" y="200" width="12" height="40" fill="#ff5fa2"/>\n'),
    ("circuit", "Circuit-board skis with gold traces.", sheet("#1f6b3a") + '  <path d="M9 20 V60 H15 V100 M15 170 V210 H9 V262" stroke="#e8b923" stroke-width="2" fill="none"/>\n'
     + "".join(f'  <circle cx="{x}" cy="{y}" r="2.5" fill="#e8b923"/>\n' for x, y in [(9, 20), (15, 100), (15, 170), (9, 262)])),
    ("piano", "Piano-key skis: play a tune down the mountain.", sheet("#fbfbf6") + "".join(f'  <rect x="6" y="{y}" width="8" height="8" fill="#15161b"/>\n' for y in range(24, 268, 16))),
    ("lavalamp", "Lava-lamp skis, blobs of orange rising through purple.", sheet("#5a2a84")
     + "".join(f'  <ellipse cx="12" cy="{y}" rx="{r}" ry="{r + 4}" fill="#ff8a2a"/>\n' for y, r in [(40, 4), (80, 5), (190, 5), (230, 4), (258, 3)])),
    ("barber", "Barber-pole skis in red, white and blue.", sheet("#ffffff") + "".join(f'  <path d="M6 {y} L18 {y - 10} L18 {y - 4} L6 {y + 6} Z" fill="{c}"/>\n'
     for i, (y, c) in enumerate((y, "#e23c3c" if (y // 18) % 2 else "#2f6fe0") for y in range(30, 268, 18)))),
    ("snake", "Snakeskin skis, green scales with a diamond back.", sheet("#4f8a2a") + "".join(f'  <path d="M12 {y} L18 {y + 8} L12 {y + 16} L6 {y + 8} Z" fill="#2f5a18"/>\n' for y in range(20, 260, 20))),
    ("rainbow", "Rainbow skis, every colour at once.",
     "".join(f'  <rect x="6" y="{20 + 42 * i}" width="12" height="42" fill="{c}"/>\n'
             for i, c in enumerate(["#e23c3c", "#f28c28", "#ffd23f", "#3fa34d", "#2f8de0", "#7b3fb5"]))),
]


def gear():
    for art, text, deco in GEAR:
        left = OUTLINE + deco + BINDING
        write("ski_" + art + "_left", svg(24, 280, "Left ski, tip up: " + text, left))
        right = '  <g transform="translate(24 0) scale(-1 1)">\n' + left + '  </g>\n'
        write("ski_" + art + "_right", svg(24, 280, "Right ski, tip up: " + text, right))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    hats()
    bodies()
    gear()
    sys.exit(0)
