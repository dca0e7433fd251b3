#!/usr/bin/env python3
"""Writes the mountains' names that the map shows over each summit (assets/art/map/map_name_*.svg).

The letters are our own block lettering on a 5 x 7 grid, each cell a rounded square, drawn as plain SVG
shapes: no font is needed to rasterise them, so the map's art reads the same on every machine. Run it
from the repository's root after changing a name or a colour, and commit the SVG files it writes.
"""

import os

# Rows top to bottom, '#' a filled cell.
LETTERS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "C": [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    " ": ["     "] * 7,
}

NAMES = {
    "story": ("FALL LINE", "#ffffff", "#2b3a5c", "The story mountain's name over its summit."),
    "challenge": ("THE VOLCANO", "#ffd27a", "#4a1f1f", "The challenge mountain's name over its crater."),
    "endless": ("ENDLESS", "#e8ddff", "#2a2146", "The endless mountain's name in its dusk sky."),
}

WIDTH, HEIGHT = 600, 100
CELL = 10.0  # one grid cell, before the name is fitted to the width
GAP = 0.0  # between cells: the cells of a stroke join
LETTER_GAP = 1  # cells between letters


def cells(text):
    x = 0
    out = []
    for ch in text:
        rows = LETTERS[ch]
        for r, row in enumerate(rows):
            for c, mark in enumerate(row):
                if mark == "#":
                    out.append((x + c, r))
        x += 5 + LETTER_GAP
    return out, x - LETTER_GAP


def svg(text, fill, stroke, comment):
    marks, columns = cells(text)
    # The name fills the width, or the height if it is short.
    cell = min(CELL * 1.2, (WIDTH - 20) / columns, (HEIGHT - 16) / 7)
    left = (WIDTH - columns * cell) / 2
    top = (HEIGHT - 7 * cell) / 2
    # Each cell reaches a little into its neighbours, so a stroke shows no seams between them.
    size = cell - GAP + 0.8
    radius = size * 0.1

    def rects(dx, dy, colour, extra=""):
        return "\n".join(
            f'    <rect x="{left + x * cell + dx:.1f}" y="{top + y * cell + dy:.1f}" width="{size:.1f}" '
            f'height="{size:.1f}" rx="{radius:.1f}" fill="{colour}"{extra}/>'
            for x, y in marks
        )

    outline = f' stroke="{stroke}" stroke-width="{cell * 0.45:.1f}" stroke-linejoin="round"'
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">
  <!-- {comment} Written by tools/mapart/make_names.py. -->
  <g fill-opacity="0.35">
{rects(3, 4, stroke)}
  </g>
  <g>
{rects(0, 0, stroke, outline)}
  </g>
  <g>
{rects(0, 0, fill)}
  </g>
</svg>
"""


def main():
    out = os.path.join("assets", "art", "map")
    for mountain, (text, fill, stroke, comment) in NAMES.items():
        with open(os.path.join(out, f"map_name_{mountain}.svg"), "w") as f:
            f.write(svg(text, fill, stroke, comment))


if __name__ == "__main__":
    main()
