#!/usr/bin/env python3
"""Writes the roadside billboards (assets/art/billboard: each advert and the same advert defaced) and the
challenge mountain's camera blimp (assets/art/blimp.svg, blimp_shadow.svg).

The adverts are for the mountain's own invented businesses; the defaced ones are what the locals made of
them. Letters are painted strokes (letters.py), big enough to read on a phone: the billboard is drawn
5.5 units wide, about 190 pixels on a 960-pixel-high screen. Run it again after changing a sign here.
"""
import os

from letters import text

ART = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art")
BOARDS = os.path.join(ART, "billboard")

SNOW = "#f5f8fc"
RED = "#c8242f"
YELLOW = "#ffd23a"
WHITE = "#ffffff"


def board(comment, face, paint=""):
    """A billboard on two posts with its shadow on the snow and snow along its top; `face` fills the board,
    `paint` goes over it."""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="192" viewBox="0 0 256 192">
  <!-- {comment} -->
  <ellipse cx="136" cy="181" rx="118" ry="9" fill="#5d7192" fill-opacity="0.4"/>
  <rect x="54" y="118" width="10" height="64" rx="2" fill="#5e3f27"/>
  <rect x="192" y="118" width="10" height="64" rx="2" fill="#5e3f27"/>
  <rect x="54" y="118" width="4" height="64" fill="#3f2a1a"/>
  <rect x="192" y="118" width="4" height="64" fill="#3f2a1a"/>
  <path d="M44 176 Q59 170 74 176 Z M182 176 Q197 170 212 176 Z" fill="{SNOW}"/>
  <rect x="6" y="6" width="244" height="122" rx="6" fill="#2b2f3a"/>
  {face}
  {paint}
  <path d="M6 12 Q6 2 20 3 L236 3 Q250 2 250 12 Q220 8 190 11 Q150 6 110 10 Q70 6 40 10 Q20 8 6 12 Z" fill="{SNOW}"/>
