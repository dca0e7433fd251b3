"""The painted lettering of the slope's signs: capitals, figures and a few marks, each a few strokes on a
grid 4 wide and 6 high (y down), drawn as round-capped SVG strokes. Signs need no font this way, so the
art looks the same wherever it is rasterised."""

GLYPHS = {
    "A": ["0 6 0 2 2 0 4 2 4 6", "0 3.5 4 3.5"],
    "B": ["0 0 0 6 3 6 4 5 4 4 3 3 0 3", "0 0 3 0 3.8 0.8 3.8 2.2 3 3"],
    "C": ["4 0.5 3.5 0 1 0 0 1 0 5 1 6 3.5 6 4 5.5"],
    "D": ["0 0 0 6 2.5 6 4 4.5 4 1.5 2.5 0 0 0"],
    "E": ["4 0 0 0 0 6 4 6", "0 3 3 3"],
    "F": ["4 0 0 0 0 6", "0 3 3 3"],
    "G": ["4 0.5 3.5 0 1 0 0 1 0 5 1 6 3 6 4 5 4 3.5 2.2 3.5"],
    "H": ["0 0 0 6", "4 0 4 6", "0 3 4 3"],
    "I": ["1 0 3 0", "2 0 2 6", "1 6 3 6"],
    "J": ["4 0 4 5 3 6 1 6 0 5"],
    "K": ["0 0 0 6", "4 0 0 3.5", "1.3 2.8 4 6"],
    "L": ["0 0 0 6 4 6"],
    "M": ["0 6 0 0 2 3 4 0 4 6"],
    "N": ["0 6 0 0 4 6 4 0"],
    "O": ["1 0 3 0 4 1 4 5 3 6 1 6 0 5 0 1 1 0"],
    "P": ["0 6 0 0 3 0 4 1 4 2 3 3 0 3"],
    "Q": ["1 0 3 0 4 1 4 5 3 6 1 6 0 5 0 1 1 0", "2.5 4.5 4 6"],
    "R": ["0 6 0 0 3 0 4 1 4 2 3 3 0 3", "2 3 4 6"],
    "S": ["4 0.8 3 0 1 0 0 1 0 2 1 3 3 3 4 4 4 5 3 6 1 6 0 5.2"],
    "T": ["0 0 4 0", "2 0 2 6"],
    "U": ["0 0 0 5 1 6 3 6 4 5 4 0"],
    "V": ["0 0 2 6 4 0"],
    "W": ["0 0 1 6 2 3 3 6 4 0"],
    "X": ["0 0 4 6", "4 0 0 6"],
    "Y": ["0 0 2 3 4 0", "2 3 2 6"],
    "Z": ["0 0 4 0 0 6 4 6"],
    "0": ["1 0 3 0 4 1 4 5 3 6 1 6 0 5 0 1 1 0", "3.5 0.8 0.5 5.2"],
    "1": ["1 1 2 0 2 6", "1 6 3 6"],
    "2": ["0 1 1 0 3 0 4 1 4 2 0 6 4 6"],
    "3": ["0 0.6 1 0 3 0 4 1 4 2 3 3 1.5 3", "3 3 4 4 4 5 3 6 1 6 0 5.4"],
    "4": ["3 6 3 0 0 4 4 4"],
    "5": ["4 0 0 0 0 3 3 3 4 4 4 5 3 6 0 6"],
    "6": ["3.5 0 1 0 0 1 0 5 1 6 3 6 4 5 4 4 3 3 0 3"],
    "7": ["0 0 4 0 1.5 6"],
    "8": ["1 0 3 0 4 1 4 2 3 3 1 3 0 4 0 5 1 6 3 6 4 5 4 4 3 3", "1 3 0 2 0 1 1 0"],
    "9": ["4 3 1 3 0 2 0 1 1 0 3 0 4 1 4 5 3 6 0.5 6"],
    "!": ["2 0 2 4", "2 5.9 2 6"],
    ".": ["2 5.9 2 6"],
    ",": ["2 5.5 1.4 6.8"],
    "-": ["0.5 3 3.5 3"],
    "&": ["4 6 1 2 1 1 1.8 0 2.8 1 2.8 2 0 4 0 5 1 6 2.5 6 4 4"],
    "*": ["2 1 2 4", "0.7 1.8 3.3 3.2", "3.3 1.8 0.7 3.2"],
    "'": ["2 0 2 1.5"],
    "?": ["0 1 1 0 3 0 4 1 4 2 2 3.5 2 4.2", "2 5.9 2 6"],
    " ": [],
}

ADVANCE = 5.6  # grid units from one letter to the next
SPACE = 3.6


def width(text, size):
    """Width in pixels of `text` with letters `size` pixels high."""
    k = size / 6.0
    w = sum(SPACE if c == " " else ADVANCE for c in text) - (ADVANCE - 4.0)
    return w * k


def text(s, x, y, size, colour, weight=None, anchor="middle", outline=None):
    """SVG for `s` with its top-left (or top-centre) at (x, y), letters `size` pixels high."""
    k = size / 6.0
    weight = weight if weight is not None else size * 0.16
    if anchor == "middle":
        x -= width(s, size) / 2
    paths = []
    cx = x
    for c in s.upper():
        for stroke in GLYPHS[c]:
            v = [float(n) for n in stroke.split()]
            pts = [f"{cx + v[i] * k:.1f} {y + v[i + 1] * k:.1f}" for i in range(0, len(v), 2)]
            paths.append("M" + " L".join(pts))
        cx += (SPACE if c == " " else ADVANCE) * k
    d = " ".join(paths)
    out = ""
    if outline:
        out += (f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{weight * 2.2:.1f}" '
                'stroke-linecap="round" stroke-linejoin="round"/>')
    out += (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{weight:.1f}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    return out
