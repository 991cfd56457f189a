#!/usr/bin/env python3
"""Renders every sprite of resources/Art with rsvg-convert onto one PNG, to look at the art at a glance.

Usage: python3 tools/art/contact_sheet.py OUT.png [FILTER,FILTER...]   (the PNG is not to be committed)
"""
import glob
import html
import os
import subprocess
import sys
import tempfile

ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Art"))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = os.path.abspath(sys.argv[1])
    filters = sys.argv[2].split(",") if len(sys.argv) > 2 else [""]
    files = sorted(f for f in glob.glob(os.path.join(ART, "**", "*.svg"), recursive=True)
                   if any(x in f for x in filters))
    cell, cols = 260, 8
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, f in enumerate(files):
            rel = os.path.relpath(f, ART)
            png = "%d.png" % i
            subprocess.run(["rsvg-convert", f, "-o", os.path.join(tmp, png)], check=True)
            x, y = (i % cols) * cell, (i // cols) * (cell + 24)
            shade = "#6cc3f2" if (i // cols + i % cols) % 2 == 0 else "#8ad0f5"
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, cell, cell + 24, shade))
            parts.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>'
                         % (x + 6, y + 6, cell - 12, cell - 12, png))
            parts.append('<text x="%d" y="%d" font-family="sans-serif" font-size="13">%s</text>'
                         % (x + 4, y + cell + 16, html.escape(rel)))
        rows = max(1, (len(files) + cols - 1) // cols)
        sheet = os.path.join(tmp, "sheet.svg")
        with open(sheet, "w", encoding="utf-8") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                    'width="%d" height="%d">%s</svg>' % (cols * cell, rows * (cell + 24), "".join(parts)))
        subprocess.run(["rsvg-convert", sheet, "-o", out], check=True)
    print("%d sprites -> %s" % (len(files), out))


if __name__ == "__main__":
    main()