</svg>
'''


def write(folder, name, svg):
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(svg)


# Avalanche Cola: it hits you all at once.
cola = (f'<rect x="12" y="12" width="232" height="110" rx="3" fill="{RED}"/>'
        f'<path d="M12 96 L60 66 L92 84 L140 48 L188 80 L244 58 L244 122 L12 122 Z" fill="{SNOW}"/>'
        + text("AVALANCHE", 128, 20, 24, WHITE, outline="#7a0f18")
        + text("COLA", 128, 52, 24, YELLOW, outline="#7a0f18")
        + text("IT HITS YOU ALL AT ONCE", 128, 100, 11, RED, weight=2.4))
write(BOARDS, "billboard_cola", board("A roadside billboard: Avalanche Cola, drawn for this game.", cola))
write(BOARDS, "billboard_cola_defaced", board(
    "Avalanche Cola's billboard, after someone with a spray can had their say.", cola,
    '<path d="M20 106 L236 112" stroke="#1e9c4a" stroke-width="4" stroke-linecap="round"/>'
    + text("RUN!", 206, 76, 16, "#1e9c4a", weight=3.4)))

# Yeti-B-Gone: one spray, no yeti (mostly).
can = (f'<rect x="22" y="26" width="32" height="86" rx="8" fill="{YELLOW}" stroke="#0d3447" stroke-width="2"/>'
       '<rect x="29" y="16" width="18" height="12" rx="3" fill="#2b2f3a"/>'
       f'<path d="M24 60 L52 60 L52 76 L24 76 Z" fill="{RED}"/>')
yeti = (f'<rect x="12" y="12" width="232" height="110" rx="3" fill="#1f6b8f"/>' + can
        + text("YETI-B-GONE", 150, 24, 16, YELLOW, outline="#0d3447")
        + text("ONE SPRAY.", 150, 56, 13, WHITE, weight=2.8)
        + text("NO YETI.", 150, 76, 13, WHITE, weight=2.8)
        + text("*MOSTLY", 150, 100, 9, "#bfe3f2", weight=2))
write(BOARDS, "billboard_yeti", board("A roadside billboard: Yeti-B-Gone repellent, drawn for this game.",
                                      yeti + '<path d="M58 22 Q72 16 78 26 M58 26 Q70 28 74 38" fill="none" stroke="#dfe7f1" stroke-width="3" stroke-linecap="round"/>'))
claws = "M92 14 L140 122 M114 12 L162 122 M136 12 L182 118 M158 14 L202 110"
write(BOARDS, "billboard_yeti_defaced", board(
    "Yeti-B-Gone's billboard, clawed by the one customer it did not work on.", yeti,
    f'<path d="{claws}" stroke="{SNOW}" stroke-width="8" stroke-linecap="round"/>'
    f'<path d="{claws}" stroke="#0d3447" stroke-width="2.5" stroke-linecap="round" transform="translate(3 1)"/>'
    + text("LIES", 214, 96, 14, RED, weight=3.4)))

# The Quillmoor Lodge: hot cocoa, hot tubs, no yetis.
lodge = ('<rect x="12" y="12" width="232" height="110" rx="3" fill="#f1e3c6"/>'
         '<path d="M22 84 L56 52 L90 84 Z" fill="#8a4b2a"/>'
         '<rect x="30" y="82" width="52" height="32" fill="#b06a3a"/>'
         f'<rect x="50" y="94" width="12" height="20" fill="{YELLOW}"/>'
         f'<path d="M22 84 L56 52 L90 84 L84 86 L56 60 L28 86 Z" fill="{SNOW}"/>'
         '<path d="M70 48 q-4 -8 2 -14 q6 -6 2 -14" fill="none" stroke="#a9b4c4" stroke-width="3" stroke-linecap="round"/>'
         + text("QUILLMOOR", 166, 22, 17, "#5a2e16", weight=3.6)
         + text("LODGE", 166, 46, 17, "#5a2e16", weight=3.6)
         + text("HOT COCOA", 166, 74, 10, "#8a4b2a", weight=2.4)
         + text("NO YETIS", 166, 96, 12, "#1f6b8f", weight=2.8))
write(BOARDS, "billboard_lodge", board("A roadside billboard: the Quillmoor Lodge, drawn for this game.", lodge))
write(BOARDS, "billboard_lodge_defaced", board(
    "The Quillmoor Lodge's billboard, corrected by a guest who knows better.", lodge,
    f'<path d="M130 103 L202 103" stroke="{RED}" stroke-width="4" stroke-linecap="round"/>'
    + text("ONE YETI", 166, 110, 10, RED, weight=2.6)))

# Pine and Sons ski wax: go faster, stop later.
wax = ('<rect x="12" y="12" width="232" height="110" rx="3" fill="#21603b"/>'
       f'<path d="M28 104 L64 24 L72 28 L38 108 Z" fill="{YELLOW}"/>'
       '<path d="M44 108 L80 28 L88 32 L54 112 Z" fill="#ff8f29"/>'
       + text("PINE & SONS", 164, 22, 16, WHITE, weight=3.4)
       + text("SKI WAX", 164, 48, 16, YELLOW, weight=3.4)
       + text("GO FASTER.", 164, 78, 11, "#d8f0de", weight=2.6)
       + text("STOP LATER.", 164, 98, 11, "#d8f0de", weight=2.6))
write(BOARDS, "billboard_wax", board("A roadside billboard: Pine and Sons ski wax, drawn for this game.", wax))
write(BOARDS, "billboard_wax_defaced", board(
    "Pine and Sons' billboard, with its promise sharpened by a passing critic.", wax,
    '<path d="M136 104 L196 104" stroke="#ff5a8a" stroke-width="4" stroke-linecap="round"/>'
    + text("NEVER!", 212, 111, 9, "#ff5a8a", weight=2.8)))

# The blimp, nose to the left, and its shadow.
write(ART, "blimp", f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="112" viewBox="0 0 256 112">
  <!-- The challenge mountain's camera blimp seen from above, nose to the left: a silver envelope with its
       broadcaster's name across the top, tail fins in a cross and the gondola's camera at the nose. -->
  <path d="M196 56 L240 20 L252 24 L226 56 L252 88 L240 92 Z" fill="{RED}"/>
  <path d="M200 56 L238 24 L244 26 L216 56 L244 86 L238 88 Z" fill="#e0454f"/>
  <ellipse cx="118" cy="56" rx="112" ry="40" fill="#aeb8c8"/>
  <ellipse cx="114" cy="48" rx="104" ry="28" fill="#d3dae6"/>
  <ellipse cx="100" cy="40" rx="70" ry="12" fill="#eef2f8"/>
  <path d="M14 56 Q16 28 40 20" fill="none" stroke="#8c97aa" stroke-width="2"/>
  <path d="M60 18 Q56 56 60 94 M110 16 Q106 56 110 96 M160 18 Q156 56 160 94" fill="none" stroke="#98a3b6" stroke-width="1.5" stroke-opacity="0.7"/>
  <path d="M206 48 L250 52 L250 60 L206 64 Z" fill="#9e1c26"/>
  <rect x="44" y="40" width="144" height="32" rx="6" fill="{RED}"/>
  {text("FALL LINE TV", 116, 49, 14, WHITE, weight=3.2)}
  <circle cx="30" cy="56" r="5" fill="{YELLOW}"/>
</svg>
''')
write(ART, "blimp_shadow", '''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="112" viewBox="0 0 256 112">
  <!-- The blimp's shadow on the snow far below it: its outline, soft and faint. -->
  <path d="M196 56 L240 22 L250 26 L224 56 L250 86 L240 90 Z" fill="#5d7192" fill-opacity="0.3"/>
  <ellipse cx="118" cy="56" rx="110" ry="38" fill="#5d7192" fill-opacity="0.3"/>
</svg>
''')
